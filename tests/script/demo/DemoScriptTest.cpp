// The demo game's script run in-process on the starter world in a real
// window, its keys given through the keyboard record it reads: the build
// key's box starts in front of the player whichever way it faces, the HUD
// keeps to the top-left corner and leaves the editor's "Menu" button alone,
// and H shows the keys on a panel of their own that H, Space or Escape
// closes. The help panel is kept in the build folder as a picture.
#include "Camera.h"
#include "DeviceManager.h"
#include "Font.h"
#include "FrameClock.h"
#include "FrameSource.h"
#include "GLManager.h"
#include "Pictures.h"
#include "KeyboardManager.h"
#include "Scene3D.h"
#include "SoundCache.h"
#include "TestSupport.h"
#include "editor/Editor3D.h"
#include "player/Player.h"
#include "scene/GameScene.h"
#include "script/ScriptHost.h"

#include <GL/glew.h>
#include <gtest/gtest.h>
#include <lua.hpp>

#include <cstdio>
#include <sstream>
#include <utility>
#include <vector>

namespace {

const int W = 800, H = 600;

// Holds the game's millisecond clock still (no frame step runs here), so
// that nothing the script animates changes between two frames.
class StillClock : public FrameSource {
public:
    void takeFrame(FrameInputs&) override {}
    void takeBetweenFrames(std::vector<platform::InputEvent>&) override {}
    int64_t measured(int64_t real) override { return real; }
};

class DemoEnvironment : public testsupport::WindowEnvironment {
public:
    DemoEnvironment() : WindowEnvironment("blockscape-demo-script-test", W, H) {}
    void prepareFolder() override {
        testsupport::copyGameFolder(dir.path());
        // The demo's script as it ships, over the starter world.
        testsupport::writeFile(dir.file("world.lua"),
                               testsupport::readFile(testsupport::gameDir() + "/world.lua"));
    }
    void afterWindowOpens() override {
        setFrameSource(&clock);
        deviceManager->config.load("config.xml");
        sound = new SoundCache("blockscape-demo-script-test");
        font = new Font();
        GameSettings settings = GameSettings::read(deviceManager->config);
        // Meshes built on this thread, so that the world stops changing
        // once every region in sight is drawn.
        settings.meshThreads = 0;
        scene = new GameScene(*font, *sound, settings);
        script = loadScript(sound, font);
        script->context.scene = scene;
        callScriptFunction(script, "lua_onInitGame");
    }
    void beforeWindowCloses() override {
        callScriptFunction(script, "lua_onUninitGame");
        delete script;
        delete scene;
        delete sound;
        font->releaseImage();
        delete font;
        setFrameSource(nullptr);
    }
    StillClock clock;
    SoundCache* sound = nullptr;
    Font* font = nullptr;
    GameScene* scene = nullptr;
    ScriptHandle* script = nullptr;
};

DemoEnvironment* environment = nullptr;

GameScene& scene() { return *environment->scene; }

// One frame of the script.
void loop() { callScriptFunction(environment->script, "lua_loop"); }

// A key typed in one frame and let go in the next, through the keyboard
// record as the window's input fills it: typed this frame (so a panel can
// use it up) and held, then released.
void press(int code) {
    KeyboardManager& keyboard = *GLManager::keyboard;
    keyboard.beginFrame();
    keyboard.type(code, code);
    loop();
    keyboard.beginFrame();
    keyboard.release(code, code);
    loop();
}

// Runs Lua statements in the script's interpreter.
void lua(const std::string& code) {
    ASSERT_EQ(luaL_dostring(environment->script->lua, code.c_str()), 0)
        << lua_tostring(environment->script->lua, -1);
}

// The picture of one frame of the script, rows from the top.
struct Picture {
    std::vector<unsigned char> rgb;
    // The bytes of a rectangle (window pixels from the top-left).
    std::vector<unsigned char> area(int x, int y, int w, int h) const {
        std::vector<unsigned char> out;
        for (int row = y; row < y + h; ++row)
            out.insert(out.end(), rgb.begin() + (size_t(row) * W + x) * 3,
                       rgb.begin() + (size_t(row) * W + x + w) * 3);
        return out;
    }
};

Picture frame() {
    loop();
    glFinish();
    std::vector<unsigned char> bottomUp(size_t(W) * H * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, W, H, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    Picture p;
    p.rgb.resize(bottomUp.size());
    for (int y = 0; y < H; ++y)
        std::copy(bottomUp.begin() + ptrdiff_t(y) * W * 3,
                  bottomUp.begin() + ptrdiff_t(y + 1) * W * 3,
                  p.rgb.begin() + ptrdiff_t(H - 1 - y) * W * 3);
    return p;
}

// The script's own 2D drawing (sprites and text) switched off or back on,
// so that a frame shows what lies under it.
void scriptDrawing(bool on) {
    if (on)
        lua("draw2DSprite, drawText = keptSprite, keptText");
    else
        lua("keptSprite, keptText = draw2DSprite, drawText\n"
            "draw2DSprite = function() end\ndrawText = function() end");
}

// Frames until the picture stops changing (the regions in sight are all
// drawn); the last one.
Picture settledFrame() {
    Picture last = frame();
    for (int i = 0; i < 300; ++i) {
        Picture next = frame();
        if (next.rgb == last.rgb) return next;
        last = std::move(next);
    }
    ADD_FAILURE() << "the picture kept changing";
    return last;
}

// Out of the title screen into the game, once for the whole program.
void startPlaying() {
    static bool started = false;
    if (started) return;
    started = true;
    press(' ');
    scene().editorMode = false;
}

TEST(DemoScript, BuildKeyStartsTheBoxInFrontOfThePlayer) {
    startPlaying();
    // The player faces away from the camera: yaw 0 looks toward -z, 90
    // toward -x, 180 toward +z, 270 toward +x. The box starts a cube and a
    // half ahead of the feet, half a cube up: cubes counted by floor.
    struct Case {
        float x, z, yaw;
        int cx, cy, cz;
    };
    const Case cases[] = {
        {123.f, 47.f, 0.f, 12, 30, 3},      {123.f, 47.f, 90.f, 10, 30, 4},
        {123.f, 47.f, 180.f, 12, 30, 6},    {123.f, 47.f, -90.f, 13, 30, 4},
        {-123.f, -47.f, 360.f, -13, 30, -7}, {-123.f, -47.f, 450.f, -14, 30, -5},
        {-123.f, -47.f, -180.f, -13, 30, -4}, {-123.f, -47.f, 270.f, -11, 30, -5},
        {-223.f, -47.f, 100.f, -24, 30, -5},  // nearest to facing -x
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << " " << c.z << " yaw " << c.yaw);
        scene().player->setPosition(Vector3f(c.x, 300.f, c.z));
        GLManager::scene3D->camera->setRotation(Vector3f(-20.f, c.yaw, 0.f));
        press('b');
        ASSERT_TRUE(scene().editor->creationRunning());
        ::testing::internal::CaptureStdout();
        scene().onKey(' ', 2);  // Space confirms the box of one cube
        loop();
        std::fflush(stdout);
        const std::string out = ::testing::internal::GetCapturedStdout();
        const size_t at = out.find("lua print: Built cubes ");
        ASSERT_NE(at, std::string::npos) << out;
        std::istringstream line(out.substr(at + 23));
        int x = 0, y = 0, z = 0;
        line >> x >> y >> z;
        EXPECT_EQ(x, c.cx);
        EXPECT_EQ(y, c.cy);
        EXPECT_EQ(z, c.cz);
    }
}

// The HUD in the top-left corner; in editor mode the editor's "Menu" button
// (the top-right 100 x 30 pixels) is the same with and without the demo's
// drawing over it.
TEST(DemoScript, HudKeepsToTheTopLeftAndOffTheEditorMenu) {
    startPlaying();
    scene().player->setPosition(Vector3f(3.f, 0.5f, 3.f));
    GLManager::scene3D->camera->setRotation(Vector3f(-15.f, 200.f, 0.f));
    const Picture withHud = settledFrame();
    scriptDrawing(false);
    const Picture bare = frame();
    scriptDrawing(true);
    EXPECT_FALSE(withHud.area(8, 8, 230, 96) == bare.area(8, 8, 230, 96)) << "the HUD is top-left";
    EXPECT_TRUE(withHud.area(W - 230, 0, 230, 110) == bare.area(W - 230, 0, 230, 110))
        << "nothing of the HUD top-right";

    scene().editorMode = true;
    const Picture editor = settledFrame();
    scriptDrawing(false);
    const Picture editorBare = frame();
    scriptDrawing(true);
    scene().editorMode = false;
    EXPECT_TRUE(editor.area(W - 100, 0, 100, 30) == editorBare.area(W - 100, 0, 100, 30));
    EXPECT_FALSE(editor.area(W - 100, 0, 100, 30) == bare.area(W - 100, 0, 100, 30))
        << "the Menu button is drawn";
}

// H shows the keys on their own panel below the HUD; H, Space and Escape
// each close it.
TEST(DemoScript, HelpPanelOpensWithHAndClosesWithHSpaceOrEscape) {
    startPlaying();
    scene().player->setPosition(Vector3f(3.f, 0.5f, 3.f));
    GLManager::scene3D->camera->setRotation(Vector3f(-15.f, 200.f, 0.f));
    // The panel: 512 pixels wide, centred, from 112 down.
    const int px = W / 2 - 256, py = 112, pw = 512, ph = 400;
    const Picture closed = settledFrame();
    for (int closer : {int('h'), int(' '), KEY_ESCAPE}) {
        SCOPED_TRACE(closer);
        press('h');
        const Picture open = frame();
        EXPECT_FALSE(open.area(px, py, pw, ph) == closed.area(px, py, pw, ph)) << "the panel shows";
        EXPECT_TRUE(open.area(8, 8, 230, 96) == closed.area(8, 8, 230, 96)) << "the HUD stays clear";
        if (closer == 'h') testsupport::keepPicture(open.rgb, W, H, "demo-help.png");
        press(closer);
        const Picture again = frame();
        EXPECT_TRUE(again.area(px, py, pw, ph) == closed.area(px, py, pw, ph)) << "closed again";
    }
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    environment = new DemoEnvironment();
    ::testing::AddGlobalTestEnvironment(environment);
    return RUN_ALL_TESTS();
}
