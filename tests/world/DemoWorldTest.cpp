// The demo world of the game folder, as the world tool builds it: the same
// bytes from every build, and a world the demo game can be played in (the
// start on solid ground, every gem in free air, the ferry over the water).
#include "WorldTestSupport.h"

#include "TestSupport.h"

#include <vector>

using testsupport::readFile;
using testsupport::runCommand;
using testsupport::TempDir;
using worldtest::HeadlessWorld;

namespace {

class DemoWorld : public HeadlessWorld {
protected:
    void SetUp() override { makeWorld(10.f, 16); }
    TempDir dir;
};

TEST_F(DemoWorld, TwoBuildsGiveTheSameBytes) {
    const std::string again = dir.file("world.dat");
    ASSERT_EQ(runCommand(testsupport::worldbuilderPath() + " demo " + testsupport::gameDir() +
                         "/config.xml " + testsupport::gameDir() + "/world_heightmap.png " + again),
              0);
    const std::string built = readFile(testsupport::gameDir() + "/world.dat");
    EXPECT_GT(built.size(), 100000u);
    EXPECT_TRUE(readFile(again) == built) << "the demo world differs between two builds";
}

TEST_F(DemoWorld, IsPlayableFromItsStart) {
    world->loadWorldFrom(testsupport::gameDir() + "/world.dat");
    auto solid = [](float x, float y, float z) {
        return worldIndexator->collidesWithPoint(Vector3f(x, y, z));
    };
    // The script's start (-445, 180, -255): paving under the feet, two
    // cubes of air above.
    EXPECT_TRUE(solid(-445.f, 175.f, -255.f));
    EXPECT_FALSE(solid(-445.f, 185.f, -255.f));
    EXPECT_FALSE(solid(-445.f, 195.f, -255.f));
    // The way the player walks first: north to the first gem, then west
    // off the open edge of the world, feet and head free all along.
    for (float h : {5.f, 15.f}) {
        for (float z = -255.f; z > -330.f; z -= 5.f) EXPECT_FALSE(solid(-445.f, 180.f + h, z)) << z;
        for (float x = -445.f; x > -700.f; x -= 5.f) EXPECT_FALSE(solid(x, 180.f + h, -315.f)) << x;
    }

    std::vector<Vector3f> gems, ferries;
    for (WorldRegion* r : worldIndexator->tableRegions)
        for (const CustomObject& o : r->customObjects)
            (o.id == 0 ? gems : ferries).push_back(o.position);
    EXPECT_EQ(gems.size(), 8u) << "the script counts eight gems";
    ASSERT_EQ(ferries.size(), 1u);
    for (const Vector3f& g : gems) {
        EXPECT_FALSE(solid(g.x(), g.y(), g.z())) << g.x() << " " << g.y() << " " << g.z();
        EXPECT_FALSE(solid(g.x(), g.y() + 5.f, g.z())) << g.x() << " " << g.y() << " " << g.z();
    }
    // The ferry's whole way (140 units along x) is free above the water.
    const Vector3f f = ferries[0];
    for (float dx = -15.f; dx <= 155.f; dx += 5.f)
        for (float dz = -15.f; dz <= 15.f; dz += 5.f)
            EXPECT_FALSE(solid(f.x() + dx, f.y() + 5.f, f.z() + dz)) << dx << " " << dz;
}

}  // namespace
