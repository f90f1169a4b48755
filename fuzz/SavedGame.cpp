// Fuzz target: the saved-game reader on any bytes: the player's block is
// passed over as loading does when no player is there to take it, then the
// script's global variables are read. Globals that were read must come back
// the same through a write and a second read.
#include "ByteReader.h"
#include "ByteWriter.h"
#include "FuzzInput.h"
#include "engine/SavedGame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzinput::run([&] {
        ByteReader in(data, size);
        in.skip(SavedGame::PLAYER_BLOCK_BYTES);
        GlobalVariables first;
        SavedGame::readGlobals(in, first);

        ByteWriter out;
        SavedGame::writeGlobals(out, first);
        ByteReader again(out.data(), out.size());
        GlobalVariables second;
        SavedGame::readGlobals(again, second);
        if (second != first) fuzzinput::broken("global variables changed through a save");
    });
    return 0;
}
