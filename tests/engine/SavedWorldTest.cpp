// The world part of saved games in-process, on a world without window in a
// temporary game folder: the changes written and brought back over a world
// changed since (only the regions concerned made again), the stamps that
// tie the companion to its saved game and its world file, and the damaged
// companions refused naming the byte.
#include "engine/SavedWorld.h"
#include "TestSupport.h"
#include "TestWorld.h"
#include "world/IndexedWorld.h"
#include "world/WorldCubes.h"
#include "world/WorldFileWriter.h"
#include "world/WorldIndexator.h"
#include "world/WorldRegion.h"
#include "worldgen/CubeBoxFill.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <sstream>

using testsupport::headlessWorld;
using testsupport::WorkingDirectory;

namespace {

// A region's content as comparable text.
std::string describe(const WorldRegion& r) {
    std::ostringstream s;
    for (const CubeZone& z : r.zones)
        s << "zone " << z.id << " " << z.position.x() << "," << z.position.y() << ","
          << z.position.z() << " " << z.size.x() << "," << z.size.y() << "," << z.size.z() << "; ";
    for (const CustomObject& o : r.customObjects)
        s << "object " << o.id << " " << o.position.x() << "," << o.position.y() << ","
          << o.position.z() << " " << o.localVariable1 << " " << o.localVariable2 << "; ";
    return s.str();
}

std::vector<std::string> describeAll() {
    std::vector<std::string> all;
    for (const WorldRegion* r : worldIndexator->tableRegions) all.push_back(describe(*r));
    return all;
}

}  // namespace

class SavedWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        inDir.reset(new WorkingDirectory(dir.path()));
        // Cubes of 10, regions of 4 cubes; a floor and two objects in the
        // world file.
        world = headlessWorld(10.f, 4, {{"stone.png", true}, {"leaves.png", false}});
        ASSERT_TRUE(fillBoxWithCubes(*world, Int3(-6, 0, -6), Int3(6, 1, 6), 0));
        world->addObject(Vector3f(5, 15, 5), 1);
        world->addObject(Vector3f(-25, 15, 5), 1);
        ASSERT_TRUE(world->saveWorld());
    }
    void TearDown() override {
        world.reset();
        inDir.reset();
    }
    WorldRegion& regionAt(const Vector3f& p) {
        return *worldIndexator->getRegion(worldIndexator->toLocalIndex(p));
    }
    // A game's changes: cubes taken across a border, a tower built, an
    // object of the world file taken, one made, a variable set.
    void play() {
        WorldCubes(*worldIndexator, 10.f).removeBox(Int3(2, 0, 2), Int3(5, 1, 5));
        ASSERT_TRUE(fillBoxWithCubes(*world, Int3(-5, 1, -5), Int3(-4, 4, -4), 1));
        regionAt(Vector3f(-25, 15, 5)).removeObjectAt(0);
        world->addObject(Vector3f(35, 25, 35), 2);
        regionAt(Vector3f(5, 15, 5)).customObjects[0].localVariable1 = 7.5f;
    }
    std::vector<unsigned char> companion(const std::vector<unsigned char>& savedGame) {
        SavedWorldContents header;
        header.savedGame = SavedWorld::identify(savedGame.data(), savedGame.size());
        header.worldFile = SavedWorld::worldFileIdentity(*world);
        header.cubesPerRegion = 4;
        header.sizeOneCube = 10.f;
        WorldFileWriter out;
        SavedWorld::write(out, *worldIndexator, header);
        return std::vector<unsigned char>(out.data(), out.data() + out.size());
    }
    testsupport::TempDir dir;
    std::unique_ptr<testsupport::WorkingDirectory> inDir;
    std::unique_ptr<IndexedWorld> world;
};

TEST_F(SavedWorldTest, ChangesComeBackOverAWorldChangedSinceAndOnlyTheirRegionsChange) {
    play();
    const std::vector<std::string> saved = describeAll();
    const std::vector<unsigned char> bytes = companion({1, 2, 3});

    // After the save the game goes on: more cubes go, another tower, an
    // object moves away, a variable changes.
    WorldCubes(*worldIndexator, 10.f).removeBox(Int3(-6, 0, -6), Int3(-3, 1, -3));
    ASSERT_TRUE(fillBoxWithCubes(*world, Int3(1, 1, -4), Int3(2, 3, -3), 0));
    regionAt(Vector3f(5, 15, 5)).customObjects[0].localVariable2 = -1.f;
    const Int3 quiet = worldIndexator->toLocalIndex(Vector3f(-35, 5, 35));
    const uint64_t quietStamp = worldIndexator->getRegion(quiet)->zonesStamp;
    ASSERT_NE(describeAll(), saved);

    SavedWorldContents contents;
    ASSERT_EQ(SavedWorld::parse(bytes.data(), bytes.size(), contents), "");
    ASSERT_EQ(SavedWorld::apply(contents, *world), "");
    EXPECT_EQ(describeAll(), saved);
    // A region neither changed nor listed keeps its zones and mesh stamp.
    EXPECT_EQ(worldIndexator->getRegion(quiet)->zonesStamp, quietStamp);
    // Brought back twice, nothing moves.
    ASSERT_EQ(SavedWorld::apply(contents, *world), "");
    EXPECT_EQ(describeAll(), saved);
    // The changes are again what a new save lists.
    EXPECT_EQ(companion({1, 2, 3}), bytes);
}

TEST_F(SavedWorldTest, TheCompanionIsTiedToItsSavedGameAndNamesTheWorldFile) {
    play();
    const std::vector<unsigned char> game = {9, 9, 9, 9};
    const std::vector<unsigned char> bytes = companion(game);
    testsupport::writeFile("a.sav.world", std::string(bytes.begin(), bytes.end()));
    const std::vector<std::string> saved = describeAll();
    WorldCubes cubes(*worldIndexator, 10.f);

    // Another saved game's companion (a save cut short between the two
    // files): one line, the world as it is.
    cubes.removeBox(Int3(-6, 0, -6), Int3(6, 1, 6));
    const std::vector<std::string> changed = describeAll();
    const std::vector<unsigned char> other = {1, 2};
    testing::internal::CaptureStdout();
    SavedWorld::load("a.sav", other.data(), other.size(), *world);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "World changes a.sav.world do not belong to saved game a.sav (the save was cut "
              "short between the two files); the world is left as it is\n");
    EXPECT_EQ(describeAll(), changed);

    // Its own saved game: silently back as saved.
    testing::internal::CaptureStdout();
    SavedWorld::load("a.sav", game.data(), game.size(), *world);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(describeAll(), saved);

    // The editor saved the world file since (without the floor): one line,
    // and the changes still apply region by region over the new file.
    cubes.removeBox(Int3(-6, 0, -6), Int3(6, 1, 6));
    ASSERT_TRUE(world->saveWorld());
    testing::internal::CaptureStdout();
    SavedWorld::load("a.sav", game.data(), game.size(), *world);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "World changes a.sav.world were made against another world.dat; they are "
              "applied region by region\n");
    EXPECT_EQ(cubes.cubeAt(Int3(-5, 2, -5)), 1);    // the tower's region is listed
    EXPECT_EQ(cubes.cubeAt(Int3(4, 0, 3)), -1);     // taken in the game, also listed
    EXPECT_EQ(cubes.cubeAt(Int3(-6, 0, 0)), -1);    // a region not listed: the new file

    // No companion: nothing at all.
    testing::internal::CaptureStdout();
    SavedWorld::load("b.sav", game.data(), game.size(), *world);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(SavedWorldTest, DamagedCompanionsAreRefusedNamingTheByte) {
    const std::string folder = std::string(BLOCKSCAPE_TEST_SOURCE_DIR) + "/../fuzz/regression/savedworld/";
    struct Case {
        const char* file;
        const char* problem;  // empty: accepted
    };
    const Case cases[] = {
        {"no-regions.world", ""},
        {"one-region.world", ""},
        {"objects-only.world", ""},
        {"shadow-points.world", ""},
        {"cut-header.world", "the header is cut short: 56 bytes needed, 30 there (at byte 30 of 30)"},
        {"bad-magic.world", "it does not begin with \"WCHANGES\" (at byte 0 of 56)"},
        {"bad-version.world", "version 2 is not 1 (at byte 8 of 56)"},
        {"huge-region-count.world", "the region count 2147483647 does not fit in the bytes left (at byte 52 of 56)"},
        {"negative-region-count.world", "the region count -1 does not fit"},
        {"zone-outside-region.world", "a zone is not a box inside its region (at byte 73 of 133)"},
        {"zone-negative-size.world", "a zone is not a box inside its region (at byte 73"},
        {"zone-nan.world", "a zone is not a box inside its region"},
        {"zone-bad-type.world", "zone cube type -3 is not 0 to 65535 (at byte 97 of 133)"},
        {"huge-zone-count.world", "the zone count 268435456 does not fit in the bytes left (at byte 69 of 73)"},
        {"huge-shadow-count.world", "the shadow point count 2147483632 does not fit in the bytes left (at byte 105 of 133)"},
        {"object-bad-type.world", "object type 70000 is not 0 to 65535 (at byte 85"},
        {"object-outside-region.world", ""},  // moved while drawn: kept as it was
        {"object-far-away.world", "an object position is not finite within 1e9 (at byte 73 of 97)"},
        {"object-infinite-variable.world", "an object variable is not a finite number (at byte 89 of 97)"},
        {"duplicate-region.world", "a region is listed twice (at byte 73 of 90)"},
        {"unknown-flags.world", "unknown region flags 7 (at byte 68 of 73)"},
        {"region-index-far.world", "a region index is out of range (at byte 56 of 73)"},
        {"bytes-after-end.world", "3 bytes follow the last region (at byte 56 of 59)"},
        {"zero-cube.world", "the cube and region sizes are not positive (at byte 44"},
        {"cut-object.world", "the object count 1 does not fit in the bytes left (at byte 69 of 92)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string bytes = testsupport::readFile(folder + c.file);
        ASSERT_FALSE(bytes.empty());
        SavedWorldContents contents;
        const std::string problem = SavedWorld::parse(
            reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), contents);
        if (*c.problem == 0) EXPECT_EQ(problem, "");
        else EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }
    // A region table beyond its limits is refused when applied, before
    // anything changes.
    const std::string wide = testsupport::readFile(folder + "table-too-wide.world");
    SavedWorldContents contents;
    ASSERT_EQ(SavedWorld::parse(reinterpret_cast<const unsigned char*>(wide.data()), wide.size(),
                                contents),
              "");
    const std::vector<std::string> before = describeAll();
    EXPECT_NE(SavedWorld::apply(contents, *world).find("the region table cannot grow"),
              std::string::npos);
    EXPECT_EQ(describeAll(), before);
}
