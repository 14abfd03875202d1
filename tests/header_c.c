/* The public header compiles as C: this unit is built by the C compiler. */
#include "std32.h"

int std32HeaderSizeOfEventInC(void) {
    return (int)sizeof(tagStdPrtEvent);
}
