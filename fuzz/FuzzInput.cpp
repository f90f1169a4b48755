/*
 * Keeps one scratch folder per process, made on first use under /dev/shm when it is writable and
 * under /tmp otherwise, for fuzz inputs handed to loaders as files. The folder is tied to the pid
 * that made it, so a forked child gets its own. The folder is removed at exit. A failure to create
 * it or write into it aborts.
 */
#include "FuzzInput.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fuzzinput {

namespace {

std::string folder;
pid_t folderOwner = 0;

void removeFolder() {
    // Only the process that made the folder removes it: a forked child
    // ending must not take its parent's files away.
    if (folder.empty() || getpid() != folderOwner) return;
    std::string command = "rm -rf '" + folder + "'";
    if (std::system(command.c_str()) != 0) std::fprintf(stderr, "could not remove %s\n", folder.c_str());
}

}  // namespace

const std::string& scratchFolder() {
    // A forked child inherits folder but not ownership, so it builds a fresh one instead of
    // writing into its parent's.
    if (!folder.empty() && folderOwner == getpid()) return folder;
    std::string base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string pattern = base + "/blockscape-fuzz-XXXXXX";
    if (mkdtemp(&pattern[0]) == nullptr) {
        std::perror("mkdtemp");
        std::abort();
    }
    bool first = folder.empty();
    folder = pattern;
    folderOwner = getpid();
    // Only the first creation registers removeFolder; a child inherits that handler, which then
    // removes the child's own folder.
    if (first) std::atexit(removeFolder);
    return folder;
}

std::string writeFile(const std::string& name, const void* data, size_t size) {
    std::string path = scratchFolder() + "/" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr || (size > 0 && std::fwrite(data, 1, size, f) != size) || std::fclose(f) != 0) {
        std::perror(path.c_str());
        std::abort();
    }
    return path;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

File open(const std::string& path, const char* mode) {
    return File(std::fopen(path.c_str(), mode), [](FILE* f) { return f ? std::fclose(f) : 0; });
}

void broken(const char* what) {
    std::fprintf(stderr, "fuzz target: %s\n", what);
    std::fflush(stderr);
    std::abort();
}

}  // namespace fuzzinput
