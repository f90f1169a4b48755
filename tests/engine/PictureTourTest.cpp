// A tour of the demo game as a newcomer takes it, in the real program at
// 640 x 480, 800 x 600 and 1920 x 1080: the title, the terrace looking up,
// level and down, the camera's nearest and farthest distances, the car
// before and after driving into a house, under the river, the sea and sky
// from the air at four heights (towards the horizon and straight down),
// the menus and the help over the game, and the editor with its boxes and
// the list of 20 cube types.
// Every picture is kept under the build folder as
// test-artefacts/tour-<width>x<height>-<place>.png, for people to look at.
// A short guide appended to the demo's script puts the player at the
// places that a replay cannot reach quickly while a key is held.
#include "ReplayScript.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace testsupport;

namespace {

// Digit keys the demo does not use: while one is held the player stands
// at its place (movement, position, camera pitch, yaw and distance).
const char* kGuide = R"(
-- Tour guide of the picture test.
local tourPlaces = {
  {"1", 1, -420, 182, -365, -20, 270, 40},   -- in the car, a house ahead
  {"2", 3, 75, -15, -35, 0, 0, 15},          -- in the river, under water
  {"3", 3, 1100, 2, 0, -3, 90, 40},          -- on the sea
  {"4", 3, 1100, 300, 0, -20, 90, 40},
  {"5", 3, 1100, 1500, 0, -20, 90, 40},
  {"6", 3, 1100, 4000, 0, -20, 90, 40},
  {"7", 3, 1100, 2, 0, -90, 90, 40},         -- the same, straight down
  {"8", 3, 1100, 300, 0, -90, 90, 40},
  {"9", 3, 1100, 1500, 0, -90, 90, 40},
  {"0", 3, 1100, 4000, 0, -90, 90, 40},
}
local tourDemoLoop = lua_loop
function lua_loop()
  for i = 1, 10 do
    local p = tourPlaces[i]
    if getKey(p[1]) == 1 then
      if p[2] == 1 then setPlayerMovementCar() else setPlayerMovementNone() end
      setPlayerPosition(p[3], p[4], p[5])
      setCameraAngleAndDistance(p[6], p[7], p[8])
    end
  end
  tourDemoLoop()
end
)";

struct Size {
    int width, height;
};

// The height of a PNG file's picture (its header), 0 when unreadable.
int pngHeight(const std::string& path) {
    const std::string bytes = readFile(path);
    if (bytes.size() < 24) return 0;
    auto at = [&](size_t i) { return static_cast<int>(static_cast<unsigned char>(bytes[i])); };
    return (at(20) << 24) | (at(21) << 16) | (at(22) << 8) | at(23);
}
int pngWidth(const std::string& path) {
    const std::string bytes = readFile(path);
    if (bytes.size() < 24) return 0;
    auto at = [&](size_t i) { return static_cast<int>(static_cast<unsigned char>(bytes[i])); };
    return (at(16) << 24) | (at(17) << 16) | (at(18) << 8) | at(19);
}

// Where the editor's boxes lie once fitted above the readouts: the bottom
// of the free part of a window of height h (the readouts take three lines
// of the font at 0.6 and their margins).
int boxesBottom(int h, int fontHeight) {
    const int line = static_cast<int>(std::ceil(fontHeight * 0.6f));
    return h - 3 * line - 10 - 5 - 10;
}
int fittedY(int wanted, int items, int h, int fontHeight) {
    return std::clamp(wanted, 0, std::max(0, boxesBottom(h, fontHeight) - 30 - 50 * items));
}

struct Tour {
    ReplayScript replay;
    std::vector<std::string> places;
    void shoot(const std::string& place) {
        replay.wait(4).keys("F12");
        places.push_back(place);
    }
    // A guide key held while the picture is taken.
    void at(const char* key, const std::string& place) {
        replay.down(key).wait(6).keys("F12").up(key);
        places.push_back(place);
    }
};

Tour tourFor(const Size& s, int fontHeight) {
    Tour t;
    const int cx = s.width / 2, cy = s.height / 2;
    t.replay.resize(s.width, s.height).wait(40);
    t.shoot("title");
    t.replay.keys("Escape").wait(20);
    t.shoot("terrace");
    // Mouse look: up to the steepest pitch, level, straight down, back.
    t.replay.move(cx, cy - 300);
    t.shoot("terrace-looking-up");
    t.replay.move(cx, cy + 180);
    t.shoot("terrace-level");
    t.replay.move(cx, cy + 180);
    t.shoot("terrace-looking-down");
    t.replay.move(cx, cy - 140);
    // O and P pressed to their limits.
    const auto presses = [](const char* key, int n) {
        std::string names;
        for (int i = 0; i < n; ++i) names += std::string(i ? " " : "") + key;
        return names;
    };
    t.replay.together(presses("o", 8));
    t.shoot("camera-nearest");
    t.replay.together(presses("p", 20));
    t.shoot("camera-farthest");
    t.replay.together(presses("o", 12));
    // The menus and the help over the game.
    t.replay.keys("Escape");
    t.shoot("main-menu");
    t.replay.click(100, 280);
    t.shoot("options");
    t.replay.keys("Escape").keys("Escape").wait(4).keys("h");
    t.shoot("help");
    t.replay.keys("Escape");
    t.shoot("help-closed");
    // The car, then driving into the brick house's wall.
    t.at("1", "car");
    t.replay.hold("e", 30);
    t.shoot("car-against-a-wall");
    t.replay.keys("v");  // walking again
    t.at("2", "under-water");
    const char* heights[4] = {"0", "300", "1500", "4000"};
    for (int i = 0; i < 4; ++i) {
        const std::string k(1, "3456"[i]), down(1, "7890"[i]);
        t.at(k.c_str(), std::string("air-") + heights[i] + "-horizon");
        t.at(down.c_str(), std::string("air-") + heights[i] + "-down");
    }
    // The editor: every box of the main menu, two opened one after the
    // other, and the list of cube types.
    t.replay.wait(4).keys("a").wait(10);
    t.shoot("editor");
    // Eight more cube types through the questions (F3+Q): 20 in all.
    for (int i = 0; i < 8; ++i) {
        t.replay.down("F3").keys("q", 1).up("F3");
        // Typed fast: each series starts empty.
        t.replay.together("s t o n e period p n g Return Return Return Return Return Return y y y y");
    }
    const int menuY = fittedY(50, 7, s.height, fontHeight);
    const char* boxes[7] = {"help", "cube-types", "script-objects", "landscapes",
                            "delete", "shadows", "save-and-load"};
    for (int i = 0; i < 7; ++i) {
        t.replay.click(s.width - 50, 15);
        if (i == 0) t.shoot("editor-menu");
        t.replay.click(120, menuY + 30 + 50 * i + 20);
        t.shoot(std::string("editor-box-") + boxes[i]);
    }
    // Generate landscapes, then a configuration box opened from it.
    t.replay.click(s.width - 50, 15);
    t.replay.click(120, menuY + 30 + 50 * 3 + 20);
    const int landscapesY = fittedY(menuY + 50, 7, s.height, fontHeight);
    t.replay.click(170, landscapesY + 30 + 50 * 1 + 20);
    t.shoot("editor-two-boxes");
    // Cube aggregate types, then Select a cube type.
    t.replay.click(s.width - 50, 15);
    t.replay.click(120, menuY + 30 + 50 * 1 + 20);
    const int typesY = fittedY(menuY + 50, 6, s.height, fontHeight);
    t.replay.click(170, typesY + 30 + 20);
    t.shoot("editor-cube-type-list");
    t.replay.wheel(260, 200, 20, false);  // over the list, which fills the height
    t.shoot("editor-cube-type-list-scrolled");
    t.replay.wait(2);
    return t;
}

}  // namespace

// One test per window size, so that the three sizes run side by side on
// displays of their own and each stays well within the suite's time limit.
class PictureTour : public ::testing::TestWithParam<Size> {};

TEST_P(PictureTour, TheDemoAtThisWindowSize) {
    const Size s = GetParam();
    const std::string size = std::to_string(s.width) + "x" + std::to_string(s.height);
    GameFolder dir(GameFolder::demo);
    writeFile(dir.file("world.lua"), readFile(dir.file("world.lua")) + kGuide);
    const int fontHeight = pngHeight(dir.file("default_font.png"));
    ASSERT_GT(fontHeight, 0);
    Tour tour = tourFor(s, fontHeight);
    const RunResult r = tour.replay.play(dir.path(), 600);
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(r.out.find("glmDraw() warning"), std::string::npos) << "the demo's models load quietly";
    const std::vector<std::string> shots = screenshotsTaken(dir.path());
    ASSERT_EQ(shots.size(), tour.places.size()) << r.out;
    for (size_t i = 0; i < shots.size(); ++i) {
        keepPicture(shots[i], "tour-" + size + "-" + tour.places[i] + ".png");
        EXPECT_EQ(pngWidth(shots[i]), s.width) << tour.places[i];
        EXPECT_EQ(pngHeight(shots[i]), s.height) << tour.places[i];
    }
}

INSTANTIATE_TEST_SUITE_P(ThreeWindowSizes, PictureTour,
                         ::testing::Values(Size{640, 480}, Size{800, 600}, Size{1920, 1080}),
                         [](const ::testing::TestParamInfo<Size>& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });
