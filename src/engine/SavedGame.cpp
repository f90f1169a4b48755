#include "engine/SavedGame.h"

#include "Animated3DModel.h"
#include "ByteReader.h"
#include "ByteWriter.h"
#include "Camera.h"
#include "GLManager.h"
#include "Scene3D.h"
#include "platform/Platform.h"
#include "player/Player.h"

#include <iostream>
#include <vector>

namespace {

Camera& camera() { return *GLManager::scene3D->camera; }

}  // namespace

void SavedGame::save(const std::string& name, const Player& player,
                     const GlobalVariables& globals) {
    std::cout << "Saving game into file " << name << std::endl;
    ByteWriter out;
    writePlayer(out, player);
    writeGlobals(out, globals);
    const platform::FileReplaceResult saved = platform::replaceFile(name, out.data(), out.size());
    if (saved.ok) return;
    if (saved.step == "creating")
        std::cout << "Could not save the game: cannot create file " << saved.temporary
                  << std::endl;
    else
        std::cout << "Could not save the game into file " << name
                  << " (the previous save is kept)" << std::endl;
}

void SavedGame::load(const std::string& name, Player& player, GlobalVariables& globals) {
    std::vector<unsigned char> bytes;
    if (platform::readWholeFile(name, bytes) == platform::FileReadResult::cannotOpen) return;
    std::cout << "Loading game from file " << name << std::endl;
    // Whatever could be read is used: a folder or a read error gives a short
    // file, which loads as far as it goes.
    ByteReader in(bytes.data(), bytes.size());
    readPlayer(in, player);
    readGlobals(in, globals);
}

void SavedGame::writePlayer(ByteWriter& out, const Player& player) {
    out.reserve(PLAYER_BLOCK_BYTES);
    out.writeFloat(player.model->position.x());
    out.writeFloat(player.model->position.y());
    out.writeFloat(player.model->position.z());
    out.writeFloat(camera().angleY);
    out.writeFloat(camera().angleX);
    out.writeInt32(player.mvtType);
}

bool SavedGame::readPlayer(ByteReader& in, Player& player) {
    unsigned char block[PLAYER_BLOCK_BYTES];
    if (!in.readBytes(block, sizeof block)) return false;
    ByteReader fields(block, sizeof block);
    float x = 0, y = 0, z = 0, yaw = 0, pitch = 0;
    int32_t type = 0;
    fields.readFloat(x);
    fields.readFloat(y);
    fields.readFloat(z);
    fields.readFloat(yaw);
    fields.readFloat(pitch);
    fields.readInt32(type);
    // A damaged block would stop the game at the next update.
    if (type < MVT_TYPE_WALK || type > MVT_TYPE_NONE) return false;
    player.model->position = Vector3f(x, y, z);
    camera().setAngleY(yaw);
    camera().setAngleX(pitch);
    player.mvtType = type;
    // A fall in progress when the game was loaded must not carry on from
    // the restored position.
    player.verticalSpeed = 0.f;
    return true;
}

void SavedGame::writeGlobals(ByteWriter& out, const GlobalVariables& globals) {
    out.writeInt32(static_cast<int32_t>(globals.size()));
    for (const auto& entry : globals) {
        out.reserve(8 + entry.first.size());
        out.writeInt32(static_cast<int32_t>(entry.first.size()));
        out.writeBytes(entry.first.data(), entry.first.size());
        out.writeInt32(entry.second);
    }
}

void SavedGame::readGlobals(ByteReader& in, GlobalVariables& globals) {
    globals.clear();
    int32_t count = 0;
    if (!in.readInt32(count)) count = 0;
    for (int32_t i = 0; i < count; ++i) {
        int32_t length = 0;
        bool complete = in.readInt32(length);
        if (length < 0 || static_cast<size_t>(length) > in.bytesLeft()) break;
        std::string name(static_cast<size_t>(length), '\0');
        in.readBytes(&name[0], name.size());
        int32_t value = -1;
        if (!in.readInt32(value)) {
            value = -1;
            complete = false;
        }
        globals[name] = value;
        if (!complete) {
            // The file has ended: every record still announced would read
            // as an empty name with the value -1.
            if (i + 1 < count) globals[std::string()] = -1;
            break;
        }
    }
}
