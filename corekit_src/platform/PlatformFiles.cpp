// Reading whole files, and safe replacement of a file through a temporary
// file and a rename (POSIX).
#include "Platform.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <memory>

namespace platform {

namespace {

std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a chain of symbolic links ends at (the path itself when it is
// no link). A dangling link gives the missing target, which is then
// created; a loop stops after a bounded number of steps and the last link
// read is replaced like a plain file.
std::string linkTarget(const std::string& path) {
    std::string current = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info;
        if (lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
        std::string target(static_cast<size_t>(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
        ssize_t n = readlink(current.c_str(), &target[0], target.size());
        if (n <= 0 || static_cast<size_t>(n) >= target.size()) return current;
        target.resize(static_cast<size_t>(n));
        current = target[0] == '/' ? target : folderOf(current) + "/" + target;
    }
    return current;
}

bool writeAll(int fd, const unsigned char* p, size_t n) {
    while (n > 0) {
        ssize_t done = write(fd, p, n);
        if (done < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += done;
        n -= static_cast<size_t>(done);
    }
    return true;
}

}  // namespace

PathKind pathKind(const std::string& path) {
    struct stat info;
    if (lstat(path.c_str(), &info) != 0) return PathKind::missing;
    if (S_ISLNK(info.st_mode)) return PathKind::symbolicLink;
    return S_ISREG(info.st_mode) ? PathKind::regularFile : PathKind::other;
}

bool isNonRegularFile(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
}

FileReplaceResult replaceFile(const std::string& path, const void* bytes, size_t size,
                              bool followLink) {
    FileReplaceResult result;
    if (!followLink) {
        const PathKind kind = pathKind(path);
        if (kind == PathKind::symbolicLink || kind == PathKind::other) {
            result.ok = false;
            result.step = "checking";
            result.reason = kind == PathKind::symbolicLink ? "it is a symbolic link"
                                                           : "it is not a regular file";
            result.temporary = path + ".tmp";
            return result;
        }
    }
    // The rename below replaces the folder entry itself; only a followed
    // link sends the bytes elsewhere.
    const std::string target = followLink ? linkTarget(path) : path;
    result.temporary = target + ".tmp";
    const std::string& tmp = result.temporary;
    auto fail = [&](const char* step, int err, int fd) {
        if (fd >= 0) close(fd);
        unlink(tmp.c_str());
        result.ok = false;
        result.step = step;
        result.reason = std::strerror(err);
        return result;
    };

    // One fixed temporary name per file: whatever an interrupted save left
    // behind is removed here, so at most one temporary ever exists. Creating
    // it afresh (never opening an existing one) also keeps a planted link
    // from redirecting the bytes.
    if (unlink(tmp.c_str()) != 0 && errno != ENOENT) return fail("creating", errno, -1);
    int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        int err = errno;
        result.ok = false;
        result.step = "creating";
        result.reason = std::strerror(err);
        return result;
    }
    struct stat old;
    if (stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        fchmod(fd, old.st_mode & 07777);

    if (!writeAll(fd, static_cast<const unsigned char*>(bytes), size))
        return fail("writing", errno, fd);
    if (fsync(fd) != 0) return fail("flushing to disk", errno, fd);
    if (close(fd) != 0) return fail("closing", errno, -1);
    if (rename(tmp.c_str(), target.c_str()) != 0) return fail("replacing the old file", errno, -1);

    // Make the rename itself durable.
    int folder = open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
    return result;
}

namespace {

// Opens path for reading without waiting (a pipe with no writer would
// block the open) and checks that it is a regular file; the descriptor is
// then made blocking again. -1 with the result set on failure.
int openRegularForReading(const std::string& path, bool followLink, FileReadResult& result,
                          struct stat& info) {
    int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    if (!followLink) flags |= O_NOFOLLOW;
    int fd = open(path.c_str(), flags);
    if (fd < 0) {
        result = !followLink && errno == ELOOP ? FileReadResult::symbolicLink
                                               : FileReadResult::cannotOpen;
        return -1;
    }
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        result = FileReadResult::notRegularFile;
        return -1;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    result = FileReadResult::ok;
    return fd;
}

}  // namespace

std::FILE* openRegularFile(const std::string& path) {
    FileReadResult opened = FileReadResult::ok;
    struct stat info;
    const int descriptor = openRegularForReading(path, true, opened, info);
    if (descriptor < 0) {
        if (opened == FileReadResult::notRegularFile) errno = EINVAL;
        return nullptr;
    }
    std::FILE* file = fdopen(descriptor, "rb");
    if (file == nullptr) close(descriptor);
    return file;
}

FileReadResult readWholeFile(const std::string& path, std::vector<unsigned char>& bytes,
                             bool followLink) {
    bytes.clear();
    FileReadResult opened = FileReadResult::ok;
    struct stat info;
    const int descriptor = openRegularForReading(path, followLink, opened, info);
    if (descriptor < 0) return opened;
    FILE* fd = fdopen(descriptor, "rb");
    if (fd == nullptr) {
        close(descriptor);
        return FileReadResult::cannotOpen;
    }
    if (info.st_size > 0) {
        bytes.resize(static_cast<size_t>(info.st_size));
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), fd));
    }
    // Whatever the size query said, read on to the real end of the file.
    unsigned char chunk[1 << 16];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, fd)) > 0;)
        bytes.insert(bytes.end(), chunk, chunk + n);
    const bool failed = std::ferror(fd) != 0;
    std::fclose(fd);
    return failed ? FileReadResult::readError : FileReadResult::ok;
}

FileReadResult readWholeFile(const std::string& path, FileBytes& bytes) {
    bytes.data.reset();
    bytes.size = 0;
    FileReadResult opened = FileReadResult::ok;
    struct stat info;
    const int fd = openRegularForReading(path, true, opened, info);
    if (fd < 0) return opened;
    // Room for the announced size and one more byte, so that the end of
    // the file is seen without growing the block; a file that turns out
    // longer than announced grows it by doubling.
    size_t capacity = static_cast<size_t>(info.st_size > 0 ? info.st_size : 0) + 1;
    bytes.data.reset(new unsigned char[capacity]);
    bool failed = false;
    for (;;) {
        if (bytes.size == capacity) {
            std::unique_ptr<unsigned char[]> bigger(new unsigned char[capacity * 2]);
            std::memcpy(bigger.get(), bytes.data.get(), bytes.size);
            bytes.data = std::move(bigger);
            capacity *= 2;
        }
        ssize_t n = read(fd, bytes.data.get() + bytes.size, capacity - bytes.size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) failed = true;
        if (n <= 0) break;
        bytes.size += static_cast<size_t>(n);
    }
    close(fd);
    return failed ? FileReadResult::readError : FileReadResult::ok;
}

std::vector<std::string> regularFilesIn(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return names;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        struct stat info;
        if (stat((folder + "/" + name).c_str(), &info) == 0 && S_ISREG(info.st_mode))
            names.push_back(name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace platform
