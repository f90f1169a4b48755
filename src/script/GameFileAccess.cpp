/*
 * Decides which files a game script may write, read or load, and which path a replay may be
 * recorded to; each check returns an empty text when the file is allowed and a reason otherwise.
 * nameProblem is the base for a script's own files. fileProblem adds the file's kind on disk for
 * write, while read leaves the kind to the platform reader. Load paths go through loadPathProblem
 * and then readProblem, which resolves links against the working folder and the shared asset
 * folder. The recording file and the shared asset folder are file-wide state that the setters must
 * fill before the checks that use them run.
 */
#include "script/GameFileAccess.h"

#include "platform/Platform.h"

#include <algorithm>
#include <cctype>
#include <sys/stat.h>

namespace {

// The game's own files by name.
const char* const kOwnFiles[] = {"world.dat", "world.lua", "config.xml", "extensions.txt"};

// Extensions of what the engine loads (scripts, settings, pictures,
// models, sounds, replays) and of its safe replacement's temporaries.
const char* const kLoadedExtensions[] = {".lua", ".luac", ".xml", ".png", ".jpg", ".jpeg",
                                         ".tga", ".obj", ".mtl", ".wav", ".replay", ".tmp"};

// Longer names are refused: the file systems' usual limit.
const size_t kMaxNameBytes = 255;

// Absolute path of the replay being recorded; while it is empty, nameProblem skips the replay
// check.
std::string recordingFile;
// Folder whose resolved path readProblem accepts besides the working folder.
std::string sharedAssetFolder;

std::string lowered(std::string text) {
    // Each byte goes through unsigned char, so bytes above 127 never reach tolower as negative
    // values; only ASCII letters change, so "World.DAT" becomes "world.dat".
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// True when path (resolved) is folder (resolved) or lies under it.
bool isInside(const std::string& path, const std::string& folder) {
    // Only a path strictly below folder counts. "/g/a" is inside "/g", while "/g" itself is not,
    // and neither is "/ga", because the next byte must be a slash. An empty folder accepts nothing
    // and the root accepts everything.
    if (folder.empty()) return false;
    if (folder == "/") return true;
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
           path[folder.size()] == '/';
}

bool sameFile(const std::string& a, const std::string& b) {
    struct stat sa, sb;
    // stat follows links, so two names reaching the same device and inode (a hard link, another
    // spelling) count as one file; a name that does not exist never matches.
    return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

}  // namespace

bool GameFileAccess::isGameOwnFile(const std::string& name) {
    // Matching ignores case: "A.PNG" is refused by its extension, while "a.sav" and "a.sav.world"
    // pass.
    const std::string low = lowered(name);
    for (const char* own : kOwnFiles)
        if (low == own) return true;
    for (const char* extension : kLoadedExtensions)
        if (endsWith(low, extension)) return true;
    return false;
}

std::string GameFileAccess::nameProblem(const std::string& name) {
    // The checks run in this order and the first that hits gives the reason; bytes above 127 pass.
    if (name.empty()) return "the file name is empty";
    if (name.size() > kMaxNameBytes) return "the file name is longer than 255 bytes";
    if (name[0] == '/') return "it is an absolute path; give a plain file name";
    for (unsigned char c : name) {
        if (c == '/' || c == '\\') return "it has a folder part; give a plain file name";
        if (c < 32 || c == 127) return "the file name holds a control character";
    }
    if (name == "." || name == "..") return "it is not a file name";
    if (isGameOwnFile(name))
        return "it is one of the game's own files or has an extension the engine loads";
    // Both the absolute spelling and the file's identity are compared, so any other name for the
    // replay is refused too.
    if (!recordingFile.empty() &&
        (platform::absolutePath(name) == recordingFile || sameFile(name, recordingFile)))
        return "it is the replay being recorded";
    return std::string();
}

std::string GameFileAccess::fileProblem(const std::string& name) {
    const std::string problem = nameProblem(name);
    if (!problem.empty()) return problem;
    // A missing file and a regular file both fall to default and pass.
    switch (platform::pathKind(name)) {
        case platform::PathKind::symbolicLink: return "it is a symbolic link";
        case platform::PathKind::other: return "it is not a regular file";
        default: return std::string();
    }
}

std::string GameFileAccess::write(const std::string& name, const void* bytes, size_t size) {
    const std::string problem = fileProblem(name);
    if (!problem.empty()) return problem;
    // On failure the text names the step: "checking" gives the platform's reason alone, "creating"
    // names the temporary file, and any other step names the file, as "<step> <name>: <reason>".
    const platform::FileReplaceResult r = platform::replaceFile(name, bytes, size, false);
    if (r.ok) return std::string();
    if (r.step == "checking") return r.reason;
    return r.step + " " + (r.step == "creating" ? r.temporary : name) + ": " + r.reason;
}

GameFileAccess::ReadResult GameFileAccess::read(const std::string& name,
                                                std::vector<unsigned char>& bytes,
                                                std::string& problem) {
    // Emptied first so no earlier content survives any outcome; only the name is checked here, and
    // the file's kind is left to readWholeFile.
    bytes.clear();
    problem = nameProblem(name);
    if (!problem.empty()) return READ_REFUSED;
    switch (platform::readWholeFile(name, bytes, false)) {
        case platform::FileReadResult::ok: return READ_OK;
        case platform::FileReadResult::cannotOpen:
            // A missing file is not refused: READ_MISSING leaves problem empty.
            if (platform::pathKind(name) == platform::PathKind::missing) return READ_MISSING;
            problem = "it cannot be opened";
            return READ_FAILED;
        case platform::FileReadResult::symbolicLink: problem = "it is a symbolic link"; break;
        case platform::FileReadResult::notRegularFile: problem = "it is not a regular file"; break;
        case platform::FileReadResult::readError:
            problem = "it could not be read to its end";
            return READ_FAILED;
    }
    // Reached only from the link and non-regular cases, whose bytes are dropped.
    bytes.clear();
    return READ_REFUSED;
}

void GameFileAccess::setRecordingFile(const std::string& absolutePath) {
    recordingFile = absolutePath;
}

std::string GameFileAccess::loadPathProblem(const std::string& path) {
    // An empty path passes; a leading '~' is refused like a leading slash or backslash.
    if (path.empty()) return std::string();
    if (path[0] == '/' || path[0] == '\\' || path[0] == '~')
        return "'" + path + "' is an absolute path; files are read from the game folder";
    // Walk the parts: ".." may go back down a folder it entered, never
    // above the start.
    int depth = 0;
    size_t start = 0;
    // Traced: "a/../b" gives depths 1, 0, 1 and passes, while "a/../../b" falls to -1 at the
    // second ".." and is refused. Both slash kinds split parts, empty and "." parts count nothing,
    // and <= lets the part after the last separator be looked at.
    while (start <= path.size()) {
        size_t end = path.find_first_of("/\\", start);
        if (end == std::string::npos) end = path.size();
        const std::string part = path.substr(start, end - start);
        if (part == "..") {
            if (--depth < 0) return "'" + path + "' leaves the game folder";
        } else if (!part.empty() && part != ".") {
            ++depth;
        }
        start = end + 1;
    }
    return std::string();
}

std::string GameFileAccess::readProblem(const std::string& path) {
    const std::string problem = loadPathProblem(path);
    if (!problem.empty()) return problem;
    // A missing file passes; only an existing one is checked further.
    if (platform::pathKind(path) == platform::PathKind::missing) return std::string();
    if (platform::isNonRegularFile(path)) return "'" + path + "' is not a regular file";
    const std::string resolved = platform::resolvedPath(path);
    // A dangling link resolves to nothing: its loader reports it missing.
    if (resolved.empty()) return std::string();
    // Both folders are resolved like the path, so a link into either passes, while one leading
    // elsewhere is refused with its target named.
    if (isInside(resolved, platform::resolvedPath(".")) ||
        isInside(resolved, platform::resolvedPath(sharedAssetFolder)))
        return std::string();
    return "'" + path + "' leads out of the game folder (through a symbolic link to " + resolved +
           ")";
}

void GameFileAccess::setSharedAssetFolder(const std::string& folder) { sharedAssetFolder = folder; }

std::string GameFileAccess::recordTargetProblem(const std::string& path) {
    switch (platform::pathKind(path)) {
    case platform::PathKind::missing: return std::string();
    case platform::PathKind::symbolicLink: return "it is a symbolic link";
    case platform::PathKind::other: return "it is not a regular file";
    case platform::PathKind::regularFile: break;
    }
    // Only the part after the last slash is matched against the game's own names.
    const size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Checked before isGameOwnFile because ".replay" is among the engine-loaded extensions;
    // without it an earlier replay could never be replaced.
    if (endsWith(lowered(name), ".replay")) return std::string();
    if (isGameOwnFile(name))
        return "it is one of a game's own files (or has an extension the engine loads)";
    return std::string();
}
