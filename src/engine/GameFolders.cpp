/*
 * Works out where the shipped demo and new-game template sit beside the program, builds a new game
 * by copying, and chooses and enters the folder a game runs in. A folder counts as a game only
 * when it holds a regular file world.lua. Copies keep files already at the target, so the order of
 * the copies decides which version of a file wins. Each public call that can fail returns an empty
 * text on success and a message to print otherwise.
 */
#include "engine/GameFolders.h"

#include "platform/Platform.h"

#include <cctype>
#include <iostream>

namespace {

// The part of path before its last slash: "a/b/c" gives "a/b", "c" gives ".", and "/c" gives "/".
std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool holdsScript(const std::string& folder) {
    return platform::isRegularFile(folder + "/world.lua");
}

// The files of a game that are its own rather than engine assets.
const char* const kGameOwnFiles[] = {"world.lua", "world.dat", "config.xml"};

}  // namespace

// For "/opt/bin/game" the installed layout is looked for at "/opt/bin/../share/blockscape/demo";
// only the demo folder is checked, and the template path is taken from the same layout without a
// check.
ShippedFolders shippedFoldersNear(const std::string& executable) {
    const std::string dir = folderOf(executable);
    ShippedFolders shipped;
    const std::string share = dir + "/../share/blockscape";
    if (platform::isDirectory(share + "/demo")) {
        shipped.demo = share + "/demo";
        shipped.newGame = share + "/template";
        shipped.installed = true;
    } else {
        shipped.demo = dir + "/game";
        shipped.newGame = dir + "/template";
    }
    return shipped;
}

// A relative XDG_DATA_HOME is passed over in favour of HOME; an empty result tells enterGameFolder
// there is no user copy.
std::string userDemoFolder(const char* xdgDataHome, const char* home) {
    if (xdgDataHome && xdgDataHome[0] == '/') return std::string(xdgDataHome) + "/blockscape/demo";
    if (home && home[0]) return std::string(home) + "/.local/share/blockscape/demo";
    return std::string();
}

// Every refusal comes before any copy, so a refused folder is left as it was.
std::string makeNewGame(const std::string& folder, const ShippedFolders& shipped) {
    if (holdsScript(folder))
        return "The folder " + folder + " already holds a game (world.lua); choose a new folder.";
    // Copying keeps files already there: a world or settings left in the
    // folder would be kept in place of the template's.
    for (const char* name : kGameOwnFiles)
        if (platform::pathKind(folder + "/" + name) != platform::PathKind::missing)
            return "The folder " + folder + " already holds " + name +
                   "; choose a new folder, or remove it first.";
    for (const char* name : kGameOwnFiles)
        if (!platform::isRegularFile(shipped.newGame + "/" + name))
            return "The new game template is missing: " + shipped.newGame + "/" + name;
    std::string failed;
    // The template's own files first: copying keeps files already there,
    // so the demo's script, world and settings stay out.
    if (!platform::copyFolderContents(shipped.newGame, folder, failed) ||
        !platform::copyFolderContents(shipped.demo, folder, failed))
        return "Could not make the new game in " + folder + ": " + failed + " could not be copied.";
    return std::string();
}

// An empty path is quoted as ''; a quote inside becomes '\'', so "it's" gives 'it'\''s'.
std::string shellQuoted(const std::string& path) {
    bool plain = !path.empty();
    for (unsigned char c : path)
        if (!(std::isalnum(c) || c == '/' || c == '.' || c == '_' || c == '-' || c == '+' ||
              c == ',' || c == ':' || c == '@' || c == '%'))
            plain = false;
    if (plain) return path;
    std::string quoted = "'";
    for (char c : path) {
        if (c == '\'') quoted += "'\\''";
        else quoted += c;
    }
    return quoted + "'";
}

std::string enterGameFolder(const std::string& requested, const ShippedFolders& shipped,
                            const std::string& userDemo) {
    std::string folder = requested.empty() ? std::string(".") : requested;
    // The demo copy is used only when nothing was asked for, the current folder holds no game, the
    // program is installed and a user folder is known; an existing copy is reused without copying
    // again.
    if (requested.empty() && !holdsScript(folder) && shipped.installed && !userDemo.empty()) {
        if (!holdsScript(userDemo)) {
            std::string failed;
            if (!platform::copyFolderContents(shipped.demo, userDemo, failed))
                return "Could not copy the demo game to " + userDemo + ": " + failed +
                       " could not be copied.";
            std::cout << "Copied the demo game to " << userDemo << std::endl;
        }
        folder = userDemo;
    }
    // Messages name the absolute current folder rather than ".".
    const std::string shown = requested.empty() && folder == "." ? platform::currentDirectory() : folder;
    if (!platform::isDirectory(folder)) return "The game folder " + shown + " does not exist.";
    if (!holdsScript(folder))
        return "The folder " + shown +
               " holds no world.lua, so it is no game folder.\n"
               "Make a new game there with: blockscape --new " + shown;
    if (!platform::changeDirectory(folder)) return "Could not enter the game folder " + shown + ".";
    return std::string();
}
