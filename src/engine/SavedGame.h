// Saved games: one file holding the player's 24-byte block (position, camera
// yaw and pitch, movement type) followed by the script's global variables,
// all little-endian (ByteWriter / ByteReader). The file is a script's own
// file of the game folder (GameFileAccess): saving goes through the safe
// replacement without following a link, so a failed save keeps the
// previous one. Loading checks the whole file before anything changes:
// a damaged file is refused with one console line naming it and the byte,
// and the game goes on as it was. The world's changes are kept beside it
// (SavedWorld). Relies on the player and the camera of the 3D scene.
#pragma once

#include "script/ScriptGlobals.h"

#include <cstddef>
#include <cstdint>
#include <string>

class ByteWriter;
class IndexedWorld;
class Player;

// What a saved-game file holds.
struct SavedGameContents {
    float x = 0, y = 0, z = 0;
    float yaw = 0, pitch = 0;
    int32_t movementType = 0;
    GlobalVariables globals;
};

class SavedGame {
public:
    // Size of the player's block.
    static constexpr int PLAYER_BLOCK_BYTES = 24;
    // The farthest a position or an angle may be from zero.
    static constexpr double VALUE_LIMIT = 1e9;

    // Writes the game into file name, with its console lines; with a world,
    // its changes go first into the companion file (SavedWorld).
    static void save(const std::string& name, const Player& player, const GlobalVariables& globals,
                     IndexedWorld* world = nullptr);
    // Reads file name into the player and the globals; a file that does not
    // exist is dropped silently, a refused or damaged one with one line.
    // With a world, its companion then brings back the world's changes.
    static void load(const std::string& name, Player& player, GlobalVariables& globals,
                     IndexedWorld* world = nullptr);

    static void writePlayer(ByteWriter& out, const Player& player);
    // Count N (int32) then N records of name length (int32), name bytes and
    // value (int32), in name order.
    static void writeGlobals(ByteWriter& out, const GlobalVariables& globals);

    // Reads a whole saved game. The player's block must be all there, its
    // position and angles finite and within VALUE_LIMIT, its movement type
    // 0 to 3. The globals' block may be missing altogether (an empty
    // store); when there, every count and length is checked against the
    // bytes left and nothing may follow the last record. Returns an empty
    // text, or what is wrong with "(at byte N of M)".
    static std::string parse(const unsigned char* data, size_t size, SavedGameContents& out);
    // Puts the contents in place: the player, the camera, the globals; a
    // fall in progress stops.
    static void apply(const SavedGameContents& contents, Player& player, GlobalVariables& globals);
};
