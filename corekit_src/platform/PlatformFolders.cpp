// Folders and paths: testing, making and entering folders, copying a
// folder tree, the program's own file, file times and the local calendar
// (POSIX).
#include "Platform.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <vector>

namespace platform {

bool isDirectory(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool isRegularFile(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Creates each prefix that ends before a '/' (the search starts at index 1, so a leading '/' is
// not made), then the whole path. For example, "a/b/c" makes "a", "a/b" and "a/b/c". EEXIST is
// tolerated, and the final isDirectory rejects a path taken by a non-folder.
bool makeDirectories(const std::string& path) {
    if (path.empty()) return false;
    if (isDirectory(path)) return true;
    for (size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (!isDirectory(part) && mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return false;
    }
    if (mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) return false;
    return isDirectory(path);
}

bool changeDirectory(const std::string& path) { return chdir(path.c_str()) == 0; }

std::string currentDirectory() {
    // Starts at 4096 bytes and doubles on ERANGE, giving up beyond 1 MiB or on any other error.
    std::vector<char> buffer(4096);
    while (getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE || buffer.size() > (1u << 20)) return std::string();
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

std::string absolutePath(const std::string& path) {
    // An empty path is returned as it is. Nothing is normalised, so "./x" becomes "<cwd>/./x".
    if (path.empty() || path[0] == '/') return path;
    return currentDirectory() + "/" + path;
}

bool isReadOnlyFile(const std::string& path) {
    struct stat info;
    // Tests only the permission bits from stat, following links; a missing file is not read-only.
    return stat(path.c_str(), &info) == 0 && (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

std::string resolvedPath(const std::string& path) {
    char* resolved = realpath(path.c_str(), nullptr);
    if (resolved == nullptr) return std::string();
    std::string text = resolved;
    std::free(resolved);
    return text;
}

namespace {

bool copyFile(const std::string& from, const std::string& to) {
    // Copies byte for byte through the stream buffers; the result is the state of the output
    // stream after the copy.
    std::ifstream in(from, std::ios::binary);
    if (!in) return false;
    std::ofstream out(to, std::ios::binary);
    if (!out) return false;
    out << in.rdbuf();
    return static_cast<bool>(out);
}

}  // namespace

bool copyFolderContents(const std::string& from, const std::string& to, std::string& failedPath) {
    if (!makeDirectories(to)) {
        failedPath = to;
        return false;
    }
    DIR* dir = opendir(from.c_str());
    if (!dir) {
        failedPath = from;
        return false;
    }
    // All names are gathered and the folder is closed before recursing, so at most one folder
    // handle is open at a time.
    std::vector<std::string> names;
    while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
    for (const std::string& name : names) {
        const std::string source = from + "/" + name;
        const std::string target = to + "/" + name;
        // isDirectory follows links, so a link to a folder is copied as a folder. Pipes, sockets
        // and devices are skipped, and a target that already exists as a regular file is left as
        // it is.
        if (isDirectory(source)) {
            if (!copyFolderContents(source, target, failedPath)) return false;
        } else if (isRegularFile(source) && !isRegularFile(target)) {
            if (!copyFile(source, target)) {
                failedPath = target;
                return false;
            }
        }
    }
    return true;
}

std::string executablePath() {
    std::vector<char> buffer(4096);
    // One byte of the buffer is held back. readlink does not terminate the text, so the returned
    // length n sets the string's size.
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0) return std::string();
    return std::string(buffer.data(), static_cast<size_t>(n));
}

int64_t modificationTimeNanos(const std::string& path) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0) return -1;
    // For example, 2 s and 500 ns give 2 000 000 500.
    return static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
}

CalendarTime localCalendarTime(int64_t seconds) {
    const time_t t = static_cast<time_t>(seconds);
    struct tm parts;
    CalendarTime c;
    // When localtime_r fails, every field stays 0.
    if (localtime_r(&t, &parts) == nullptr) return c;
    // struct tm counts years from 1900 and months from 0, so both are shifted.
    c.year = parts.tm_year + 1900;
    c.month = parts.tm_mon + 1;
    c.day = parts.tm_mday;
    c.hour = parts.tm_hour;
    c.minute = parts.tm_min;
    c.second = parts.tm_sec;
    return c;
}

}  // namespace platform
