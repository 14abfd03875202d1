/* A host of a user of the release: it tells the versions it was built against and makes a few
 * calls through the import library. */
#include <std32.h>
#include <stdio.h>

int main(void) {
    StdErrorInfo info;
    int loaded = StdLoad();
    stdSetError(5, "from the consumer", "", 0, 0);
    stdGetLastError(&info);
    printf("package %s, header %s, StdLoad %d, last error %d %s\n", PACKAGE_VERSION,
           STD32_VERSION_STRING, loaded, (int)info.code, info.text1);
    StdUnload();
    return 0;
}
