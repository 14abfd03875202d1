// The operating-system services the library uses, one plain function each. Everything above
// this layer is free of platform headers; the Win32 implementation is in os/win32/. Each
// service is a thin call with no policy of its own: retries, texts and path rules stay with
// the units that own them. The services speak the library's words (named buttons, icons,
// answers, commands), which os/win32/ maps to the platform's numbers, and hand out the
// platform's objects as pointers to opaque types declared here. In test builds the services
// that open and write files pass through a fault seam (win32/file_seam.h).
//
// A service that says whether it worked (a bool, a handle or pointer that may be null, a
// length or count that is 0 or -1 on failure, a result enum) is [[nodiscard]]. A buffer is
// passed as (buffer, capacity), the capacity counted in the buffer's elements.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace std32::os {

// ---- process
// Full path of the process's main executable into buffer, terminated; its length. 0, with the
// buffer empty, on failure, and when the path does not fit in capacity bytes with its terminator.
[[nodiscard]] std::size_t mainModulePath(char* buffer, std::size_t capacity);
// The current-directory query: length written, the size needed when too small, 0 on failure.
[[nodiscard]] unsigned currentDirectory(char* buffer, unsigned capacity);
[[nodiscard]] bool setCurrentDirectory(const char* path);
// The longest computer name, 15 characters, and the terminator.
constexpr std::size_t kComputerNameCapacity = 16;
// The computer's name into name, terminated; false when it cannot be read. The whole buffer
// is offered: with one byte less a name of the full 15 characters could never be obtained.
[[nodiscard]] bool computerName(char (&name)[kComputerNameCapacity]);
// The calling process's id.
std::uint32_t processId();
void sleepMilliseconds(unsigned milliseconds);
// The calling thread's last-error value of the platform.
std::uint32_t lastError();
void setLastError(std::uint32_t error);
void debugOutput(const char* text);
// Raises the processor's breakpoint exception in the caller's own code: always inlined, so that
// a debugger stops in the library function that asks for it, not in a system function.
[[gnu::always_inline]] inline void breakpoint() {
    __asm__ volatile("int3");
}
// Ends the process through the run-time's exit, running its exit handlers.
[[noreturn]] void exitProcess(int code);

// ---- the library's own steps, which this layer calls
// Defined by the library's top layer (library/): the start-up steps, run when the process
// loads the library, and the clean-up steps, run when it unloads it: processEnding is false
// when the library is freed while the process goes on.
void onProcessAttach();
void onProcessDetach(bool processEnding);

// ---- directories and paths
// The full path of a path (relative to the current directory, or rooted without a drive), with
// "." and ".." resolved; false when it cannot be had or does not fit in capacity bytes.
[[nodiscard]] bool fullPath(const char* path, char* buffer, std::size_t capacity);
enum class PathKind { missing, file, directory };
// What the path names by its attributes; missing also when they cannot be read.
[[nodiscard]] PathKind pathKind(const char* path);
// Creates one directory level; the parent must exist.
[[nodiscard]] bool createDirectory(const char* path);
// Removes a directory, which must be empty.
[[nodiscard]] bool removeDirectory(const char* path);

// Enumeration of the entries of a directory that match a wildcard pattern (a directory, a
// backslash and the wildcards, "*" for any run of characters, "?" for one).
struct EntrySearch;
struct FoundEntry {
    char name[260];
    bool isDirectory;
    // A reparse point: a symbolic link or a junction, to a file or a folder.
    bool isLink;
};
enum class SearchStart { found, nothingMatches, failed };
// On found, search holds the open enumeration and entry its first entry. nothingMatches is a
// readable directory without a matching entry; failed a directory that is missing or cannot
// be read. Only a found search needs closing.
[[nodiscard]] SearchStart findFirstEntry(const char* pattern, EntrySearch*& search,
                                         FoundEntry& entry);
// The next entry; false at the end.
[[nodiscard]] bool findNextEntry(EntrySearch* search, FoundEntry& entry);
void closeEntrySearch(EntrySearch* search);

enum class DriveType { unknown, noRootDirectory, removable, fixed, remote, optical, ramDisk };
// The type of the drive with that letter (its root directory, "X:\").
[[nodiscard]] DriveType driveType(char letter);

// ---- files and their handles
// The run-time's low-level file I/O (_open, _close, _read, _write, _tell, _lseek, _filelength,
// _access), passed through: its flags, modes, results and error number.
[[nodiscard]] int openDescriptor(const char* path, int flags, int mode);
[[nodiscard]] int closeDescriptor(int handle);
[[nodiscard]] int readDescriptor(int handle, void* buffer, unsigned count);
[[nodiscard]] int writeDescriptor(int handle, const void* buffer, unsigned count);
[[nodiscard]] long descriptorPosition(int handle);
[[nodiscard]] long seekDescriptor(int handle, long offset, int origin);
[[nodiscard]] long descriptorLength(int handle);
[[nodiscard]] int accessCheck(const char* path, int mode);

// Binary files, through the run-time's buffered streams.
struct OutputFile;
// Creates or truncates the file and opens it for binary writing; null on failure.
[[nodiscard]] OutputFile* createBinaryFile(const char* path);
// Writes size bytes; false when the stream is in a failed state afterwards.
[[nodiscard]] bool writeBinaryFile(OutputFile* file, const void* data, std::size_t size);
// Closes the file (always) and reports whether closing, with its last flush, succeeded.
[[nodiscard]] bool closeBinaryFile(OutputFile* file);

// The whole file's bytes, as they are on disk; false when it cannot be opened or read. Throws
// std::bad_alloc when the bytes do not fit in memory.
[[nodiscard]] bool readFileBytes(const char* path, std::string& bytes);
// Appends text to a file opened in the run-time's text mode (line feeds become CR LF).
[[nodiscard]] bool appendTextFile(const char* path, std::string_view text);
// True when the file can be opened for reading (it is closed again at once).
[[nodiscard]] bool canOpenForReading(const char* path);

// A file opened with the platform's own handles.
struct SystemFile;
// Opens an existing file for reading, other readers allowed, with normal attributes and a
// handle child processes may inherit; null when it cannot be opened.
[[nodiscard]] SystemFile* openSharedForReading(const char* path);
// The file's last-write time as one 64-bit count; false when it cannot be read.
[[nodiscard]] bool lastWriteTime(SystemFile* file, std::uint64_t& time);
void closeSystemFile(SystemFile* file);
// What tells one state of a file from another without opening it: whether it exists, its
// size and its last-write time (in the units of systemTime).
struct FileStamp {
    bool exists = false;
    std::uint64_t size = 0;
    std::uint64_t lastWrite = 0;
    bool operator==(const FileStamp& other) const {
        return exists == other.exists && size == other.size && lastWrite == other.lastWrite;
    }
};
FileStamp fileStamp(const char* path);
// The current time, in 100-nanosecond steps, as file times count it.
std::uint64_t systemTime();
// What tells one file or folder from every other, whatever path names it (a short name, another
// drive letter, a prefixed form): its volume's serial number and its index on that volume.
struct FileIdentity {
    std::uint32_t volume = 0;
    std::uint64_t index = 0;
    bool operator==(const FileIdentity& other) const {
        return volume == other.volume && index == other.index;
    }
};
// The identity of an existing file or folder; false when it cannot be opened or read.
[[nodiscard]] bool fileIdentity(const char* path, FileIdentity& identity);

// The platform's move, copy and delete of one file: move fails on an existing target, copy
// replaces it, delete fails on a read-only file.
[[nodiscard]] bool moveFileKeepingTarget(const char* source, const char* target);
[[nodiscard]] bool copyFileReplacingTarget(const char* source, const char* target);
[[nodiscard]] bool deleteFile(const char* path);
// Clears the read-only attribute of a file, so that it can be deleted.
[[nodiscard]] bool clearReadOnly(const char* path);
// Cuts the file back to its first `size` bytes; other writers' handles stay open.
[[nodiscard]] bool truncateFile(const char* path, std::uint64_t size);

// ---- appends and byte locks
struct AppendFile;
// Opens the file, created when missing, for appending only and shared with every other
// writer: each write goes to the end of the file. Windows finds the end and writes there in
// one step; Wine takes two (it reads the size, then writes at it), so writers that share a
// file under Wine can write at the same end unless they lock (tryLockBytes). Null on failure.
[[nodiscard]] AppendFile* openForAppend(const char* path);
// Opens the file, created when missing, for reading and appending as the run-time's streams
// do: while it is open, others may read and write the file but not delete or rename it.
[[nodiscard]] AppendFile* openKeepingName(const char* path);
// Locks length bytes from offset (which may lie past the end of the file) for this file
// object alone when no one holds any of them; false, at once, when someone does. Closing the
// file releases the lock.
[[nodiscard]] bool tryLockBytes(AppendFile* file, std::uint64_t offset, std::uint64_t length);
// The file's size in bytes; false when it cannot be read.
[[nodiscard]] bool appendFileSize(AppendFile* file, std::uint64_t& size);
// Appends the bytes with one write; false when not all of them were written.
[[nodiscard]] bool appendOnce(AppendFile* file, std::string_view bytes);
void closeAppendFile(AppendFile* file);

// ---- profiles and the user's settings
// The value of key in section of the profile file at path, or defaultText when the file, the
// section or the key is missing, copied into buffer and terminated. Returns the number of
// characters copied, without the terminator: capacity - 1 when the text was cut to fit, and
// also when it fits exactly. With section null, the names of the sections, and with key null,
// the names of the section's keys: each name terminated and the list ending with one more
// terminator. Returns the list's length without that last terminator: capacity - 2 when the
// list was cut (it may then lack its last terminator), and also when the whole list fits with
// one byte to spare; in 2 bytes or fewer no list fits, whatever the result. Capacity 0 gives 0
// and writes nothing.
[[nodiscard]] unsigned profileString(const char* section, const char* key, const char* defaultText,
                                     char* buffer, unsigned capacity, const char* path);
int profileInt(const char* section, const char* key, int defaultValue, const char* path);
[[nodiscard]] bool writeProfileString(const char* section, const char* key, const char* value,
                                      const char* path);

// A string value of a key of the current user's settings (HKEY_CURRENT_USER), terminated within
// capacity bytes, its environment variables expanded when it is stored as an expandable string;
// false when the key or the value is missing, the value is not a string or does not fit.
[[nodiscard]] bool userSettingString(const char* key, const char* value, char* buffer,
                                     std::size_t capacity);

// ---- text
// Converts length UTF-16 code units into the system's current ANSI code page, with no flags and
// no default character: the number of bytes written, 0 on failure (also for length 0).
[[nodiscard]] int wideToAnsi(const char16_t* source, int length, char* buffer, int capacity);
// Converts length bytes of the system's current ANSI code page into UTF-16 code units: the
// number written, 0 on failure (also for length 0).
[[nodiscard]] int ansiToWide(const char* source, int length, char16_t* buffer, int capacity);
// Formats the arguments by the printf format with the platform run-time's formatter into
// buffer (capacity of at least 1), keeping what fits before the terminator, which is always
// written: the length kept, or -1, with buffer empty, when the text cannot be formatted.
[[nodiscard]] int formatText(char* buffer, std::size_t capacity, const char* format,
                             va_list arguments);

// Letters in the system's ANSI code page made lower case, in place, as the platform folds case
// where it compares names without it.
void lowerCaseAnsi(std::string& text);
void lowerCaseAnsi(char* text, std::size_t length);

// ---- standard output
// Whether standard output is a console window rather than a file or a pipe.
[[nodiscard]] bool standardOutputIsConsole();
// Writes UTF-8 text to the console of standard output as wide characters, which the console
// shows whatever its code page; false when the text is not UTF-8 or cannot be written.
[[nodiscard]] bool writeUtf8ToConsole(const char* text, int length);

// ---- windows and dialogs
// The button sets of the platform's standard message box, numbered as the library's style
// flags number them. A number the platform gives no set reaches it as it is.
enum class MessageButtons : unsigned {
    ok,
    okCancel,
    abortRetryIgnore,
    yesNoCancel,
    yesNo,
    retryCancel,
    cancelTryContinue,
};
// The platform's shared system icons, numbered as the icon field of the library's style
// flags numbers them. A number the platform gives no icon reaches it as it is.
enum class Icon : unsigned { none, stop, question, exclamation, information };
// The button that closed a message box; other for any other result, a box that could not
// be shown included.
enum class Answer { ok, cancel, abort, retry, ignore, yes, no, other };
// Shows the platform's standard message box, with no owner window, and waits for the answer.
[[nodiscard]] Answer messageBox(const char* text, const char* caption, MessageButtons buttons,
                                Icon icon);

struct Module;
struct Window;
struct SystemIcon;
// A command that reaches a dialog: a control's, by its id (the low 12 bits of the platform's
// command identifier), or the platform's cancel command (the Escape key, the close box).
struct DialogCommand {
    bool isCancel;
    int controlId;
};
// What a dialog's procedure passes on. Painting is the platform's, background included, with
// paint drawing over it before it ends; every other message is answered "not handled", so the
// platform's default handling follows.
struct DialogHandlers {
    void (*initialise)(Window* dialog, void* parameter);
    void (*paint)(Window* dialog);
    void (*command)(Window* dialog, DialogCommand command);
};
// The loaded module of that name, or null.
[[nodiscard]] Module* moduleHandle(const char* name);
// The active window of the calling thread, or null.
[[nodiscard]] Window* activeWindow();
// Runs the module's dialog template modally; parameter reaches handlers.initialise. The
// dialog's result, or -1 when it could not be shown.
[[nodiscard]] int runModalDialog(Module* module, int templateId, Window* owner,
                                 const DialogHandlers& handlers, void* parameter);
void endDialog(Window* dialog, int result);
[[nodiscard]] bool clientSize(Window* window, int& width, int& height);
void setWindowText(Window* window, const char* text);
// The dialog's control with that id, or null.
[[nodiscard]] Window* dialogItem(Window* dialog, int id);
// Sets or clears the visible bit of the window's style.
void setVisibleStyle(Window* window, bool visible);
// Moves the window (client coordinates of its parent) and has it repainted.
void moveWindow(Window* window, int x, int y, int width, int height);
// The button's check state: 0 clear, 1 ticked (2 indeterminate).
int buttonCheck(Window* button);
// The platform's shared icon (not to be destroyed); null for Icon::none or when it cannot be
// loaded.
[[nodiscard]] SystemIcon* loadSystemIcon(Icon icon);
// Draws the icon on the window's device context at (x, y).
void drawIcon(Window* window, SystemIcon* icon, int x, int y);

// The number the system gives to a registered window message name; 0 on failure.
[[nodiscard]] unsigned registerWindowMessage(const char* name);
// A top-level window with that title, of any class; null when there is none.
[[nodiscard]] Window* findTopLevelWindow(const char* title);

// ---- sockets
// An address of any family that the resolver gives, in the platform's own layout.
struct SocketAddress {
    unsigned char bytes[128];
    int length = 0;
    int family = 0;
};
// The first address of host (a name or a numeric address) at port, for a stream or a datagram
// socket; false when it does not resolve, with the resolver's error as lastError.
[[nodiscard]] bool resolveAddress(const char* host, std::uint16_t port, bool stream,
                                  SocketAddress& address);
struct Socket;
// A socket connected to the address: a stream socket whose connection was made within
// timeoutMs, or a datagram socket that sends there. Null on failure, with the socket error as
// lastError. The socket never blocks: sendAll waits for it with a time-out of its own.
[[nodiscard]] Socket* connectSocket(const SocketAddress& address, bool stream, unsigned timeoutMs);
// Sends all the bytes within timeoutMs; false, with the socket error (or a time-out) as
// lastError, when they did not all go, which leaves a stream with part of them sent.
[[nodiscard]] bool sendAll(Socket* socket, std::string_view bytes, unsigned timeoutMs);
// True when the peer of a stream socket has closed or reset the connection, looked at
// without waiting; the socket is not read from otherwise.
[[nodiscard]] bool peerHasClosed(Socket* socket);
void closeSocket(Socket* socket);

// ---- named locks
// A mutex that every process of the machine reaches by its name ("Global\\" in front) and
// one thread holds at a time; the thread that holds it may take it again.
struct NamedLock;
enum class LockWait { acquired, timedOut, failed };
// Opens the mutex, made when missing, and waits up to timeoutMs for it. On acquired, lock
// holds it (also when its last holder ended without releasing it); on timedOut and failed
// (no such mutex can be had: a name the platform refuses, access denied), lock is null.
[[nodiscard]] LockWait acquireNamedLock(const char* name, unsigned timeoutMs, NamedLock*& lock);
// Releases the mutex and closes it.
void releaseNamedLock(NamedLock* lock);
// The longest name the platform takes, without its terminator.
constexpr std::size_t kLongestLockName = 259;

} // namespace std32::os
