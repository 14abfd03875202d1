/* std32: the support library of the document-processing suite.
 *
 * The one public header of std32.dll. Every function is a plain cdecl function exported
 * undecorated; strings are zero-terminated byte strings in Windows code page 1251 unless a
 * family says otherwise. Buffers the library returns belong to it: read them, never free them.
 * The header compiles as C89 and C++98 and every later standard.
 */
#ifndef STD32_H
#define STD32_H

#include <stddef.h>
#include <stdint.h>

/* The records keep the DLL's layout whatever packing the host compiles with (#pragma pack, /Zp,
 * -fpack-struct): the header sets the platform's default packing for itself and restores the
 * host's at its end. */
#ifdef _WIN32
#pragma pack(push, 8)
#endif

/* The library's version: major for incompatible changes of the interface, minor for additions,
 * patch for fixes. */
#define STD32_VERSION_MAJOR 1
#define STD32_VERSION_MINOR 1
#define STD32_VERSION_PATCH 0
#define STD32_VERSION_STRING "1.1.0"

/* The calling convention of every function and callback, whatever a host compiles with by
 * default (/Gz, /Gv, -mrtd). */
#ifdef _WIN32
#define STD32_CALL __cdecl
#else
#define STD32_CALL
#endif

/* Hosts import the functions from std32.dll; the library itself, and a host that links the
 * code statically (STD32_STATIC), declare them plainly. */
#if defined(_WIN32) && !defined(STD32_BUILDING_LIBRARY) && !defined(STD32_STATIC)
#define STD32_API __declspec(dllimport)
#else
#define STD32_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Library lifecycle, directories, computer name, dump settings ------------------------ */

/* Sets up the library's process-wide services; call once after loading the library.
 * Non-zero when every step succeeded, 0 otherwise (all steps run in any case). */
STD32_API int STD32_CALL StdLoad(void);
/* Releases what StdLoad set up; StdLoad may be called again afterwards. */
STD32_API void STD32_CALL StdUnload(void);

/* The folder of the host program's executable, without a trailing backslash. Empty, with the
 * console line "STD: GetModuleFileName failed", when the executable's path cannot be had (also
 * when it is 260 characters or longer); StdLoad then returns 0. */
STD32_API const char* STD32_CALL stdGetHomeDirectory(void);
/* 1 when the current directory was changed to the home directory, 0 otherwise. A home at a
 * drive's root ("C:", which alone would name the drive's current directory) is taken as "C:\". */
STD32_API int STD32_CALL stdGoToHomeDirectory(void);
/* The current directory at the moment the library was loaded. */
STD32_API const char* STD32_CALL stdGetStartingDirectory(void);
/* The operating system's answer: the length written, the size needed when the buffer is too
 * small, 0 on failure. */
STD32_API int STD32_CALL stdGetCurrentDirectory(int size, char* buffer);
/* 1 on success; 0 on failure, with a console line naming the path. */
STD32_API int STD32_CALL stdSetCurrentDirectory(const char* path);
/* The computer's name; after a failure, what the buffer held before. */
STD32_API const char* STD32_CALL stdGetComputerName(void);

/* Sets the base name of the dump files (at most 255 characters kept; null empties it). The
 * first call reads the switch isDumpOn of section Dump of std32.ini; the name is kept only
 * while that switch is on. */
STD32_API void STD32_CALL stdSetDumpName(const char* name);
/* The dump file path for a kind ("layout_err", ...): the dump name's drive, folder and file
 * name with the kind as the extension, so "C:\dumps\page" and "layout" give
 * "C:\dumps\page.layout". Null when dumps are off, no dump name is set, the kind is null or
 * empty or no plain part of a file name (it holds "\", "/", ":", "=", ".." or a control code;
 * nothing is then written) or the kind's own switch in section Dump of std32.ini is 0.
 * The buffer is overwritten by the next call. */
STD32_API const char* STD32_CALL stdGetDumpName(const char* kind);

/* ---- Console output and error ring ------------------------------------------------------- */

/* Receives each finished console line; its result becomes the console call's result. */
typedef int(STD32_CALL* StdConsoleHandler)(const char* line);

/* The record of one error, 268 bytes on both targets. */
typedef struct StdErrorInfo {
    int32_t code;
    char text1[128]; /* at most 127 characters, always terminated */
    char text2[128];
    int32_t value1;
    int32_t value2;
} StdErrorInfo;

/* A handler receives every console line instead of the debugger and the console file. */
STD32_API void STD32_CALL stdSetConsoleHandler(StdConsoleHandler handler);
/* Without a handler, every console line is also appended to this file; null switches it off. */
STD32_API void STD32_CALL stdSetConsoleFile(const char* path);
/* Recorded only; nothing else consults it. A whole pointer on both targets. */
STD32_API void STD32_CALL stdSetOutputFile(void* file);
/* printf-style line output: the line begins with a newline. Returns the handler's result, or
 * the number of characters formatted (a message is cut at 4094 characters); 0 for a null
 * format. */
STD32_API int STD32_CALL stdConsole(const char* format, ...);
/* Continuing output: as stdConsole, without the newline in front (cut at 4095 characters). */
STD32_API int STD32_CALL stdConsole_(const char* format, ...);

/* Records an error in the ring of the last 16 (texts cut at 127 characters, null is empty). */
STD32_API void STD32_CALL stdSetError(int32_t code, const char* text1, const char* text2,
                                      int32_t value1, int32_t value2);
/* 1 when the serial number is that of a recorded error; the record is copied when info is not
 * null (an error no longer in the ring gives the record with code -45). 0 otherwise. */
STD32_API int STD32_CALL stdGetError(int32_t serial, StdErrorInfo* info);
/* stdGetError for the latest error; 0 when none was recorded. */
STD32_API int STD32_CALL stdGetLastError(StdErrorInfo* info);
/* The number of errors recorded: the serial number the next error receives. It stops at
 * 2147483647 (INT32_MAX): from there on each new error takes serial 2147483646, replacing the
 * newest one, so that stdGetLastError always gives the error recorded last. */
STD32_API int32_t STD32_CALL stdGetErrorCount(void);
/* Sets the count (a negative count is taken as 0) and returns the count before. */
STD32_API int32_t STD32_CALL stdSetErrorCount(int32_t count);

/* ---- Memory blocks ----------------------------------------------------------------------- */

/* Sizes and counts are 32-bit on both targets: a 64-bit caller gets blocks of at most 4 GiB - 1
 * bytes from these functions, and copies that much at most per call. */

STD32_API void* STD32_CALL stdMalloc(uint32_t size);
/* Null when the heap has no room; the old block is then untouched. Null block allocates. */
STD32_API void* STD32_CALL stdRealloc(void* block, uint32_t size);
STD32_API void STD32_CALL stdFree(void* block);
/* Releases *block when it holds one and sets it to null. */
STD32_API void STD32_CALL stdFreeX(void** block);
/* Copies count bytes front to back; the regions must not overlap. */
STD32_API void STD32_CALL stdMemcpy(void* destination, const void* source, uint32_t count);
/* Does nothing; kept for callers of the interface. */
STD32_API void STD32_CALL stdGetMemInfo(void);

/* ---- Traced file I/O --------------------------------------------------------------------- */

/* The run-time's low-level file I/O (_open, _close, _read, _write, _tell, _lseek, _filelength)
 * with its handles, flags, modes, origins and results: -1 (or a short count) on failure, errno
 * as the failed call left it. Counts, offsets and lengths are 32-bit on both targets (as
 * _read, _lseek and _filelength have them): a 64-bit caller too moves at most 2 GiB - 1 bytes
 * per call and reaches positions below 2 GiB. A buffer appears in the lines as its address in
 * decimal, all 64 bits of it in the 64-bit DLL. Each function counts its calls from 1 after
 * loading; a call with unusable arguments (handle -1, null buffer, negative count) returns -1
 * without calling the run-time, and such a call or one with an unexpected result writes one
 * console line that ends with the call's number in braces; only stdClose(-1)'s line,
 * "stdClose(): invalid file handle", has no number. Successful calls are silent. */

/* A permission mode of 0 is taken as 0x180 (read and write for the owner). */
STD32_API int STD32_CALL stdOpen(const char* path, int flags, int mode);
/* 0 on success. */
STD32_API int STD32_CALL stdClose(int handle);
/* The number of bytes read or written; a count of 0 returns 0 at once. A short read writes a
 * line too. */
STD32_API int32_t STD32_CALL stdRead(int handle, void* buffer, int32_t count);
STD32_API int32_t STD32_CALL stdWrite(int handle, const void* buffer, int32_t count);
STD32_API int32_t STD32_CALL stdTell(int handle);
STD32_API int32_t STD32_CALL stdSeek(int handle, int32_t offset, int origin);
STD32_API int32_t STD32_CALL stdFileLength(int handle);
/* The run-time's _access: 0 when the access is possible, -1 otherwise. Not counted, silent. */
STD32_API int STD32_CALL stdAccess(const char* path, int mode);
/* The library run-time's errno, where the functions above leave their error number. A host
 * built on another run-time (the UCRT of current Microsoft compilers, a static one) has an errno
 * of its own that the library never sets: it reads this one instead. */
STD32_API int STD32_CALL stdGetErrno(void);

/* ---- File operations --------------------------------------------------------------------- */

/* Silent: the result tells the outcome, and after a failure the platform's last error is the
 * one the failing call left. Paths are absolute or relative to the current directory. */

/* 1 when the path names an existing file (not a directory, not a device: "NUL", "COM1" and the
 * other reserved names in any folder, "\\.\C:"), 0 otherwise. */
STD32_API int STD32_CALL stdCheckFile(const char* path);
/* -1, 0 or 1 as the first file's last-write time is earlier than, equal to or later than the
 * second's; -2 when either file cannot be opened for reading with read sharing. */
STD32_API int STD32_CALL stdCmpFileTime(const char* first, const char* second);
/* Non-zero on success. The move fails when the target exists; the copy replaces it; a read-only
 * file is not deleted. */
STD32_API int STD32_CALL stdMoveFile(const char* source, const char* target);
STD32_API int STD32_CALL stdCopyFile(const char* source, const char* target);
STD32_API int STD32_CALL stdDeleteFile(const char* path);

/* ---- Directory operations and network paths ---------------------------------------------- */

/* The tree operations walk a directory and everything below it, try every entry whatever fails
 * and return 1 only when all of it succeeded. An empty or null path is refused with 0 (it
 * would stand for the current directory), and so is a drive letter alone ("X:"), which stands for
 * drive X's current directory; "X:name" is taken from that directory. A file in use makes its
 * tree's operation return 0, and so does a read-only file for the delete; the move and the copy
 * carry read-only files, their attribute included. The rest of the tree is processed in any case.
 * Links inside the tree (entries that are reparse points: symbolic links, junctions) are never
 * walked into, deleted or moved, since the file services of some systems act on what a link
 * points to: the delete and the move leave a link where it is, with the folders above it, and
 * return 0; the copy leaves a folder link out (a file link's content is copied as a file). */

/* 1 when the path is an existing directory, or was created as one (one level; the parent must
 * exist) because create is non-zero; 0 otherwise, with the console line "Cannot create
 * directory '<path>'" when creating failed. */
STD32_API int STD32_CALL stdCheckDirectory(const char* path, int create);
/* Deletes the whole tree. What could not be deleted stays, with the folders above it. */
STD32_API int STD32_CALL stdDeleteDirectory(const char* path);
/* Moves the tree into a new directory target: 0 at once, with nothing touched, when target
 * already exists as a directory, is the source or lies inside it, cannot be created, or the
 * source cannot be read. Inside: the target, or the nearest of the folders above it that exists,
 * is the source or a folder below it, by the folders' identity (volume serial number and file
 * index), so that every name of the source counts (letter case, its short name, another drive
 * letter that reaches it, a "\\?\" or "\\.\" prefix); where the source's identity cannot be
 * read, by full paths without letter case. An emptied source folder that cannot be removed
 * (another program holds it) is tried 20 times 100 ms apart, once per call (about 2 s in all);
 * any later one is tried once, and a folder that still holds what could not be moved is not
 * tried. Nothing is rolled back: what could not be moved stays in the source. */
STD32_API int STD32_CALL stdMoveDirectory(const char* source, const char* target);
/* Copies the tree into target, which may exist (its files are then overwritten where names
 * coincide, its other content kept); 0 at once when target is the source or lies inside it (as
 * for the move). Each failed file copy records the platform's error code in the error ring
 * (texts empty, numbers 0). On failure a target that this call created is deleted again,
 * read-only copies included; a target that existed is left as it is. A source that cannot be
 * read fails. */
STD32_API int STD32_CALL stdCopyDirectory(const char* source, const char* target);

/* Where a path lies, by its drive type or its machine name. Both functions below take "/" as "\",
 * "\\?\X:\rest" as "X:\rest" and "\\?\UNC\machine\rest" as "\\machine\rest"; a device path
 * ("\\.\C:", "\\.\COM1") and any other "\\?\" path name no folder: unknown, and no network path. */
enum { STD_LOCATION_UNKNOWN = 0, STD_LOCATION_THIS_MACHINE = 1, STD_LOCATION_OTHER_MACHINE = 2 };
/* "X:..." by the drive's type: a network drive lies on another machine, a drive of unknown type
 * or without a root directory is unknown. "\\machine\..." lies on this machine when machine
 * is exactly (case sensitively) the computer's name. Every other path is unknown. */
STD32_API int STD32_CALL stdGetDirectoryInfo(const char* path);
/* Writes into result (at least 260 bytes; it may be the buffer holding local) the network path
 * of a local path and returns 1: a path that begins with two backslashes is copied unchanged;
 * "X:\rest" on a fixed drive becomes "\\<computer>\X\rest"; on any other drive, the drive's
 * persistent connection recorded in the current user's key "Network\Persistent\X", value
 * "RemotePath" (environment variables expanded in an expandable value), takes the place of "X:".
 * A relative path is first taken from the home directory, a rooted one ("\rest") from the home
 * directory's drive. Returns 0, with the first 128 bytes of result cleared, for an empty path, a
 * device path, a drive-relative one ("X:rest", "X:"), when no connection or an empty one is
 * recorded, or when the path does not fit in 260 bytes. reserved is accepted, otherwise unused. */
STD32_API int STD32_CALL stdNetPathFromLocal(char* result, void* reserved, const char* local);

/* ---- File search ------------------------------------------------------------------------- */

/* Finds the files (never directories) whose names match pattern ("*" any run of characters, "?"
 * one; a pattern holding "\", "/" or ":" matches nothing) in root and in every directory below
 * it (folder links are not walked into), and writes into results one pointer per match
 * to its full path, "<directory>\<name>" (a backslash ending root is not doubled). Returns the
 * number of matches, 0 when root is missing or unreadable (or empty, or a drive letter alone
 * "X:", which names that drive's current directory, or pattern is empty), -1 when
 * the search failed (no memory, or called after StdUnload without StdLoad); results then holds
 * what was found until then. results must have room for every match; a null results only
 * counts. The paths belong to the library: valid until the next stdFindFile or StdUnload.
 * Order, the same for the same tree: depth first, a directory's own matches before its
 * subdirectories, each subdirectory with all below it before the next; within a directory by
 * name, the letters A to Z taken without case and ties broken byte by byte. */
STD32_API int STD32_CALL stdFindFile(const char** results, const char* root, const char* pattern);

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

/* 1 when the value fitted; 0 when it filled the buffer with size - 1 characters. With a null key
 * (the list of the section's keys) or a null section (the list of sections) the result tells
 * the same of the list: 0 when it was cut or only just fitted, which the platform reports
 * alike. */
STD32_API int STD32_CALL stdGetProfileString(char* buffer, int size, const char* file,
                                             const char* section, const char* key, int location,
                                             const char* defaultText);
/* The value, or defaultValue when the key is absent. */
STD32_API int STD32_CALL stdGetProfileInt(const char* file, const char* section, const char* key,
                                          int location, int defaultValue);
/* 1 on success, 0 on failure. A null key deletes the section, a null value the key.
 * What a line of the file cannot hold is refused with 0 and nothing written: a value with CR or
 * LF; a key with CR, LF or "=", or one that starts with "[" or ";" (after leading blanks); a
 * section name with CR, LF or "]".
 * The writes of one file by all processes of the machine, these two functions and the save of
 * the remembered answers at StdUnload, are serialised by a lock per file (a named mutex whose
 * name is the file's full path, letter case folded), so that no write loses a key that another
 * process wrote. A writer waits at most 10 s for another's write; when the wait runs out it
 * writes nothing and gives 0 (the answers save then saves nothing). A mutex that the system
 * will not make or open leaves the write unserialised. Reads are not serialised. */
STD32_API int STD32_CALL stdSetProfileString(const char* value, const char* file,
                                             const char* section, const char* key, int location);
STD32_API int STD32_CALL stdSetProfileInt(int value, const char* file, const char* section,
                                          const char* key, int location);

/* ---- Property store ---------------------------------------------------------------------- */

/* A process-wide table of named texts, kept in memory only; names are case sensitive and a null
 * name or value counts as the empty text. StdLoad starts an empty store and StdUnload ends it;
 * a get or set without a store starts one. */

/* Stores a copy of value under name, replacing any earlier value: 1, or 0 when out of memory. */
STD32_API int STD32_CALL stdSetProperty(const char* name, const char* value);
/* The value stored under name, the empty text when there is none (the name is then entered with
 * the empty value). The text belongs to the store: valid until the name is set again or the
 * store ends. */
STD32_API const char* STD32_CALL stdGetProperty(const char* name);

/* ---- Code-page conversion and case ------------------------------------------------------ */

/* The suite's two 8-bit Cyrillic codes: the ASCII code is its DOS code (code page 866 for the
 * Russian alphabet, an upper half of the suite's own for the rest), the ANSI code is Windows
 * code page 1251. A character argument counts only its low 8 bits, taken as unsigned. The two
 * byte tables are not inverses: a character the other code lacks becomes a space or a
 * look-alike (ANSI "Ґ" becomes an ASCII code that comes back as a space). */

/* A UTF-16 code unit: wchar_t where it is 16 bits wide (Windows, in every language standard),
 * else a 16-bit integer. */
#if defined(_WIN32) || (defined(__SIZEOF_WCHAR_T__) && __SIZEOF_WCHAR_T__ == 2)
typedef wchar_t StdUnicodeChar;
#else
typedef uint16_t StdUnicodeChar;
#endif

STD32_API unsigned char STD32_CALL stdAsciiToAnsi(int character);
/* Control codes 0x00-0x1F give "0". */
STD32_API unsigned char STD32_CALL stdAnsiToAscii(int character);
/* In place, up to the terminating zero. */
STD32_API void STD32_CALL stdStrAsciiToAnsi(char* text);
STD32_API void STD32_CALL stdStrAnsiToAscii(char* text);
/* In place, exactly the first count bytes; zero bytes are converted like any other (the
 * ANSI-to-ASCII direction turns them into "0"). Nothing for count <= 0. */
STD32_API void STD32_CALL stdStrNAsciiToAnsi(char* buffer, int32_t count);
STD32_API void STD32_CALL stdStrNAnsiToAscii(char* buffer, int32_t count);
/* Code page 1251, except that control codes 0x00-0x1F give "0" and the undefined 0x98 gives
 * U+0098. */
STD32_API StdUnicodeChar STD32_CALL stdAnsiToUnicode(int character);
/* One code unit per byte up to the source's terminating zero, then a zero code unit: the
 * destination holds strlen(source) + 1 units. */
STD32_API void STD32_CALL stdStrAnsiToUnicode(StdUnicodeChar* destination, const char* source);
/* As stdStrAnsiToUnicode, converting at most limit bytes (none for limit <= 0): at most limit
 * code units and then always the zero code unit, so limit + 1 units are always enough. */
STD32_API void STD32_CALL stdStrNAnsiToUnicode(StdUnicodeChar* destination, const char* source,
                                               int32_t limit);
/* Through the system's current ANSI code page, not the tables above. The destination's
 * capacity is taken as the number of source code units; it is NOT zero-terminated. Returns the
 * number of bytes written; 0 for an empty source or when the system fails (a multi-byte code
 * page whose text needs more bytes than that). */
STD32_API int STD32_CALL stdStrUnicodeToAnsi(char* destination, const StdUnicodeChar* source);
/* Case in the ASCII code for a..z and the Russian alphabet; Ё, ё and all other codes are
 * returned unchanged. */
STD32_API unsigned char STD32_CALL stdUpperAscii(int character);
STD32_API unsigned char STD32_CALL stdLowerAscii(int character);

/* ---- Glyph tables ------------------------------------------------------------------------ */

/* Characters of the ASCII code whose printed shapes are alike, for text recognition. */

/* The character's typeface group: the zero-terminated codes of its shape, led by the character
 * itself unless it shares another code's group. Empty for 0x00-0x1F; never null. */
STD32_API const char* STD32_CALL stdTeskGetTypeface(int character);
/* 1 when the low byte of other occurs in the group of character, else 0. Not symmetric. */
STD32_API int32_t STD32_CALL stdTeskCompareChar(int character, int other);
/* One representative code for the character's shape; 0 for 0x00-0x1F. */
STD32_API unsigned char STD32_CALL stdTeskTypefaceChar(int character);
/* 2 for capital-height characters (capitals, digits, "#", Ё), 1 for small letters (ё
 * included), 0 for the rest. */
STD32_API int32_t STD32_CALL stdTeskIsCase(int character);
/* Fold only the letters whose two cases have the same shape: Latin C O P S U V W X Y Z and the
 * Russian letters except А, Б, Е and Ё. Control codes give a space, the quotation mark an
 * apostrophe; the lower fold turns Latin c into C. */
STD32_API unsigned char STD32_CALL stdTeskSetUpperCase(int character);
STD32_API unsigned char STD32_CALL stdTeskSetLowerCase(int character);

/* ---- Bit-row runs ------------------------------------------------------------------------ */

/* Run lengths of one row of a one-bit image: byteCount bytes, 8 pixels each, bit 7 the leftmost,
 * 1 a set pixel. Word 0 holds the clear pixels before the first set one (high half 0); each
 * further word holds a run of set pixels in its high 16 bits and the clear pixels after it in
 * its low 16 bits. runs must have room for 4 * byteCount + 1 words, and every run must be
 * shorter than 65536 pixels (rows of at most 8191 bytes). Returns the number of words, or 0 when
 * no pixel is set; word 0 is written in any case. */
STD32_API int32_t STD32_CALL stdBits2Ints(const uint8_t* row, int32_t byteCount, uint32_t* runs);

/* ---- Heap sort --------------------------------------------------------------------------- */

/* Sorts count elements of size bytes at base in place, ascending by compare (as qsort's: > 0
 * when the first sorts after the second). A heap sort: no memory, no recursion, at most about
 * 2 * count * log2(count) comparisons; equal elements end in any order. count and size are
 * 32-bit on both targets (the positions in the array are computed at the pointer's width). */
STD32_API void STD32_CALL stdQsort(void* base, int32_t count, int32_t size,
                                   int(STD32_CALL* compare)(const void* first, const void* second));

/* ---- Protocol journal -------------------------------------------------------------------- */

/* The suite's audit journal. Every record is one line appended to the program's local journal
 * (tmp\<program>.prt in the home directory) and to the shared journal that key Path of section
 * Options of protocol.ini names. Records belong to event types: the system types 1 to 12, the
 * types 1 to 200 that the table file named by key EvnTablePath defines (a line may redefine a
 * system type), and the types that callers describe, registered from 201 on. Without StdLoad
 * the print functions do nothing. */
/* Keys Syslog (host[:port]), SyslogTransport (udp, tcp) and SyslogFacility (0 to 23) of the same
 * section also send each record to a log collector as one RFC 5424 message (README: "The journal
 * in a log collector"). A collector that is down costs at most 300 ms a record and never a
 * journal line: the record to it is dropped, and the first failure of a run and a bad setting
 * each add one error-ring entry. */

/* A record is always one line with exactly one field per conversion of its type's message:
 * each conversion is formatted on its own, and every line feed, carriage return and TAB that a
 * parameter brings (or the message text keeps beside a conversion) becomes a blank (0x20), in
 * every record type, the library's own included, and in both journals. Wide text and wide
 * characters (%ls, %S, %lc, %C) are written in the journal's code page, Windows Cyrillic, with
 * "?" for each character it lacks. A conversion that still cannot be formatted leaves its field
 * empty, keeps the other fields, and adds an error-ring entry (code 1, text1 "journal field
 * cannot be formatted", text2 the conversion, value1 the field's position from 1).
 * A message text, whether from the table file or a caller's tagStdPrtEvent, defines no type
 * when it holds %n, a width or precision taken from an argument (*), or one wider than the
 * 65535-byte parameter part: such a description is not registered and prints nothing. The
 * table file's lines end at CR, LF or CR LF; a leading UTF-8 byte-order mark is skipped and the
 * file ends at a 0x1A byte; the texts are in the journal's code page. */

/* A caller's description of an event type: 16 bytes in the 32-bit DLL; in the 64-bit one the
 * text pointer takes 8 bytes and the record 24, with nFlags at offset 8 (a 64-bit caller
 * compiles this declaration and gets that layout). */
typedef struct tagStdPrtEvent {
    const char* pszText; /* printf format of the event's message */
    int32_t nFlags;      /* STD_PRT_TIMESTAMP: every record carries the time */
    int32_t nEvnNo;      /* journal number; 0 until registration writes it in */
    int32_t nReserved;   /* not used by the library */
} tagStdPrtEvent;

enum { STD_PRT_TIMESTAMP = 4 };

/* Raises the transaction depth and records the start (type 3): 1. */
STD32_API long STD32_CALL stdPrtStartTransaction(const char* pszUser, const char* pszProcess);
/* Records the end and lowers the depth: 1; 0, with no record, when no transaction is open. */
STD32_API long STD32_CALL stdPrtEndTransaction(const char* pszUser, const char* pszProcess);
/* Lowers the depth without a record: 1; 0 when no transaction is open. */
STD32_API long STD32_CALL stdPrtRollback(void);

/* 1 when a top-level window titled "PrtConsole" is held (found now or earlier), else 0. */
STD32_API long STD32_CALL stdPrtStartConsole(void);
/* Forgets the console window. */
STD32_API void STD32_CALL stdPrtStopConsole(void);

/* 1 when the journal file (relative to the home directory) can be opened for reading. */
STD32_API long STD32_CALL stdPrtStartParsePrt(const char* name);
/* Records are not read back: always 0, and the event is left unchanged. */
STD32_API long STD32_CALL stdPrtGetNextEvent(tagStdPrtEvent* event);

#ifdef __cplusplus
} /* extern "C" */

/* The print functions are C++ overloads; all return 1 whatever happened to the files. The
 * parameters are the printf arguments of the type's message. A caller's own variadic function
 * passes its started argument list (va_list) to the second form of each; va_list is a char
 * pointer on both targets, MSVC's and MinGW's alike. long is 32-bit on both targets. Beware: a
 * single char* variable after the type selects that second form; pass texts as const char*. */

/* Prints under the type described, found in the table or registered. */
STD32_API long STD32_CALL stdPrt(tagStdPrtEvent* event, ...);
STD32_API long STD32_CALL stdPrt(tagStdPrtEvent* event, char*& arguments);
/* Prints under journal number 1 to 200; other numbers add an error-ring entry (code 1). */
STD32_API long STD32_CALL stdSysPrt(long number, ...);
STD32_API long STD32_CALL stdSysPrt(long number, char*& arguments);

extern "C" {
#endif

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
STD32_API int STD32_CALL stdMessageBox(const char* text, const char* caption, int flags);
/* Asks whether to continue (returns), break into the debugger (breakpoint, then returns) or
 * cancel (ends the process with exit code 0). */
STD32_API void STD32_CALL stdAssert(const char* expression, const char* file, int line);

/* ---- Repeatable message box -------------------------------------------------------------- */

/* A message box with the check box "Don't show this dialog again" (the library's dialog, in
 * English or Russian by the user's language). flags are the style flags of stdMessageBox.
 * When the user ticks the box, the answer is remembered under key (null: the text is the key)
 * and later calls with that key return it at once; StdUnload saves such answers to section
 * "Dialog Rpt" of the program's own INI file (found in any letter case, also after a UTF-8
 * byte-order mark), and StdLoad reads them back. A line there with an answer code 1 to 7 OR
 * 0x100 silences the key too without being saved; any other value asks. A key is saved only
 * when it reads back as itself and shares its line with no other key: keys holding a control
 * byte (line breaks, TAB, 0x1A) or "=", beginning with "[" or ";", with a blank at either end,
 * of more than 1019 characters, with non-ASCII bytes in a UTF-8 file, or equal to another key
 * but for letter case or blanks at the ends, are remembered for the run only. Returns the
 * answer code, or -1 when the dialog could not be shown. */
/* The file is read as the profile calls read it: also in UTF-16 (after the byte-order mark
 * FF FE), with blanks around a line, around a section's name and after a key not counted. The
 * save at StdUnload holds the file's write lock (see stdSetProfileString) while it reads the
 * file again, merges this run's answers into it and writes them, so that instances of a program
 * ending at once keep every answer either of them saved. Escape (and the close box) answers
 * Cancel on a box with a Cancel button and OK on a box of OK alone; on any other box it does
 * nothing. */
STD32_API int STD32_CALL stdRptMessageBox(const char* text, const char* caption, int flags,
                                          const char* key);

/* ---- Layout writer ----------------------------------------------------------------------- */

/* A page-layout rectangle in 16-bit coordinates, 8 bytes. */
typedef struct StdLayoutRect {
    int16_t left;
    int16_t top;
    int16_t right;
    int16_t bottom;
} StdLayoutRect;

/* A layout name serves as a dump kind, the extension of the dump file and a key of std32.ini,
 * so it must be a plain part of a file name: a name holding "\", "/", ":", "=", ".." or a
 * control code (below 0x20, or 0x7F) is refused with 1, as one too long, and writes nothing to
 * std32.ini. */
/* Files a copy of the rectangle under the layout name (at most 67 characters, compared case
 * sensitively) as a text region (kind 0) or an image region (any other kind), with a value of
 * the caller's. The first call for a name makes the layout, with twice page as its page value.
 * Returns the rectangle's index in its layout, counted from 0, or: 7 null rectangle, 6 null
 * name, 1 name of 68 characters or more, 2 no memory. The codes share their range with the
 * indices. */
STD32_API int32_t STD32_CALL stdLayoutWriteRect(const StdLayoutRect* rectangle, const char* name,
                                                int32_t page, int32_t kind, int32_t value);
/* Writes all rectangles of the layout to the dump file stdGetDumpName(name) gives; the layout
 * stays in memory. 0 written; 6 no such layout; 5 no dump path (dumps off); 4 the file could
 * not be written (a line "Не могу отписать в <path>" then goes to the "layout_err" dump file).
 * A null name releases all layouts and returns 0. */
STD32_API int32_t STD32_CALL stdLayoutFlush(const char* name);
/* Asks stdGetDumpName about the name (which records its switch in std32.ini) and returns 0;
 * no layout changes. */
STD32_API int32_t STD32_CALL stdLayoutReset(const char* name);

#ifdef __cplusplus
} /* extern "C" */
#endif

/* The layout the suite's programs were built against, checked for each target by whatever each
 * language standard offers: static_assert, _Static_assert, or an array type whose size is
 * negative when the condition fails. 64-bit Windows keeps int and long at 32 bits, so every
 * integer of the interface keeps its size there; only pointers grow, and with them
 * tagStdPrtEvent (24 bytes: the 8-byte text pointer, the three 32-bit fields, 4 bytes of
 * padding). */
#if defined(__cplusplus) && (__cplusplus >= 201103L || (defined(_MSC_VER) && _MSC_VER >= 1600))
#define STD32_LAYOUT_CHECK(condition, name) static_assert(condition, #name)
#elif !defined(__cplusplus) && defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L
#define STD32_LAYOUT_CHECK(condition, name) _Static_assert(condition, #name)
#else
#define STD32_LAYOUT_CHECK(condition, name) typedef char name[(condition) ? 1 : -1]
#endif

STD32_LAYOUT_CHECK(sizeof(StdErrorInfo) == 268, std32_StdErrorInfo_is_268_bytes);
STD32_LAYOUT_CHECK(sizeof(StdLayoutRect) == 8, std32_StdLayoutRect_is_8_bytes);
#if defined(_WIN64)
STD32_LAYOUT_CHECK(sizeof(void*) == 8 && sizeof(long) == 4 && sizeof(int) == 4,
                   std32_64_bit_windows_has_8_byte_pointers_and_4_byte_int_and_long);
STD32_LAYOUT_CHECK(sizeof(tagStdPrtEvent) == 24 && offsetof(tagStdPrtEvent, nFlags) == 8 &&
                       offsetof(tagStdPrtEvent, nReserved) == 16,
                   std32_tagStdPrtEvent_is_24_bytes_on_64_bit_windows);
#elif defined(_WIN32)
STD32_LAYOUT_CHECK(sizeof(void*) == 4 && sizeof(long) == 4 && sizeof(int) == 4,
                   std32_the_interface_is_32_bit);
STD32_LAYOUT_CHECK(sizeof(tagStdPrtEvent) == 16, std32_tagStdPrtEvent_is_16_bytes);
#endif
#if defined(_WIN32)
STD32_LAYOUT_CHECK(sizeof(StdUnicodeChar) == 2, std32_StdUnicodeChar_is_a_16_bit_code_unit);
#endif
#undef STD32_LAYOUT_CHECK

#ifdef _WIN32
#pragma pack(pop)
#endif

#endif /* STD32_H */
