// A saved game written and read back by the running engine: the player's
// 24-byte block (position, camera yaw and pitch, movement type) followed by
// the script's global variables.
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// At frame 2 the script flies the player to (11, 222, 33) with pitch -20 and yaw 70, sets k to 7
// and saves. At frame 4 it changes all of these and loads the save. At frame 6 it prints what the
// load restored, then quits.
const char* const kSaveAndLoadScript = R"(
local frame = 0
function lua_getNbObjects() return 0 end
function lua_onInitGame() end
function lua_onUninitGame() end
-- The starter world holds custom objects of types 0 and 1.
function lua_load_0() end function lua_manage_0() end
function lua_draw_0() end function lua_unload_0() end
function lua_load_1() end function lua_manage_1() end
function lua_draw_1() end function lua_unload_1() end
function lua_loop()
  frame = frame + 1
  if frame == 2 then
    setPlayerMovementFly()
    setPlayerPosition(11, 222, 33)
    setCameraAngleAndDistance(-20, 70, 30)
    setGlobalVar("k", 7)
    saveGame("game.sav")
  end
  if frame == 4 then
    setPlayerMovementWalk()
    setPlayerPosition(0, 500, 0)
    setCameraAngleAndDistance(5, 5, 30)
    setGlobalVar("k", 9)
    loadGame("game.sav")
  end
  if frame == 6 then
    local x, y, z = getPlayerPosition()
    print(x) print(y) print(z)
    print(getPlayerMovementType())
    local pitch, yaw = getCameraAngleAndDistance()
    print(pitch) print(yaw)
    print(getGlobalVar("k"))
    quitGame()
  end
end
)";

// Builds the 32-bit pattern little-endian, one byte at a time, so the result does not depend on
// the host's byte order. For example, the bytes 00 00 30 41 give 0x41300000, which is 11.0.
float floatAt(const std::string& bytes, size_t offset) {
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits |= uint32_t(uint8_t(bytes[offset + i])) << (8 * i);
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

TEST(SavedGame, PlayerBlockRoundTripThroughTheEngine) {
    testsupport::TempDir dir;
    testsupport::copyGameFolder(dir.path());
    testsupport::writeFile(dir.file("world.lua"), kSaveAndLoadScript);
    testsupport::GameProcess game(dir.path());
    const testsupport::RunResult run = game.wait(120);
    ASSERT_EQ(run.exitStatus, 0) << run.out << run.err;

    const std::string saved = testsupport::readFile(dir.file("game.sav"));
    // The 24-byte player block, a 4-byte count of globals, then the one record: a 4-byte name
    // length, the name "k" (1 byte) and a 4-byte value, 37 bytes in all.
    ASSERT_EQ(saved.size(), 24u + 4u + 4u + 1u + 4u) << "player block, then one global";
    EXPECT_FLOAT_EQ(floatAt(saved, 0), 11.f);
    EXPECT_FLOAT_EQ(floatAt(saved, 4), 222.f);
    EXPECT_FLOAT_EQ(floatAt(saved, 8), 33.f);
    // The file holds yaw before pitch, although setCameraAngleAndDistance took the pitch (-20)
    // first.
    EXPECT_FLOAT_EQ(floatAt(saved, 12), 70.f);   // yaw
    EXPECT_FLOAT_EQ(floatAt(saved, 16), -20.f);  // pitch
    // Movement type 2, as a little-endian 32-bit integer, is what setPlayerMovementFly left.
    EXPECT_EQ(saved.substr(20, 4), std::string("\x02\x00\x00\x00", 4));

    EXPECT_NE(run.out.find("Saving game into file game.sav\n"), std::string::npos);
    EXPECT_NE(run.out.find("Loading game from file game.sav\n"), std::string::npos);
    // The printed values are the saved ones (movement 2, not walking; k 7, not 9), so loadGame
    // replaced what frame 4 had set.
    EXPECT_NE(run.out.find("lua print: 11\nlua print: 222\nlua print: 33\nlua print: 2\n"
                           "lua print: -20\nlua print: 70\nlua print: 7\n"),
              std::string::npos)
        << run.out;
}

}  // namespace
