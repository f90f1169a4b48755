// The platform layer: every operating-system and window-system specific the
// engine needs, behind one header. Clocks and sleeping (POSIX), whole-file
// reading, listing a folder's files and safe file replacement (POSIX), the
// blocking "Problem" dialog (Xlib), screen modes (XRandR), placing the
// current GL window and GL entry-point lookup (GLX), and the window itself
// with its input event queue (freeglut, PlatformWindow.h). Nothing outside
// this folder includes X11 or freeglut headers.
#pragma once

#include "PlatformWindow.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <cstdio>
#include <string>
#include <vector>

namespace platform {

// Microseconds from a monotonic clock (arbitrary origin).
int64_t monotonicMicros();

// Microseconds of processor time used by the calling thread.
int64_t threadCpuMicros();

// Nanoseconds of processor time used by the calling thread (for summing
// many short spans without losing each one's fraction of a microsecond).
int64_t threadCpuNanos();

// Sleeps for whole milliseconds; does nothing for ms <= 0.
void sleepMilliseconds(int ms);

// Wall-clock time of day: whole seconds and microseconds within the second.
void timeOfDay(int64_t& seconds, int64_t& micros);

// How a file replacement ended. On failure `step` names what failed
// ("creating", "writing", "flushing to disk", "closing" or "replacing the
// old file") and `reason` gives the system's explanation.
struct FileReplaceResult {
    bool ok = true;
    std::string step;
    std::string reason;
    // The temporary file the bytes went to before the rename.
    std::string temporary;
};

// Replaces the file at path with size bytes so that a crash, a kill or a
// full disk never leaves a half-written file in its place: the bytes go to
// "<path>.tmp" in the same folder (a stale one left by an interrupted save
// is removed first), are flushed and synced, and the temporary is renamed
// over the file; then the folder is synced so the rename is durable.
// An existing file keeps its permission bits; a new one gets 0666 less the
// umask. A symbolic link is followed: its target is replaced and the link
// stays. On failure the temporary is removed and the old file is untouched.
// With followLink false, a path that is a symbolic link or anything but a
// regular file is refused (step "checking") and the rename replaces only
// a plain file: nothing outside the path's own folder entry is written.
FileReplaceResult replaceFile(const std::string& path, const void* bytes, size_t size,
                              bool followLink = true);

// How reading a whole file ended.
enum class FileReadResult { ok, cannotOpen, notRegularFile, readError, symbolicLink };

// Reads the whole regular file at path into bytes (emptied first), to its
// real end whatever size the system announced. The open never waits: a
// named pipe or a device is refused as notRegularFile at once. With
// followLink false, a symbolic link is refused (symbolicLink) rather than
// read through.
FileReadResult readWholeFile(const std::string& path, std::vector<unsigned char>& bytes,
                             bool followLink = true);

// Opens a file for reading in binary as a stream, like fopen(path, "rb"),
// but only a regular file: a named pipe, a device or a folder is refused at
// once (null, errno EINVAL) instead of stalling or feeding the reader
// without end.
std::FILE* openRegularFile(const std::string& path);

// What a path names, without following a symbolic link at its end.
enum class PathKind { missing, regularFile, symbolicLink, other };
PathKind pathKind(const std::string& path);
// True when the path (links followed) cannot be a file a loader reads:
// it exists and is a folder, a pipe, a device or a socket. A missing file
// is not refused here: its loader reports it as missing.
bool isNonRegularFile(const std::string& path);

// Bytes of a whole file in a block that is not zero-filled before the
// read: large files are read at the speed of the read itself.
struct FileBytes {
    std::unique_ptr<unsigned char[]> data;
    size_t size = 0;
};
// The same reading into such a block (emptied first).
FileReadResult readWholeFile(const std::string& path, FileBytes& bytes);

// Names of the regular files directly in folder, in byte order of their
// names (empty when the folder cannot be read).
std::vector<std::string> regularFilesIn(const std::string& folder);

// Folders and paths (POSIX, PlatformFolders.cpp).
bool isDirectory(const std::string& path);
bool isRegularFile(const std::string& path);
// True when path exists and its permission bits let nobody write it (the
// bits, not the caller's rights: a read-only file stays read-only for
// the superuser too).
bool isReadOnlyFile(const std::string& path);
// Makes the folder and any missing parent; true when it exists afterwards.
bool makeDirectories(const std::string& path);
// Makes path the working folder; false when it cannot be entered.
bool changeDirectory(const std::string& path);
// The working folder as an absolute path (empty when unknown).
std::string currentDirectory();
// path itself when absolute, else the working folder joined with it.
std::string absolutePath(const std::string& path);
// The absolute path with every symbolic link, "." and ".." resolved, of a
// path that exists (empty when it does not or cannot be resolved).
std::string resolvedPath(const std::string& path);
// Copies every regular file and folder under from into to (made when
// missing), keeping files that already exist in to. Symbolic links are
// followed. Returns false with the failed path in failedPath.
bool copyFolderContents(const std::string& from, const std::string& to, std::string& failedPath);
// The running program's own file (empty when unknown).
std::string executablePath();
// Modification time of a file in nanoseconds since the epoch; -1 when the
// file cannot be read.
int64_t modificationTimeNanos(const std::string& path);
// The local calendar time of whole seconds since the epoch.
struct CalendarTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};
CalendarTime localCalendarTime(int64_t seconds);

// Shows a blocking dialog with the caption, the text and one OK button.
// Skipped when BLOCKSCAPE_NO_DIALOG=1 is set or no display can be opened.
void showProblemDialog(const std::string& caption, const std::string& text);

// Changes the screen to width x height at 32 bits per pixel through XRandR.
// Returns false when the display refuses or has no such mode.
bool setDisplayMode(int width, int height);

// Restores the screen mode in use before the first setDisplayMode.
void restoreDisplayMode();

// True when a GL window is current (the engine's window exists).
bool hasCurrentWindow();

// Moves and resizes the current GL window, keeps it above other windows and
// shows it. Returns false when there is no current window.
bool placeCurrentWindow(int x, int y, int width, int height);

// Size of the screen in pixels.
void screenSize(int& width, int& height);

// True when a window manager announces itself on the display (EWMH).
bool windowManagerRunning();

// X window id of the current GL window (0 when none).
unsigned long currentWindowId();

// Marks the current GL window with this process id (_NET_WM_PID), so that
// window managers and tools can find the window of a process.
void tagCurrentWindowWithProcess();

// Address of a GL entry point, or null.
void* getGLProcAddress(const char* name);

}  // namespace platform
