// One key press does one thing, in the real program at 7 frames a second:
// Escape on the script's title or help panel closes the panel and the main
// menu stays closed; Escape on the game opens the menu, which then has the
// keys and is drawn alone (the script's HUD left out); taps shorter than a
// frame are each read once. The menu picture is kept under the build
// folder (test-artefacts/menu-over-game.png).
#include "ImageFiles.h"
#include "ReplayScript.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <png.h>

#include <string>
#include <vector>

using namespace testsupport;

namespace {

// A title panel, a help panel toggled by h and closed by Escape, and a
// magenta "HUD" in the lower right; every press the script reads is
// printed.
const char* kScript = R"(
local screen, help, hud = "title", false, nil
local was, count = {}, {}
local function pressed(key)
  local down = getKey(key) == 1
  local result = down and not was[key]
  was[key] = down
  if result then
    count[key] = (count[key] or 0) + 1
    print(key .. " " .. count[key])
  end
  return result
end
function lua_onInitGame() hud = load2DSprite("hud.png") setPlayerMovementNone() end
function lua_onUninitGame() unload2DSprite(hud) end
function lua_getNbObjects() return 2 end
function lua_load_0() end function lua_manage_0() end
function lua_draw_0() end function lua_unload_0() end
function lua_load_1() end function lua_manage_1() end
function lua_draw_1() end function lua_unload_1() end
function lua_loop()
  clearBackground()
  draw3DWorld()
  draw2DWorld()
  if screen == "title" then
    if takeKey("\27") == 1 then screen = "play" print("title closed") end
    return
  end
  if pressed("h") then help = not help end
  if help and takeKey("\27") == 1 then help = false print("help closed") end
  pressed("x")
  draw2DSprite(hud, 640, 460)
end
)";

bool isMagenta(const Pixel& p) { return p.r > 200 && p.g < 60 && p.b > 200; }

}  // namespace

TEST(OneKeyOneAction, EscapeClosesOnePanelAndTheMenuHasTheKeys) {
    GameFolder dir;
    Bytes magenta;
    for (int i = 0; i < 120 * 100; ++i) magenta.insert(magenta.end(), {255, 0, 255});
    writePng(dir.file("hud.png"), 120, 100, PNG_COLOR_TYPE_RGB, 8, magenta);
    writeFile(dir.file("world.lua"), kScript);
    ReplayScript replay(142857);  // 7 frames a second
    replay.wait(3).keys("Escape").keys("x");
    for (int i = 0; i < 5; ++i) replay.tap("h").wait(1);  // help shown at the end
    replay.keys("Escape").keys("x")                        // help closed, then x read
        .keys("Escape").keys("x").keys("F12")              // the menu: x is its key
        .keys("Escape").keys("F12").keys("x");             // back in the game
    const RunResult r = replay.play(dir.path());
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    const std::vector<std::string> expected = {"title closed", "x 1", "h 1", "h 2", "h 3",
                                               "h 4", "h 5", "help closed", "x 2", "x 3"};
    size_t at = 0;
    for (const std::string& line : expected) {
        const size_t found = r.out.find(line + "\n", at);
        EXPECT_NE(found, std::string::npos) << "missing or out of order: " << line << "\n"
                                            << r.out;
        if (found != std::string::npos) at = found;
    }
    EXPECT_EQ(r.out.find("h 6"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("x 4"), std::string::npos) << "x read while the menu had it\n" << r.out;

    const std::vector<std::string> shots = screenshotsTaken(dir.path());
    ASSERT_EQ(shots.size(), 2u) << r.out;
    keepPicture(shots[0], "menu-over-game.png");
    EXPECT_FALSE(isMagenta(averageColour(shots[0], 660, 480, 80, 60)))
        << "the script's HUD is left out under the menu";
    EXPECT_TRUE(isMagenta(averageColour(shots[1], 660, 480, 80, 60)))
        << "and back once the menu closes";
}
