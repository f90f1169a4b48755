/*
 * Saves and loads the player's state and the script's globals as one byte file, with the world's
 * changes kept in a companion written and read through SavedWorld. save builds the bytes with
 * writePlayer and writeGlobals, writes the companion stamped with those bytes, then writes the
 * file itself. load reads the file and checks all of it with parse into a SavedGameContents; only
 * then does it apply the contents and ask SavedWorld for the companion. The camera is reached
 * through the 3D scene held by GLManager.
 */
#include "engine/SavedGame.h"

#include "Animated3DModel.h"
#include "ByteReader.h"
#include "ByteWriter.h"
#include "Camera.h"
#include "GLManager.h"
#include "Scene3D.h"
#include "engine/SavedWorld.h"
#include "player/Player.h"
#include "script/GameFileAccess.h"

#include <cmath>
#include <iostream>
#include <vector>

namespace {

Camera& playerCamera() { return *GLManager::scene3D->camera; }

// NaN and the infinities fail isfinite, so only finite values no farther than 1e9 from zero pass.
bool withinLimit(float v) { return std::isfinite(v) && std::fabs(v) <= SavedGame::VALUE_LIMIT; }

}  // namespace

void SavedGame::save(const std::string& name, const Player& player,
                     const GlobalVariables& globals, IndexedWorld* world) {
    std::cout << "Saving game into file " << name << std::endl;
    ByteWriter out;
    writePlayer(out, player);
    writeGlobals(out, globals);
    // The companion first: it names these bytes, so a save cut short
    // between the two files is found when the pair is loaded.
    if (world != nullptr) SavedWorld::save(name, out.data(), out.size(), *world);
    const std::string problem = GameFileAccess::write(name, out.data(), out.size());
    if (!problem.empty())
        std::cout << "Could not save the game into file " << name << " (" << problem
                  << "); the previous save is kept" << std::endl;
}

void SavedGame::load(const std::string& name, Player& player, GlobalVariables& globals,
                     IndexedWorld* world) {
    std::vector<unsigned char> bytes;
    std::string problem;
    const GameFileAccess::ReadResult read = GameFileAccess::read(name, bytes, problem);
    // A missing file is not an error: the game goes on unchanged and no line is printed.
    if (read == GameFileAccess::READ_MISSING) return;
    if (read != GameFileAccess::READ_OK) {
        std::cout << "Saved game " << name << " not loaded: " << problem << std::endl;
        return;
    }
    std::cout << "Loading game from file " << name << std::endl;
    SavedGameContents contents;
    // Nothing has changed yet, so a damaged file returns here with the player, globals and world
    // untouched.
    problem = parse(bytes.data(), bytes.size(), contents);
    if (!problem.empty()) {
        std::cout << "Saved game " << name << " is damaged and was not loaded: " << problem
                  << std::endl;
        return;
    }
    apply(contents, player, globals);
    // The companion is checked against these same bytes, so it is applied only with the file it
    // was written alongside.
    if (world != nullptr) SavedWorld::load(name, bytes.data(), bytes.size(), *world);
}

void SavedGame::writePlayer(ByteWriter& out, const Player& player) {
    // The block is 24 bytes, five floats and one int32, in the order parse reads them back.
    out.reserve(PLAYER_BLOCK_BYTES);
    out.writeFloat(player.model->position.x());
    out.writeFloat(player.model->position.y());
    out.writeFloat(player.model->position.z());
    out.writeFloat(playerCamera().angleY);
    out.writeFloat(playerCamera().angleX);
    out.writeInt32(player.mvtType);
}

void SavedGame::writeGlobals(ByteWriter& out, const GlobalVariables& globals) {
    out.writeInt32(static_cast<int32_t>(globals.size()));
    for (const auto& entry : globals) {
        // Each record is 4 bytes of length, the name bytes, then 4 bytes of value.
        out.reserve(8 + entry.first.size());
        out.writeInt32(static_cast<int32_t>(entry.first.size()));
        out.writeBytes(entry.first.data(), entry.first.size());
        out.writeInt32(entry.second);
    }
}

std::string SavedGame::parse(const unsigned char* data, size_t size, SavedGameContents& out) {
    out = SavedGameContents();
    ByteReader in(data, size);
    // The whole 24-byte block is checked at once, so the five float reads and the int32 read after
    // them need no check of their own.
    if (in.bytesLeft() < size_t(PLAYER_BLOCK_BYTES))
        return "the player's block is cut short: " + std::to_string(PLAYER_BLOCK_BYTES) +
               " bytes needed, " + std::to_string(in.bytesLeft()) + " there" + in.placeOf(0);
    float* const fields[] = {&out.x, &out.y, &out.z, &out.yaw, &out.pitch};
    const char* const names[] = {"position x", "position y", "position z", "camera yaw",
                                 "camera pitch"};
    for (int i = 0; i < 5; ++i) {
        const size_t offset = in.position();
        in.readFloat(*fields[i]);
        if (!withinLimit(*fields[i]))
            return std::string("the ") + names[i] + " is not a finite number within 1e9" +
                   in.placeOf(offset);
    }
    const size_t typeOffset = in.position();
    in.readInt32(out.movementType);
    if (out.movementType < MVT_TYPE_WALK || out.movementType > MVT_TYPE_NONE)
        return "movement type " + std::to_string(out.movementType) + " is not 0 to 3" +
               in.placeOf(typeOffset);

    // A file that ends with the player's block has no global variables.
    if (in.bytesLeft() == 0) return std::string();
    const size_t countOffset = in.position();
    int32_t count = 0;
    // The count is read with a check, since the block may stop anywhere. With 20 bytes left, at
    // most 2 records of 8 bytes fit, so a count of 3 is refused.
    if (!in.readInt32(count)) return "the count of global variables is cut short" + in.placeOf(countOffset);
    // Each record takes at least 8 bytes (length and value).
    if (count < 0 || static_cast<uint64_t>(count) > in.bytesLeft() / 8)
        return "the count of global variables " + std::to_string(count) +
               " does not fit in the bytes left" + in.placeOf(countOffset);
    for (int32_t i = 0; i < count; ++i) {
        const size_t recordOffset = in.position();
        int32_t length = 0;
        in.readInt32(length);
        // The name and its 4-byte value must both fit: a length of 10 with 12 bytes left is
        // refused, because 14 are needed.
        if (length < 0 || static_cast<uint64_t>(length) + 4 > in.bytesLeft())
            return "the name length " + std::to_string(length) + " of global variable " +
                   std::to_string(i + 1) + " does not fit in the bytes left" + in.placeOf(recordOffset);
        std::string name(static_cast<size_t>(length), '\0');
        in.readBytes(&name[0], name.size());
        int32_t value = 0;
        in.readInt32(value);
        out.globals[name] = value;
    }
    // Trailing bytes make the file damaged, so only files of the exact size load.
    if (in.bytesLeft() != 0)
        return std::to_string(in.bytesLeft()) + " bytes follow the last global variable" +
               in.placeOf(in.position());
    return std::string();
}

void SavedGame::apply(const SavedGameContents& contents, Player& player,
                      GlobalVariables& globals) {
    player.model->position = Vector3f(contents.x, contents.y, contents.z);
    // The angles go through the camera's setters, not straight into the angleY and angleX that
    // writePlayer read.
    playerCamera().setAngleY(contents.yaw);
    playerCamera().setAngleX(contents.pitch);
    player.mvtType = contents.movementType;
    // A fall in progress when the game was loaded must not carry on from
    // the restored position.
    player.verticalSpeed = 0.f;
    // The whole store is replaced, so globals absent from the file are gone after loading.
    globals = contents.globals;
}
