// Compiled as C++98 and C++20 with pedantic warnings: the public header must build in every C++
// standard, the overloaded journal functions included.
#include "std32.h"
