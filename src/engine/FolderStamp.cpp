/*
 * Stamps the files of a game folder and compares two sets of stamps. stampGameFolder stamps three
 * fixed names first, then each *.sav and *.sav.world file that platform::regularFilesIn lists.
 * stampFile reads each whole file into memory for its size and hash. stampDifferences matches
 * stamps by name, treats a name missing from a set like an absent file, and gives one console line
 * per differing file.
 */
#include "engine/FolderStamp.h"

#include "platform/Platform.h"

namespace {

FileStamp stampFile(const std::string& folder, const std::string& name) {
    FileStamp s;
    s.name = name;
    platform::FileBytes bytes;
    // A file that cannot be read is stamped like a missing one: present stays false.
    if (platform::readWholeFile(folder + "/" + name, bytes) != platform::FileReadResult::ok)
        return s;
    s.present = true;
    s.size = bytes.size;
    s.hash = fnv1a64(bytes.data.get(), bytes.size);
    return s;
}

bool nameEndsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

const FileStamp* find(const std::vector<FileStamp>& stamps, const std::string& name) {
    for (const FileStamp& s : stamps)
        if (s.name == name) return &s;
    return nullptr;
}

std::string describe(const FileStamp* s) {
    if (s == nullptr || !s->present) return "absent";
    return std::to_string(s->size) + " bytes";
}

}  // namespace

// The 64-bit FNV-1a offset basis and prime: each byte is XORed in, then the hash is multiplied. An
// empty input returns the offset basis unchanged.
uint64_t fnv1a64(const unsigned char* data, size_t size) {
    uint64_t h = 14695981039346656037ull;
    for (size_t i = 0; i < size; ++i) {
        h ^= data[i];
        h *= 1099511628211ull;
    }
    return h;
}

std::vector<FileStamp> stampGameFolder(const std::string& folder) {
    std::vector<FileStamp> stamps;
    for (const char* name : {"world.dat", "world.lua", "config.xml"})
        stamps.push_back(stampFile(folder, name));
    for (const std::string& name : platform::regularFilesIn(folder))
        if (nameEndsWith(name, ".sav") || nameEndsWith(name, ".sav.world"))
            stamps.push_back(stampFile(folder, name));
    return stamps;
}

std::vector<std::string> stampDifferences(const std::vector<FileStamp>& recorded,
                                          const std::vector<FileStamp>& current) {
    std::vector<std::string> lines;
    auto compare = [&](const std::string& name) {
        const FileStamp* was = find(recorded, name);
        const FileStamp* now = find(current, name);
        const bool wasThere = was != nullptr && was->present;
        const bool isThere = now != nullptr && now->present;
        // A file absent from both runs, for whatever reason, is no difference.
        if (!wasThere && !isThere) return;
        // Equality is FileStamp's own ==, applied only when both are present.
        if (wasThere && isThere && *was == *now) return;
        lines.push_back("Replay: " + name + " differs from the recorded run's (" + describe(now) +
                        " now, " + describe(was) + " then); playing anyway");
    };
    // Recorded names come first, then only the names the current set adds, so a name in both sets
    // is not compared a second time from the current side.
    for (const FileStamp& s : recorded) compare(s.name);
    for (const FileStamp& s : current)
        if (find(recorded, s.name) == nullptr) compare(s.name);
    return lines;
}
