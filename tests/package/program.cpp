// The program of the README's recipes: a C++ host, so that it needs the C++ run-time, which the
// recipes link in. It runs with nothing but std32.dll beside it.
#include <std32.h>

#include <cstdio>
#include <string>

int main() {
    std::string greeting = std::string("StdLoad ") + (StdLoad() ? "1" : "0");
    std::printf("program: %s, header %s\n", greeting.c_str(), STD32_VERSION_STRING);
    StdUnload();
    return 0;
}
