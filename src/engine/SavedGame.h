// Saved games: one file holding the player's 24-byte block (position, camera
// yaw and pitch, movement type) followed by the script's global variables,
// all little-endian (ByteWriter / ByteReader). Saving goes through the
// platform's safe file replacement, so a failed save keeps the previous one;
// loading reads the whole file, and a missing, short or damaged file never
// stops the game. Relies on the player and the camera of the 3D scene.
#pragma once

#include "script/ScriptGlobals.h"

#include <string>

class ByteReader;
class ByteWriter;
class Player;

class SavedGame {
public:
    // Size of the player's block.
    static constexpr int PLAYER_BLOCK_BYTES = 24;

    // Writes the game into file name, with its console lines.
    static void save(const std::string& name, const Player& player, const GlobalVariables& globals);
    // Reads file name into the player and the globals; a file that cannot
    // be opened is dropped silently.
    static void load(const std::string& name, Player& player, GlobalVariables& globals);

    static void writePlayer(ByteWriter& out, const Player& player);
    // Restores the block and stops a fall in progress. Returns false and
    // changes nothing when fewer than 24 bytes are left (they are used up)
    // or the movement type is outside 0..3 (the 24 bytes are used up all
    // the same).
    static bool readPlayer(ByteReader& in, Player& player);

    // Count N (int32) then N records of name length (int32), name bytes and
    // value (int32), in name order.
    static void writeGlobals(ByteWriter& out, const GlobalVariables& globals);
    // Empties the globals, then reads the block. A block cut short yields no
    // entries (count missing), empty names or the value -1; a name length
    // that is negative or longer than the bytes left ends the block.
    static void readGlobals(ByteReader& in, GlobalVariables& globals);
};
