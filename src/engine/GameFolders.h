// Where a game runs and where the program finds the files it ships with:
// the shipped folders next to the program (the build folder's game/ and
// template/, or an installed share/blockscape/), the user's copy of the
// demo, making a new game from the template, and choosing and entering the
// game folder at start-up.
// Relies on the platform layer's folder calls.
#pragma once

#include <string>

struct ShippedFolders {
    std::string demo;          // the demo game with every engine asset
    std::string newGame;       // config.xml, world.lua and world.dat of a new game
    bool installed = false;    // found under <prefix>/share/blockscape
};

// The shipped folders for the program file executable: <dir>/../share/blockscape/{demo,template}
// when that exists (an installed program), else <dir>/game and <dir>/template.
ShippedFolders shippedFoldersNear(const std::string& executable);

// The user's copy of the demo: $XDG_DATA_HOME/blockscape/demo, else
// $HOME/.local/share/blockscape/demo (empty when neither is set).
std::string userDemoFolder(const char* xdgDataHome, const char* home);

// Makes a runnable game in folder (made when missing): the new game's
// files and the assets of the demo (not its script, world, settings or
// saved games). Returns an empty text, or what went wrong; a folder that
// already holds a world.lua, world.dat or config.xml is refused.
std::string makeNewGame(const std::string& folder, const ShippedFolders& shipped);

// The path as a shell reads it back: itself when it holds only plain
// characters, else in single quotes ("my game" gives 'my game').
std::string shellQuoted(const std::string& path);

// Chooses the game folder and makes it the working folder: the one asked
// for, else the current folder; with neither asking nor a world.lua here,
// an installed program copies the demo to userDemo (first use only) and
// runs it there. Returns an empty text, or the message to print.
std::string enterGameFolder(const std::string& requested, const ShippedFolders& shipped,
                            const std::string& userDemo);
