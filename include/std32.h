/* std32: the support library of the document-processing suite.
 *
 * The one public header of std32.dll. Every function is a plain cdecl function exported
 * undecorated; strings are zero-terminated byte strings in Windows code page 1251 unless a
 * family says otherwise. Buffers the library returns belong to it: read them, never free them.
 */
#ifndef STD32_H
#define STD32_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Library lifecycle, directories, computer name, dump settings ------------------------ */

/* Sets up the library's process-wide services; call once after loading the library.
 * Non-zero when every step succeeded, 0 otherwise (all steps run in any case). */
int StdLoad(void);
/* Releases what StdLoad set up; StdLoad may be called again afterwards. */
void StdUnload(void);

/* The folder of the host program's executable, without a trailing backslash. */
const char* stdGetHomeDirectory(void);
/* 1 when the current directory was changed to the home directory, 0 otherwise. */
int stdGoToHomeDirectory(void);
/* The current directory at the moment the library was loaded. */
const char* stdGetStartingDirectory(void);
/* The operating system's answer: the length written, the size needed when the buffer is too
 * small, 0 on failure. */
int stdGetCurrentDirectory(int size, char* buffer);
/* 1 on success; 0 on failure, with a console line naming the path. */
int stdSetCurrentDirectory(const char* path);
/* The computer's name; after a failure, what the buffer held before. */
const char* stdGetComputerName(void);

/* Sets the base name of the dump files (at most 255 characters kept; null empties it). The
 * first call reads the switch isDumpOn of section Dump of std32.ini; the name is kept only
 * while that switch is on. */
void stdSetDumpName(const char* name);
/* The dump file path for a kind ("layout_err", ...): the dump name's drive, folder and file
 * name with the kind as the extension, so "C:\dumps\page" and "layout" give
 * "C:\dumps\page.layout". Null when dumps are off, no dump name is set or the kind's own
 * switch in section Dump of std32.ini is 0. The buffer is overwritten by the next call. */
const char* stdGetDumpName(const char* kind);

/* ---- Console output and error ring ------------------------------------------------------- */

/* Receives each finished console line; its result becomes the console call's result. */
typedef int (*StdConsoleHandler)(const char* line);

/* The record of one error, 268 bytes. */
typedef struct StdErrorInfo {
    int32_t code;
    char text1[128]; /* at most 127 characters, always terminated */
    char text2[128];
    int32_t value1;
    int32_t value2;
} StdErrorInfo;

/* A handler receives every console line instead of the debugger and the console file. */
void stdSetConsoleHandler(StdConsoleHandler handler);
/* Without a handler, every console line is also appended to this file; null switches it off. */
void stdSetConsoleFile(const char* path);
/* Recorded only; nothing else consults it. */
void stdSetOutputFile(void* file);
/* printf-style line output: the line begins with a newline. Returns the handler's result, or
 * the number of characters formatted (a message is cut at 4094 characters); 0 for a null
 * format. */
int stdConsole(const char* format, ...);
/* Continuing output: as stdConsole, without the newline in front (cut at 4095 characters). */
int stdConsole_(const char* format, ...);

/* Records an error in the ring of the last 16 (texts cut at 127 characters, null is empty). */
void stdSetError(int32_t code, const char* text1, const char* text2, int32_t value1,
                 int32_t value2);
/* 1 when the serial number is that of a recorded error; the record is copied when info is not
 * null (an error no longer in the ring gives the record with code -45). 0 otherwise. */
int stdGetError(int32_t serial, StdErrorInfo* info);
/* stdGetError for the latest error; 0 when none was recorded. */
int stdGetLastError(StdErrorInfo* info);
/* The number of errors recorded: the serial number the next error receives. */
int32_t stdGetErrorCount(void);
/* Sets the count (a negative count is taken as 0) and returns the count before. */
int32_t stdSetErrorCount(int32_t count);

/* ---- Memory blocks ----------------------------------------------------------------------- */

void* stdMalloc(uint32_t size);
/* Null when the heap has no room; the old block is then untouched. Null block allocates. */
void* stdRealloc(void* block, uint32_t size);
void stdFree(void* block);
/* Releases *block when it holds one and sets it to null. */
void stdFreeX(void** block);
/* Copies count bytes front to back; the regions must not overlap. */
void stdMemcpy(void* destination, const void* source, uint32_t count);
/* Does nothing; kept for callers of the interface. */
void stdGetMemInfo(void);

/* ---- Profile access ---------------------------------------------------------------------- */

/* Location flags. A profile name that is a full path ("C:..." or "\\...") is always used
 * unchanged. Otherwise:
 *   STD_PROFILE_AS_GIVEN (1) set: the name is used unchanged, so a bare name is found by the
 *     platform in the Windows directory ("std32.ini" is passed with 3);
 *   clear: the file is placed by the home directory, in "..\CONFIG\" beside the program's
 *     folder ("protocol.ini" is passed with 0), or in the program's own folder when
 *     STD_PROFILE_NO_CONFIG (2) is set as well.
 * A path that would not fit in 260 bytes is not used: readers return the default, writers 0. */
enum { STD_PROFILE_AS_GIVEN = 1, STD_PROFILE_NO_CONFIG = 2 };

/* 1 when the value fitted; 0 when it filled the buffer with size - 1 characters. */
int stdGetProfileString(char* buffer, int size, const char* file, const char* section,
                        const char* key, int location, const char* defaultText);
/* The value, or defaultValue when the key is absent. */
int stdGetProfileInt(const char* file, const char* section, const char* key, int location,
                     int defaultValue);
/* 1 on success, 0 on failure. A null key deletes the section, a null value the key. */
int stdSetProfileString(const char* value, const char* file, const char* section, const char* key,
                        int location);
int stdSetProfileInt(int value, const char* file, const char* section, const char* key,
                     int location);

/* ---- Message box and assertion ----------------------------------------------------------- */

/* Style flags: bits 0 to 3 the buttons, bits 4 to 7 the icon. */
enum {
    STD_MB_OK = 0,
    STD_MB_OKCANCEL = 1,
    STD_MB_ABORTRETRYIGNORE = 2,
    STD_MB_YESNOCANCEL = 3,
    STD_MB_YESNO = 4,
    STD_MB_RETRYCANCEL = 5,
    STD_MB_ICONSTOP = 0x10,
    STD_MB_ICONQUESTION = 0x20,
    STD_MB_ICONEXCLAMATION = 0x30,
    STD_MB_ICONINFORMATION = 0x40
};
/* Answer codes. */
enum {
    STD_IDOK = 1,
    STD_IDCANCEL = 2,
    STD_IDABORT = 3,
    STD_IDRETRY = 4,
    STD_IDIGNORE = 5,
    STD_IDYES = 6,
    STD_IDNO = 7
};

/* Shows a message box with the buttons and icon of flags (other bits are dropped); returns
 * the answer code, OK when the box could not be shown. */
int stdMessageBox(const char* text, const char* caption, int flags);
/* Asks whether to continue (returns), break into the debugger (breakpoint, then returns) or
 * cancel (ends the process with exit code 0). */
void stdAssert(const char* expression, const char* file, int line);

#ifdef __cplusplus
} /* extern "C" */
#endif

/* The layout the suite's programs were built against. */
#ifdef __cplusplus
static_assert(sizeof(StdErrorInfo) == 268, "StdErrorInfo is 268 bytes");
#if defined(_WIN32) && !defined(_WIN64)
static_assert(sizeof(void*) == 4 && sizeof(long) == 4, "the interface is 32-bit");
#endif
#elif defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L
_Static_assert(sizeof(StdErrorInfo) == 268, "StdErrorInfo is 268 bytes");
#endif

#endif /* STD32_H */
