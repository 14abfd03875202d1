/* Compiled as C89 and C99 with pedantic warnings: the public header must build in every C
 * standard. (The C++ twin, header_modes.cpp, does the same for C++98 and C++20.) */
#include "std32.h"
