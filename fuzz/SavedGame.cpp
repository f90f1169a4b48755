// Fuzz target: the saved-game reader on any bytes. A file it accepts must
// hold a movement type of 0 to 3 and finite positions and angles within
// 1e9, and must come back the same through a write and a second read.
#include "ByteWriter.h"
#include "FuzzInput.h"
#include "engine/SavedGame.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzinput::run([&] {
        SavedGameContents first;
        if (!SavedGame::parse(data, size, first).empty()) return;
        if (first.movementType < 0 || first.movementType > 3)
            fuzzinput::broken("a movement type outside 0 to 3 was accepted");
        for (float v : {first.x, first.y, first.z, first.yaw, first.pitch})
            if (!std::isfinite(v) || std::fabs(v) > 1e9)
                fuzzinput::broken("a position or angle beyond 1e9 was accepted");

        ByteWriter out;
        out.writeFloat(first.x);
        out.writeFloat(first.y);
        out.writeFloat(first.z);
        out.writeFloat(first.yaw);
        out.writeFloat(first.pitch);
        out.writeInt32(first.movementType);
        SavedGame::writeGlobals(out, first.globals);
        SavedGameContents second;
        if (!SavedGame::parse(out.data(), out.size(), second).empty())
            fuzzinput::broken("a saved game written again was refused");
        if (second.globals != first.globals || second.movementType != first.movementType)
            fuzzinput::broken("a saved game changed through a save");
    });
    return 0;
}
