// The editor in the real program under the virtual display, played from
// replays written frame by frame: a box built with the keys is saved into
// the world file, undone, loaded back; the menu boxes save and load too and
// show the help picture. The pictures of an open menu box and of the help
// box are kept in the build folder (test-artefacts/).
#include "ReadOnlyFolder.h"
#include "ReplayScript.h"
#include "TestSupport.h"
#include "XMLSimple.h"
#include "world/IndexedWorld.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

using namespace testsupport;

namespace {

const char* const kSaved = "==== World saved to file";

size_t occurrences(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The world file record of a zone without shadows: centre, size, type,
// reserved word and six empty shadow lists.
std::string zoneRecord(float cx, float cy, float cz, float sx, float sy, float sz, int32_t type) {
    std::string r;
    auto f32 = [&](float v) {
        char b[4];
        std::memcpy(b, &v, 4);
        r.append(b, 4);
    };
    auto i32 = [&](int32_t v) {
        char b[4];
        std::memcpy(b, &v, 4);
        r.append(b, 4);
    };
    f32(cx), f32(cy), f32(cz), f32(sx), f32(sy), f32(sz);
    i32(type), i32(0);
    for (int i = 0; i < 6; ++i) i32(0);
    return r;
}


}  // namespace

// The session is played in stages, each stage a replay of every step up to
// it in a fresh copy of the game folder, so the world file can be read after
// a save. A stage that ends by loading the world it saved checks that save
// too: a wrong save would load back as a wrong world.
TEST(EditorEndToEnd, BoxBuiltWithKeysIsSavedUndoneAndLoadedBack) {
    // Cubes of 10 units: the box from (0, 0, 0) to (2, 1, 3) has its centre
    // at (10, 5, 15) and size (20, 10, 30).
    const std::string box = zoneRecord(10, 5, 15, 20, 10, 30, 0);
    ReplayScript session;
    struct Stage {
        std::shared_ptr<GameFolder> dir;  // kept for the pictures
        RunResult run;
        std::string world;
        std::vector<std::string> shots;
    };
    auto play = [&](const char* name) {
        auto dir = std::make_shared<GameFolder>();
        Stage stage{dir, session.play(dir->path()), readFile(dir->file("world.dat")),
                    screenshotsTaken(dir->path())};
        EXPECT_EQ(stage.run.exitStatus, 0) << name << "\n" << stage.run.err;
        return stage;
    };
    {
        GameFolder dir;
        ASSERT_EQ(readFile(dir.file("world.dat")).find(box), std::string::npos);
    }

    // In the first view quadrant Left is x + 1 and Up is z + 1.
    session.keys("a space Left Left Up Up Up Prior space s");
    const Stage built = play("box");
    EXPECT_EQ(occurrences(built.run.out, kSaved), 1u) << built.run.out;
    const std::string& saved = built.world;
    EXPECT_NE(saved.find(box), std::string::npos) << "the box is one zone in the file";

    session.keys("ctrl+z s");
    const Stage undone = play("undo");
    EXPECT_EQ(occurrences(undone.run.out, kSaved), 2u) << undone.run.out;
    EXPECT_NE(undone.run.out.find("Undo: fill"), std::string::npos) << undone.run.out;
    EXPECT_EQ(undone.world.find(box), std::string::npos) << "undone before saving";

    // Redo and save, undo in memory, then load the file: the box is back,
    // the same file again.
    session.keys("ctrl+y s ctrl+z l s");
    const Stage loaded = play("redo and load");
    EXPECT_EQ(occurrences(loaded.run.out, kSaved), 4u) << loaded.run.out;
    EXPECT_NE(loaded.run.out.find("Redo: fill"), std::string::npos) << loaded.run.out;
    EXPECT_NE(loaded.run.out.find("Undo history cleared: world loaded"), std::string::npos);
    EXPECT_EQ(loaded.world, saved) << "redone, saved and loaded back";

    // The main menu box opens at (100, 50) under the "Menu" button; its
    // items are 50 high under a title bar of 30. Its first item replaces it
    // with the help box at (150, 100), which shows the help picture under
    // its title bar. Pictures (F12) of both.
    session.click(760, 15).wait(2).keys("F12");
    session.click(120, 50 + 30 + 20).wait(2).keys("F12");
    // Menu again, then "Save and load" (item 6), whose box opens at
    // (150, 100): the nearest zone of the cursor's region deleted, saved
    // from the menu, undone in memory, then loaded from the menu and saved.
    session.click(760, 15).wait(2).click(120, 50 + 30 + 50 * 6 + 20).wait(2);
    session.keys("d");
    session.click(170, 100 + 30 + 20).wait(2);  // Save world into world.dat [s]
    session.keys("ctrl+z");
    session.click(170, 100 + 30 + 50 + 20).wait(2);  // Load world from world.dat [l]
    session.keys("s");
    const Stage menus = play("menus");
    EXPECT_EQ(occurrences(menus.run.out, kSaved), 6u) << menus.run.out;
    EXPECT_EQ(occurrences(menus.run.out, "==== Loading world done"), 3u) << menus.run.out;
    EXPECT_LT(menus.world.size(), saved.size()) << "the menu's save was loaded from the menu";
    ASSERT_EQ(menus.shots.size(), 2u) << menus.run.out;
    keepPicture(menus.shots[0], "editor-menu-box.png");
    keepPicture(menus.shots[1], "editor-help-box.png");
    EXPECT_NE(brightness(averageColour(menus.shots[1], 200, 200, 300, 300)),
              brightness(averageColour(menus.shots[0], 200, 200, 300, 300)));
}

// The editor's save on a disk that fills up (the world file is bigger than
// the files the game may write: a file size limit, SIGXFSZ ignored) and in
// a game folder that cannot take new files. Each failed save is reported in
// one console line, the previous file stays, and the game goes on: it takes
// more keys, tries the next save and quits normally.
TEST(EditorEndToEnd, AFailedSaveIsReportedAndTheGameGoesOn) {
    const struct {
        const char* what;
        bool readOnlyFolder;
        const char* report;
    } cases[] = {
        {"full disk", false,
         "Could not save world file 'world.dat' (writing: File too large); the previous file "
         "is left as it was\n"},
        {"read-only folder", true,
         "Could not save world file 'world.dat': cannot create a file next to it (Permission "
         "denied); the previous file is left as it was\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        copyGameFolder(dir.path());
        {
            XMLSimple config;
            config.load(dir.file("config.xml"));
            IndexedWorld world(static_cast<float>(config.getDouble("size_one_cube")),
                               config.getInt("size_one_region"));
            // 8000 objects far from the player: a 128 kB world file.
            for (int i = 0; i < 8000; ++i)
                world.addObject(Vector3f(2000.f + float(i % 100), 5.f, 2000.f + float(i / 100)),
                                0);
            ASSERT_TRUE(world.saveWorldTo(dir.file("world.dat")));
        }
        const std::string file = dir.file("world.dat");
        const std::string before = readFile(file);
        ASSERT_GT(before.size(), size_t(128000));
        std::function<void()> inChild = [] {
            signal(SIGXFSZ, SIG_IGN);
            rlimit limit{64 << 10, 64 << 10};
            setrlimit(RLIMIT_FSIZE, &limit);
        };
        if (c.readOnlyFolder) {
            // The console files exist before the folder closes.
            writeFile(dir.file(".stdout.txt"), "");
            writeFile(dir.file(".stderr.txt"), "");
            ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0);
            const std::string problem = readOnlyFolderProblem(dir.path(), dir.path());
            if (!problem.empty()) {
                chmod(dir.path().c_str(), 0755);
                std::cout << "[ SKIPPED  ] no read-only folder here: " << problem << std::endl;
                continue;
            }
            inChild = [] {
                if (!obeyFilePermissions()) _exit(126);
            };
        }
        // The save is tried twice: still running and still editing after the
        // first failure.
        const RunResult r = ReplayScript().keys("a s").wait(5).keys("s").wait(5).play(
            dir.path(), 180, {}, inChild);
        chmod(dir.path().c_str(), 0755);
        EXPECT_EQ(r.exitStatus, 0) << r.err;
        EXPECT_EQ(occurrences(r.out, c.report), 2u) << r.out;
        EXPECT_EQ(occurrences(r.out, kSaved), 0u) << r.out;
        EXPECT_FALSE(fileExists(dir.file("world.dat.tmp")));
        EXPECT_EQ(r.err.find("ERROR"), std::string::npos) << r.err;
        EXPECT_EQ(readFile(file), before);
    }
}
