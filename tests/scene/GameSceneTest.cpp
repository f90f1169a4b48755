// The world scene with the starter world of the game folder, in a real
// window: start-up (world file, loading screen, player, skybox), collision
// queries, the player falling onto the ground, the camera orbit, key
// routing and the 3D and 2D passes read back from the frame buffer.
// The world container's singletons allow one world per process, so one
// scene serves every test of this program.
#include "Camera.h"
#include "DeviceManager.h"
#include "Font.h"
#include "FrameClock.h"
#include "GLManager.h"
#include "Image.h"
#include "world/IndexedWorld.h"
#include "world/Water.h"
#include "player/Player.h"
#include "Scene2D.h"
#include "Scene3D.h"
#include "XMLSimple.h"
#include "script/ScriptHost.h"
#include "SoundCache.h"
#include "SpriteManager.h"
#include "TestSupport.h"
#include "editor/Editor3D.h"
#include "scene/GameScene.h"
#include "world/WorldIndexator.h"
#include "world/WorldSettings.h"
#include "worldgen/ShadowCalculator.h"

#include <GL/glew.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <vector>

namespace {

// A configuration of entries ("<bool>...</bool>") read from a file in dir.
void loadConfig(XMLSimple& config, const testsupport::TempDir& dir, const std::string& entries) {
    testsupport::writeFile(dir.file("config.xml"), "<config>" + entries + "</config>");
    config.load(dir.file("config.xml"));
}

// A red box figure, 33 units tall in the file (about 10 at the player's
// scale of 0.3), standing on its origin.
std::string boxFigure() {
    return "mtllib figure.mtl\nusemtl red\n"
           "v -10 0 -10\nv 10 0 -10\nv 10 0 10\nv -10 0 10\n"
           "v -10 33 -10\nv 10 33 -10\nv 10 33 10\nv -10 33 10\n"
           "vt 0 0\n"
           "f 1/1 2/1 3/1 4/1\nf 8/1 7/1 6/1 5/1\nf 4/1 3/1 7/1 8/1\n"
           "f 2/1 1/1 5/1 6/1\nf 1/1 4/1 8/1 5/1\nf 3/1 2/1 6/1 7/1\n";
}

class SceneEnvironment : public testsupport::WindowEnvironment {
public:
    SceneEnvironment() : WindowEnvironment("blockscape-scene-test") {}
    void prepareFolder() override {
        testsupport::copyGameFolder(dir.path());
        ASSERT_TRUE(testsupport::fileExists(dir.file("world.dat"))) << "the starter world is built";
        // Our own small figure and sounds, whatever the game folder holds.
        for (int i = 1; i <= 5; ++i)
            testsupport::writeFile(dir.file("obj_player/player_frame" + std::to_string(i) + ".obj"),
                                   boxFigure());
        testsupport::writeFile(dir.file("obj_player/figure.mtl"),
                               "newmtl red\nKa 1 0 0\nKd 1 0 0\n");
        testsupport::writeFile(dir.file("sound/walk.wav"), testsupport::wavOfSilence());
        testsupport::writeFile(dir.file("sound/jump.wav"), testsupport::wavOfSilence());
    }
    void afterWindowOpens() override {
        deviceManager->config.load("config.xml");
        sound = new SoundCache("blockscape-scene-test");
        font = new Font();
        ::testing::internal::CaptureStdout();
        world = new GameScene(*font, *sound, GameSettings::read(deviceManager->config));
        startupOutput = ::testing::internal::GetCapturedStdout();
    }
    void beforeWindowCloses() override {
        delete world;
        delete sound;
        font->releaseImage();
        delete font;
    }
    SoundCache* sound = nullptr;
    Font* font = nullptr;
    GameScene* world = nullptr;
    std::string startupOutput;
};

SceneEnvironment* environment = nullptr;

GameScene& world() { return *environment->world; }
Player& player() { return *environment->world->player; }
Camera& camera() { return *GLManager::scene3D->camera; }

// The eye of the view the 3D pass draws with, read from the view matrix
// (rotation R and translation -R e, column-major): e = -R^T t.
Vector3f viewEye() {
    const float* m = GLManager::scene3D->viewMatrix;
    const float tx = m[12], ty = m[13], tz = m[14];
    return Vector3f(-(m[0] * tx + m[1] * ty + m[2] * tz), -(m[4] * tx + m[5] * ty + m[6] * tz),
                    -(m[8] * tx + m[9] * ty + m[10] * tz));
}

// Runs frames until the player stands (at most 10 s of game time).
void settle() {
    framePeriodMicros = 10000;
    for (int i = 0; i < 1000 && !player().onGround; ++i) world().update();
    for (int i = 0; i < 50; ++i) world().update();
}

struct Frame {
    std::vector<unsigned char> rgb;
    const unsigned char* at(int x, int y) const { return &rgb[(size_t(y) * 800 + x) * 3]; }
};

// The 2D pass in the state a game script draws it in.
void draw2DPass() {
    GLManager::scene2D->apply();
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glCullFace(GL_FRONT);
    world().draw2D(0);
}

// One frame as a game script draws it, read back from the back buffer.
Frame drawFrame(Colour clear) {
    deviceManager->clearWithColour(clear);
    world().placeCamera();
    world().draw();
    draw2DPass();
    glFinish();
    Frame f;
    f.rgb.resize(800 * 600 * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 800, 600, GL_RGB, GL_UNSIGNED_BYTE, f.rgb.data());
    return f;
}

bool same(const unsigned char* p, Colour c) { return p[0] == c.r && p[1] == c.g && p[2] == c.b; }

TEST(Scene, StartsWithWorldLoadingScreenPlayerAndSkybox) {
    const std::string& out = environment->startupOutput;
    size_t at = 0;
    for (const char* line : {"==== Loading world from file 'world.dat'", "==== Loading world done",
                             "==== Loading player", "==== Player loaded", "==== Loading skybox",
                             "==== Skybox loaded"}) {
        size_t found = out.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << "\n" << out;
        at = found;
    }
    EXPECT_FLOAT_EQ(GLManager::scene3D->fieldOfView, 90.f);
    EXPECT_FALSE(world().editorMode);
    EXPECT_FLOAT_EQ(world().viewDistance(), 1500.f);
    EXPECT_EQ(world().sceneFogColour, Colour(255, 255, 255, 255));
    EXPECT_EQ(SpriteManager::imageUseCount("loading.png"), 0) << "the loading sprite is handed back";
    EXPECT_EQ(SpriteManager::imageUseCount("skybox/top.png"), 1);

    // The loading screen shows the loading picture centred in the window.
    deviceManager->clearWithColour(Colour(10, 20, 30, 255));
    world().drawLoadingScreen();
    glFinish();
    unsigned char shown[3];
    glReadPixels(400, 300, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, shown);
    EXPECT_EQ(SpriteManager::imageUseCount("loading.png"), 0);
    Image loading(deviceManager, "loading.png");
    ASSERT_NE(loading.data, nullptr);
    const unsigned char* centre =
        loading.data.get() +
        (size_t(loading.height / 2) * loading.width + loading.width / 2) * loading.bytesPerPixel();
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(shown[k], centre[k], 12) << k;
}

TEST(Scene, CollisionIsTheEndPointInASolidCube) {
    // Below the starter world's ground is solid; above it is air.
    EXPECT_TRUE(world().collidesPoint(Vector3f(3.f, -5.f, 3.f)));
    EXPECT_FALSE(world().collidesPoint(Vector3f(3.f, 50.f, 3.f)));

    // A collidable and a walk-through box high above the ground, in one region.
    IndexedWorld& container = *world().indexedWorld;
    const CubeFaceNames dirt{"dirt.png", "dirt.png", "dirt.png", "dirt.png", "dirt.png", "dirt.png"};
    const int solid = container.addCubeType(dirt, {true, true, true}, true);
    const int ghost = container.addCubeType(dirt, {true, true, true}, false);
    ASSERT_TRUE(container.addZone(Vector3f(10.f, 10.f, 10.f), Vector3f(85.f, 645.f, 85.f), solid));
    ASSERT_TRUE(container.addZone(Vector3f(10.f, 10.f, 10.f), Vector3f(105.f, 645.f, 85.f), ghost));

    struct Case {
        Vector3f to;
        bool hit;
    };
    const Case cases[] = {
        {{85.f, 645.f, 85.f}, true},   {{80.f, 640.f, 90.f}, true},  // on the box's corner
        {{105.f, 645.f, 85.f}, false}, {{95.5f, 645.f, 85.f}, false},
        {{3.f, -5.f, 3.f}, true},      {{1.0e6f, 0.f, 0.f}, false},  // outside the table
    };
    const Int3 tableBefore = worldIndexator->tableRegionSize;
    const Vector3f from(1.f, 2.f, 3.f);
    for (const Case& c : cases) {
        Vector3f out(9.f, 9.f, 9.f);
        EXPECT_EQ(world().collidesSegment(from, c.to, out), c.hit) << c.to.x() << "," << c.to.y();
        EXPECT_EQ(out, c.hit ? from : Vector3f(9.f, 9.f, 9.f));
        EXPECT_EQ(world().collidesPoint(c.to), c.hit);
    }
    EXPECT_EQ(worldIndexator->tableRegionSize, tableBefore) << "queries never grow the table";

    // The first hit along a segment, searched around the camera.
    camera().position = Vector3f(85.f, 645.f, 85.f);
    worldIndexator->activeDistance = world().viewDistance();
    Vector3f hit(9.f, 9.f, 9.f);
    ASSERT_TRUE(world().firstHitOnSegment(Vector3f(200.f, 645.f, 85.f), Vector3f(60.f, 645.f, 85.f),
                                          hit));
    EXPECT_GE(hit.x(), 80.f);
    EXPECT_LE(hit.x(), 81.f);
    EXPECT_FALSE(world().firstHitOnSegment(Vector3f(200.f, 700.f, 85.f),
                                           Vector3f(60.f, 700.f, 85.f), hit));
}

TEST(Scene, PlayerFallsOntoTheGroundAndTheCameraOrbitsIt) {
    player().setPosition(Vector3f(3.f, 50.f, 3.f));
    player().onGround = false;
    camera().setRotation(Vector3f(0.f, 0.f, 0.f));
    settle();
    ASSERT_TRUE(player().onGround);
    const Vector3f standing = player().getPosition();
    EXPECT_GE(standing.y(), 0.f);
    EXPECT_LT(standing.y(), 0.05f);
    world().update();
    EXPECT_EQ(player().getPosition(), standing);

    EXPECT_FLOAT_EQ(GLManager::scene3D->farDistance, 3000.f);
    EXPECT_TRUE(GLManager::scene3D->lightEnabled[0]);
    EXPECT_FLOAT_EQ(GLManager::scene3D->lightPosition[0][0], standing.x() - 3000.f);
    EXPECT_FLOAT_EQ(GLManager::scene3D->lightPosition[0][1], standing.y() + 20.f + 10000.f);
    EXPECT_FLOAT_EQ(GLManager::scene3D->lightRange[0], -1.f);

    world().placeCamera();
    const Vector3f eye = camera().position;
    EXPECT_NEAR(eye.x(), standing.x(), 1e-3f);
    EXPECT_NEAR(eye.y(), standing.y() + 10.f, 1e-3f);
    EXPECT_NEAR(eye.z(), standing.z() + 30.f, 1e-3f);
}

// With "camera_avoids_walls" the camera stays out of the ground when the
// player looks up and out of a house the player backs against; without the
// key it keeps the plain orbit position.
TEST(Scene, CameraAvoidsWallsOnlyWithItsKey) {
    struct Case {
        const char* name;
        Vector3f start;  // where the player falls from
        float pitch;
    };
    // The brick house's front wall is the cubes x 4..6, z 4, up to 5 high.
    const Case cases[] = {{"looking up", {3.f, 30.f, 3.f}, 45.f},
                          {"backing against a wall", {55.f, 30.f, 35.f}, 0.f}};
    bool& avoids = world().settings.cameraAvoidsWalls;
    const bool before = avoids;
    for (const Case& c : cases) {
        player().setPosition(c.start);
        player().onGround = false;
        camera().setRotation(Vector3f(c.pitch, 0.f, 0.f));
        settle();
        ASSERT_TRUE(player().onGround) << c.name;
        const Vector3f target = player().getPosition() + Vector3f(0.f, 10.f, 0.f);

        avoids = false;
        world().placeCamera();
        const Vector3f orbit = camera().position;
        Camera plain;
        plain.setRotation(Vector3f(c.pitch, 0.f, 0.f));
        plain.orbit(target, player().cameraDistance);
        EXPECT_EQ(orbit, plain.position) << c.name;
        EXPECT_TRUE(world().collidesPoint(orbit) || c.pitch == 0.f) << c.name;

        avoids = true;
        world().placeCamera();
        const Vector3f eye = camera().position;
        EXPECT_NE(eye, orbit) << c.name;
        // The view is built from the cleared point, not the orbit's.
        const Vector3f seen = viewEye();
        EXPECT_NEAR(seen.x(), eye.x(), 0.05f) << c.name;
        EXPECT_NEAR(seen.y(), eye.y(), 0.05f) << c.name;
        EXPECT_NEAR(seen.z(), eye.z(), 0.05f) << c.name;
        EXPECT_FALSE(world().collidesPoint(seen)) << c.name;
        for (int i = 0; i <= 10; ++i) {
            const Vector3f p = target + (eye - target) * (float(i) / 10.f);
            EXPECT_FALSE(world().collidesPoint(p)) << c.name << " at " << i;
            EXPECT_GE(p.y(), player().getPosition().y()) << c.name << " at " << i;
        }
        avoids = false;
    }
    avoids = before;
    camera().setRotation(Vector3f(0.f, 0.f, 0.f));
}

TEST(Scene, ThreeDPassDrawsSkyGroundAndFigure) {
    player().setPosition(Vector3f(3.f, 30.f, 3.f));
    player().onGround = false;
    camera().setRotation(Vector3f(-10.f, 0.f, 0.f));
    settle();
    const Colour clear(10, 20, 30, 255);
    player().cameraDistance = 30.f;
    const Frame withFigure = drawFrame(clear);
    // The skybox fills the top of the view; the ground the bottom.
    EXPECT_FALSE(same(withFigure.at(400, 590), clear));
    EXPECT_FALSE(same(withFigure.at(400, 10), clear));
    EXPECT_FALSE(same(withFigure.at(10, 300), clear));

    // At distance 1 or less the figure is not drawn (a first-person view).
    player().cameraDistance = 1.f;
    const Frame firstPerson = drawFrame(clear);
    player().cameraDistance = 30.f;
    int redder = 0;
    for (int y = 150; y < 300; ++y)
        for (int x = 340; x < 460; ++x) {
            const unsigned char* a = withFigure.at(x, y);
            const unsigned char* b = firstPerson.at(x, y);
            if (a[0] > a[1] + 60 && a[0] > a[2] + 60 && !(b[0] > b[1] + 60 && b[0] > b[2] + 60))
                ++redder;
        }
    EXPECT_GT(redder, 500) << "the red figure stands below the middle of the view";
}

TEST(Scene, FullScreenMarkHidesTheWorldAndStopsThePlayer) {
    const Colour clear(10, 20, 30, 255);
    framePeriodMicros = 10000;  // the player moves by the frame period
    world().fullscreenSpriteMark = true;
    drawFrame(clear);  // its 2D pass takes the mark
    EXPECT_TRUE(world().hidden3D);
    world().fullscreenSpriteMark = false;
    deviceManager->clearWithColour(clear);
    world().placeCamera();
    world().draw();
    glFinish();
    unsigned char p[3];
    for (const Int2& at : {Int2(400, 590), Int2(400, 10), Int2(400, 250)}) {
        glReadPixels(at.x(), at.y(), 1, 1, GL_RGB, GL_UNSIGNED_BYTE, p);
        EXPECT_TRUE(same(p, clear)) << at.x() << "," << at.y();
    }
    player().setPosition(Vector3f(3.f, 50.f, 3.f));
    world().update();
    EXPECT_EQ(player().getPosition(), Vector3f(3.f, 50.f, 3.f));

    // The next 2D pass without the mark shows the world again.
    drawFrame(clear);
    EXPECT_FALSE(world().hidden3D);
    world().update();
    EXPECT_LT(player().getPosition().y(), 50.f);
    settle();
}

TEST(Scene, KeysToggleEditorModeOrGoToThePlayer) {
    player().cameraDistance = 30.f;
    world().onKey('p', 0);
    EXPECT_FLOAT_EQ(player().cameraDistance, 35.f);
    world().onKey('A', 0);
    EXPECT_TRUE(world().editorMode);
    world().onKey('p', 0);  // the editor's now
    EXPECT_FLOAT_EQ(player().cameraDistance, 35.f);
    // In editor mode the player stands still and the 3D pass still draws.
    player().setPosition(Vector3f(3.f, 50.f, 3.f));
    world().update();
    EXPECT_EQ(player().getPosition(), Vector3f(3.f, 50.f, 3.f));
    const Colour clear(10, 20, 30, 255);
    EXPECT_FALSE(same(drawFrame(clear).at(400, 590), clear));
    // While the editor asks its cube type questions, 'a' is typed instead.
    world().editor->startQuestions(false);
    world().onKey('a', 0);
    EXPECT_TRUE(world().editorMode);
    EXPECT_EQ(world().editor->textEntry.text, "a");
    world().onKey(KEY_ESCAPE, 0);
    world().onKey('a', 0);
    EXPECT_FALSE(world().editorMode);
    world().onKey('O', 0);
    EXPECT_FLOAT_EQ(player().cameraDistance, 30.f);
    // Mouse events reach the player's mouse look outside editor mode.
    world().onMouseEvent(MouseEvent{400, 300, 4, MOUSE_PRESSED}, 0);
    EXPECT_FLOAT_EQ(player().cameraDistance, 35.f);
    settle();
}

TEST(Scene, UnderwaterTintOnlyWithTheCameraBelowTheWaterAndWaterOn) {
    ASSERT_NE(world().indexedWorld->water, nullptr);
    Water& water = *world().indexedWorld->water;
    bool& enabled = worldSettings().enableWater;
    const bool configured = enabled;
    const Colour clear(200, 200, 200, 255);
    struct Case {
        bool waterOn;
        float cameraY;
        bool tinted;
    };
    const Case cases[] = {{true, 0.4f, true}, {true, -300.f, true}, {true, 0.5f, false},
                          {true, 0.6f, false}, {false, -300.f, false}};
    for (const Case& c : cases) {
        enabled = c.waterOn;
        water.heightCurrent = 0.5f;
        camera().position = Vector3f(3.f, c.cameraY, 3.f);
        deviceManager->clearWithColour(clear);
        draw2DPass();
        glFinish();
        unsigned char p[3];
        glReadPixels(400, 300, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, p);
        SCOPED_TRACE(::testing::Message() << c.waterOn << " " << c.cameraY);
        // (0, 104, 255) at half opacity over the grey.
        if (c.tinted) {
            EXPECT_NEAR(p[0], 100, 2);
            EXPECT_NEAR(p[1], 152, 2);
            EXPECT_NEAR(p[2], 228, 2);
        } else {
            EXPECT_TRUE(same(p, clear)) << int(p[0]) << " " << int(p[1]) << " " << int(p[2]);
        }
    }
    enabled = configured;
}

// The options kept in config.xml: read with their defaults when absent,
// and handed to their owners by a scene started with them.
TEST(Scene, OptionKeysAndTheirDefaults) {
    struct Case {
        const char* entries;
        bool shadows, reverse, progressive;
        float sensitivity;
    };
    const Case cases[] = {
        {"", true, false, true, 0.5f},
        {"<bool><static_shadows>false</static_shadows><reverse_mouse_y>true</reverse_mouse_y>"
         "<progressive_loading>false</progressive_loading></bool>"
         "<double><mouse_sensitivity>0.8</mouse_sensitivity></double>",
         false, true, false, 0.8f},
        {"<double><mouse_sensitivity>0</mouse_sensitivity></double>", true, false, true, 0.5f},
        {"<double><mouse_sensitivity>-1</mouse_sensitivity></double>", true, false, true, 0.5f},
        {"<double><mouse_sensitivity>25</mouse_sensitivity></double>", true, false, true, 0.5f},
    };
    testsupport::TempDir dir;
    for (const Case& c : cases) {
        XMLSimple config;
        loadConfig(config, dir, c.entries);
        const GameSettings s = GameSettings::read(config);
        EXPECT_EQ(s.staticShadows, c.shadows) << c.entries;
        EXPECT_EQ(s.reverseMouseY, c.reverse) << c.entries;
        EXPECT_EQ(s.progressiveLoading, c.progressive) << c.entries;
        EXPECT_FLOAT_EQ(s.mouseSensitivity, c.sensitivity) << c.entries;
    }
    // The scene of this program started with the defaults.
    EXPECT_TRUE(worldSettings().staticShadows);
    EXPECT_TRUE(worldIndexator->progressiveLoading);
    EXPECT_FLOAT_EQ(player().mouseSensitivity, 0.5f);
}

// The shadow workers: a positive BLOCKSCAPE_SHADOW_THREADS takes the place
// of shadow_threads, anything else leaves it; one per core when neither
// gives a count, at most 256.
TEST(Scene, ShadowThreadCountComesFromTheSettingsOrTheEnvironment) {
    testsupport::TempDir dir;
    auto threads = [&dir](int configured) {
        XMLSimple config;
        loadConfig(config, dir,
                   "<int><shadow_threads>" + std::to_string(configured) + "</shadow_threads></int>");
        return shadows::shadowThreadCount(GameSettings::read(config).shadowThreads);
    };
    setenv("BLOCKSCAPE_SHADOW_THREADS", "3", 1);
    EXPECT_EQ(threads(0), 3);
    setenv("BLOCKSCAPE_SHADOW_THREADS", "nonsense", 1);
    EXPECT_GE(threads(0), 1);
    unsetenv("BLOCKSCAPE_SHADOW_THREADS");
    EXPECT_GE(threads(0), 1);
    EXPECT_EQ(threads(5), 5);
    EXPECT_EQ(threads(100000), 256);
    setenv("BLOCKSCAPE_SHADOW_THREADS", "3", 1);
    EXPECT_EQ(threads(5), 3);
    setenv("BLOCKSCAPE_SHADOW_THREADS", "1000", 1);
    EXPECT_EQ(threads(5), 256);
    unsetenv("BLOCKSCAPE_SHADOW_THREADS");
}

TEST(Scene, ReverseMouseYSwitchIsReported) {
    ::testing::internal::CaptureStdout();
    world().setReverseMouseY(true);
    world().setReverseMouseY(false);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "isReverseMouseYCamera: 1\nisReverseMouseYCamera: 0\n");
    EXPECT_FALSE(player().isReverseMouseYCamera);
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    environment = new SceneEnvironment();
    ::testing::AddGlobalTestEnvironment(environment);
    return RUN_ALL_TESTS();
}

// Every numeric setting has limits, both ends included; a key outside them
// (or not a number at all) is one line of the report naming key, value and
// limits, and an absent key keeps its default and passes.
TEST(Scene, NumericSettingsAreCheckedAgainstTheirLimits) {
    struct Case {
        const char* entries;
        const char* problem;  // "" when the settings pass
    };
    const Case cases[] = {
        {"", ""},
        {"<double><view_distance>50</view_distance><size_one_cube>1000</size_one_cube></double>"
         "<int><size_one_region>1</size_one_region></int>",
         ""},
        {"<double><view_distance>100000</view_distance><size_one_cube>0.01</size_one_cube></double>"
         "<int><size_one_region>256</size_one_region></int>",
         ""},
        {"<double><view_distance>49.5</view_distance></double>",
         "config.xml: view_distance is 49.5, outside its limits 50 to 100000."},
        {"<double><view_distance>nan</view_distance></double>",
         "config.xml: view_distance is nan, outside its limits 50 to 100000."},
        {"<double><size_one_cube>0</size_one_cube></double>",
         "config.xml: size_one_cube is 0, outside its limits 0.01 to 1000."},
        {"<int><size_one_region>0</size_one_region><shadow_threads>-1</shadow_threads></int>",
         "config.xml: size_one_region is 0, outside its limits 1 to 256.\n"
         "config.xml: shadow_threads is -1, outside its limits 0 to 256."},
        {"<double><water_waves_amplitude>1e300</water_waves_amplitude>"
         "<mouse_sensitivity>25</mouse_sensitivity></double>",
         "config.xml: water_waves_amplitude is 1e+300, outside its limits 0 to 1000.\n"
         "config.xml: mouse_sensitivity is 25, outside its limits 0.01 to 10."},
        // The far view: 0 (off) and the farthest view distance pass.
        {"<double><far_view_distance>0</far_view_distance></double>", ""},
        {"<double><far_view_distance>100000</far_view_distance></double>", ""},
        {"<double><far_view_distance>-1</far_view_distance></double>",
         "config.xml: far_view_distance is -1, outside its limits 0 to 100000."},
        {"<double><far_view_distance>inf</far_view_distance></double>",
         "config.xml: far_view_distance is inf, outside its limits 0 to 100000."},
        // The same key in another group is not the setting.
        {"<string><size_one_cube>0</size_one_cube></string>", ""},
    };
    testsupport::TempDir dir;
    for (const Case& c : cases) {
        XMLSimple config;
        loadConfig(config, dir, c.entries);
        EXPECT_EQ(GameSettings::limitsProblem(config), c.problem) << c.entries;
    }
}
