#include "world/WorldFileWriter.h"

#include "FailCheck.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

void WorldFileWriter::writeBytes(const void* p, size_t n) {
    const unsigned char* b = static_cast<const unsigned char*>(p);
    data.insert(data.end(), b, b + n);
}

namespace {

std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

[[noreturn]] void saveFailed(const std::string& target, const std::string& tmp, FILE* fd,
                             const char* step, int err) {
    if (fd != nullptr) std::fclose(fd);
    if (!tmp.empty()) unlink(tmp.c_str());
    CK_FAIL_MSG("could not save world file '" + target + "' (" + step + ": " +
                std::strerror(err) + "); the previous file is left as it was");
}

}  // namespace

void WorldFileWriter::commit(const std::string& parFilename) {
    // The temporary file lives next to the target so that the final rename
    // stays on one file system and replaces the old file in one step.
    std::string tmp = parFilename + ".saving-XXXXXX";
    int tmpFd = mkstemp(&tmp[0]);
    FILE* fd = tmpFd >= 0 ? fdopen(tmpFd, "w+b") : nullptr;
    if (fd == nullptr && tmpFd >= 0) {
        close(tmpFd);
        unlink(tmp.c_str());
    }
    CK_CHECK_MSG(fd != NULL, "could not create a file next to world file '" + parFilename +
                                 "': " + std::strerror(errno));
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fileno(fd), 0666 & ~mask);

    if (!data.empty() && std::fwrite(data.data(), 1, data.size(), fd) != data.size())
        saveFailed(parFilename, tmp, fd, "writing", errno);
    if (std::fflush(fd) != 0) saveFailed(parFilename, tmp, fd, "writing", errno);
    if (fsync(fileno(fd)) != 0) saveFailed(parFilename, tmp, fd, "flushing to disk", errno);
    int closed = std::fclose(fd);
    if (closed != 0) saveFailed(parFilename, tmp, nullptr, "closing", errno);
    if (std::rename(tmp.c_str(), parFilename.c_str()) != 0)
        saveFailed(parFilename, tmp, nullptr, "replacing the old file", errno);
    // Make the rename itself durable.
    int dirFd = open(folderOf(parFilename).c_str(), O_RDONLY | O_DIRECTORY);
    if (dirFd >= 0) {
        fsync(dirFd);
        close(dirFd);
    }
}
