# What both cross builds share: Windows with MinGW-w64 for the processor that the toolchain
# file names in CMAKE_SYSTEM_PROCESSOR. The posix thread model is needed because GoogleTest
# uses std::mutex, which the win32 model lacks.
set(CMAKE_SYSTEM_NAME Windows)
set(std32_mingw ${CMAKE_SYSTEM_PROCESSOR}-w64-mingw32)
set(CMAKE_C_COMPILER ${std32_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${std32_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${std32_mingw}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${std32_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
