// The world file: its exact layout, loading a file written field by field,
// the save and load round trip, damaged files and an interrupted save.
#include "WorldTestSupport.h"

#include "TestSupport.h"
#include "world/WorldFileWriter.h"
#include "platform/Platform.h"

#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstdio>
#include <set>

using testsupport::readFile;
using testsupport::TempDir;
using testsupport::writeFile;
using worldtest::HeadlessWorld;

namespace {

// Forking a process that holds a GL window is not safe: once another test
// of this program has opened one, death tests run in a fresh process.
void useDeathTestStyle() {
    // "threadsafe" makes each death check start the test program anew and run only that test up to
    // the check, which is slower but inherits no open window; "fast" forks the running process as
    // it is.
    GTEST_FLAG_SET(death_test_style, platform::hasCurrentWindow() ? "threadsafe" : "fast");
}

// Each test gets a fresh world and its own temporary folder; files written by one test never reach
// the next one.
class WorldFile : public HeadlessWorld {
protected:
    // The save layout test below counts on this empty world: two cube types and a 2 x 2 x 2 table
    // of empty regions starting at (-1, -1, -1).
    void SetUp() override { makeWorld(10.f, 16); }
    // Every file name resolves inside the temporary folder; the default name is the one the folder
    // listing expects to find alone.
    std::string path(const std::string& name = "world.dat") { return dir.file(name); }
    // Every entry of the temporary folder.
    std::vector<std::string> folderEntries() {
        // The order readdir gives is unspecified, which is why callers only compare against
        // one-name lists; a folder that cannot be opened yields an empty list.
        std::vector<std::string> names;
        if (DIR* d = opendir(dir.path().c_str())) {
            while (dirent* e = readdir(d))
                if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                    names.push_back(e->d_name);
            closedir(d);
        }
        return names;
    }
    // Saves as on a disk that is full after `bytes` bytes of one file; the
    // console output goes to `console`.
    bool saveWithFileSizeLimit(rlim_t bytes, std::string& console) {
        rlimit before;
        getrlimit(RLIMIT_FSIZE, &before);
        // A write past RLIMIT_FSIZE raises SIGXFSZ, which kills the process by default; ignored,
        // the write fails with EFBIG instead, the "File too large" text the console check expects.
        void (*handler)(int) = signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit drops; keeping the hard limit lets the later setrlimit raise it back
        // without privileges.
        rlimit limit{bytes, before.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
        ::testing::internal::CaptureStdout();
        const bool saved = world->saveWorldTo(path());
        console = ::testing::internal::GetCapturedStdout();
        // The limit is restored before the signal handler, so no write can happen while the signal
        // is default and the limit is still low.
        setrlimit(RLIMIT_FSIZE, &before);
        signal(SIGXFSZ, handler);
        return saved;
    }
    TempDir dir;
};

// A file with two cube types, a 2 x 2 x 2 table and, in region (1, 1, 1),
// two zones (shadow lists, a fully shadowed face, reserved bits) followed
// by 12 extra bytes; in region (0, 1, 1) two objects.
worldtest::Bytes handWrittenFile() {
    // Region layout as used here: zone count, count of extra bytes, the zones, the extra bytes,
    // object count, one more word (zero in every file here), then the objects as a position and a
    // type.
    worldtest::Bytes b;
    b.raw("WORLD").i32(1).i32(2);
    // The four booleans land in repeatTexture, keepTextureScale, fixedTextureOffset and
    // collidable, in that order, as the load test checks.
    b.cubeType("grass_top.png", true, false, true, true);
    b.cubeType("leaves.png", false, true, false, false);
    b.i32(-1).i32(-1).i32(-1).i32(2).i32(2).i32(2);
    // Regions follow one another with x outermost and z innermost.
    for (int x = 0; x < 2; ++x)
        for (int y = 0; y < 2; ++y)
            for (int z = 0; z < 2; ++z) {
                if (x == 1 && y == 1 && z == 1) {
                    b.i32(2).i32(12);
                    // Each zone is position, size, cube type and a reserved word carried through
                    // unchanged; then come six face words, each a point count followed by the
                    // points.
                    b.vec(5.f, 15.f, 25.f).vec(10.f, 30.f, 50.f).i32(1).i32(0x7eadbeef);
                    b.i32(3).vec(1, 2, 3).vec(4, 5, 6).vec(7, 8, 9);  // -X
                    b.i32(0);                                          // +X
                    b.i32(-1);                                         // -Y: fully shadowed
                    // Any negative count other than -1 reads as neither fully shadowed nor holding
                    // points, so face 3 comes back unflagged and empty.
                    b.i32(-7);                                         // +Y: none
                    b.i32(0).i32(0);
                    b.vec(100.f, 100.f, 100.f).vec(20.f, 20.f, 20.f).i32(0).i32(0);
                    for (int i = 0; i < 5; ++i) b.i32(-1);
                    b.i32(3).vec(0.5f, 0.25f, 0.125f).vec(1, 1, 1).vec(2, 2, 2);  // +Z
                    // Exactly the 12 bytes that the count above announces; the loader skips them,
                    // so they are not read as objects.
                    b.raw("twelve bytes");
                    b.i32(0).i32(0);
                } else if (x == 0 && y == 1 && z == 1) {
                    b.i32(0).i32(0);
                    b.i32(2).i32(0);
                    b.vec(-3.f, 4.f, 5.f).i32(1);
                    b.vec(-6.f, 7.f, 8.f).i32(0);
                } else {
                    b.emptyRegion();
                }
            }
    return b;
}

// Size worked out: 5 magic + 4 version + 4 type count = 13; stone.png is 6 x (4 + 9) + 4 = 82 and
// leaves.png 6 x (4 + 10) + 4 = 88; the table origin and size take 24; 8 empty regions take 128;
// 335 bytes in all.
TEST_F(WorldFile, EmptyWorldHasTheSmallestLayout) {
    world->saveWorldTo(path());
    worldtest::Bytes want;
    want.raw("WORLD").i32(1).i32(2);
    want.cubeType("stone.png", true, true, true, true);
    want.cubeType("leaves.png", true, true, true, false);
    want.i32(-1).i32(-1).i32(-1).i32(2).i32(2).i32(2);
    for (int i = 0; i < 8; ++i) want.emptyRegion();
    const std::string got = readFile(path());
    EXPECT_EQ(got.size(), 5u + 4 + 4 + (6 * (4 + 9) + 4) + (6 * (4 + 10) + 4) + 24 + 8 * 16);
    EXPECT_EQ(got, want.data);
    // The saved file is alone, so no temporary file is left beside it.
    EXPECT_EQ(folderEntries(), (std::vector<std::string>{"world.dat"}));
}

TEST_F(WorldFile, LoadsAFileWrittenFieldByField) {
    writeFile(path(), handWrittenFile().data);
    world->loadWorldFrom(path());

    ASSERT_EQ(world->getNbCubeType(), 2);
    CubeType* grass = cubeTypeManager->cubeTypes[0];
    CubeType* leaves = cubeTypeManager->cubeTypes[1];
    for (int f = 0; f < 6; ++f) EXPECT_EQ(grass->textureFaceName[f], "grass_top.png");
    EXPECT_TRUE(grass->repeatTexture);
    EXPECT_FALSE(grass->keepTextureScale);
    EXPECT_TRUE(grass->fixedTextureOffset);
    EXPECT_TRUE(grass->collidable);
    EXPECT_FALSE(leaves->repeatTexture);
    EXPECT_TRUE(leaves->keepTextureScale);
    EXPECT_FALSE(leaves->fixedTextureOffset);
    EXPECT_FALSE(leaves->collidable);
    // Loading only records the types; none of them is marked in use yet and no texture is loaded.
    EXPECT_FALSE(grass->inUse);
    EXPECT_FALSE(grass->texturesLoaded());

    EXPECT_EQ(worldIndexator->tableRegionOrigin, Int3(-1, -1, -1));
    EXPECT_EQ(worldIndexator->tableRegionSize, Int3(2, 2, 2));
    // Local index (1, 1, 1) with the table origin at (-1, -1, -1) is the last region written by
    // the loop.
    WorldRegion* r = worldIndexator->getRegion(Int3(1, 1, 1));
    ASSERT_EQ(r->zones.size(), 2u);
    const CubeZone& a = r->zones[0];
    EXPECT_EQ(a.position, Vector3f(5.f, 15.f, 25.f));
    EXPECT_EQ(a.size, Vector3f(10.f, 30.f, 50.f));
    EXPECT_EQ(a.id, 1);
    EXPECT_EQ(a.reserved, 0x7eadbeefu);
    ASSERT_EQ(a.shadowTriangles(SHADOW_NEG_X).size(), 3u);
    EXPECT_EQ(a.shadowTriangles(SHADOW_NEG_X)[2], Vector3f(7, 8, 9));
    for (int i = 1; i < 6; ++i) EXPECT_TRUE(a.shadowTriangles(i).empty()) << i;
    const bool fullyA[6] = {false, false, true, false, false, false};
    const CubeZone& b = r->zones[1];
    const bool fullyB[6] = {true, true, true, true, true, false};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(a.faceFullyShadowed[i], fullyA[i]) << i;
        EXPECT_EQ(b.faceFullyShadowed[i], fullyB[i]) << i;
    }
    ASSERT_EQ(b.shadowTriangles(SHADOW_POS_Z).size(), 3u);
    EXPECT_EQ(b.shadowTriangles(SHADOW_POS_Z)[0], Vector3f(0.5f, 0.25f, 0.125f));
    // The zone region holds no objects, which shows the 12 extra bytes were skipped rather than
    // read as objects.
    EXPECT_TRUE(r->customObjects.empty());

    WorldRegion* o = worldIndexator->getRegion(Int3(0, 1, 1));
    ASSERT_EQ(o->customObjects.size(), 2u);
    EXPECT_EQ(o->customObjects[0].position, Vector3f(-3.f, 4.f, 5.f));
    EXPECT_EQ(o->customObjects[0].id, 1);
    EXPECT_EQ(o->customObjects[1].id, 0);
    int filled = 0;
    for (WorldRegion* w : worldIndexator->tableRegions) filled += w->hasContent();
    EXPECT_EQ(filled, 2);
}

TEST_F(WorldFile, SaveAndLoadKeepEverythingButObjectVariables) {
    const int sand = world->addCubeType({"t.png", "b.png", "f.png", "k.png", "l.png", "r.png"},
                                        {false, true, false}, true);
    // If regions are 160 units wide, x = -495 falls in region -4 (floor of -3.09), so the table
    // widens along x from -1..0 to -4..0, size 5, as checked after loading.
    ASSERT_TRUE(world->addZone(Vector3f(10, 10, 10), Vector3f(-495, 5, 5), sand));  // grows
    ASSERT_TRUE(world->addZone(Vector3f(20, 10, 10), Vector3f(10, 5, 5), solid));
    ASSERT_TRUE(world->addZone(Vector3f(10, 10, 10), Vector3f(25, 5, 5), ghost));
    world->addObject(Vector3f(1, 2, 3), 3);
    world->addObject(Vector3f(4, 5, 6), 0);
    WorldRegion* r = worldIndexator->getRegion(worldIndexator->toLocalIndex(Vector3f(1, 1, 1)));
    CubeZone& shaded = r->zones[0];
    // Face 2 is flagged fully shadowed and also given points; after reloading it is flagged but
    // holds no points, so the flag wins over the list.
    shaded.faceFullyShadowed[2] = true;
    shaded.setShadowTriangles(2, {Vector3f(1, 1, 1), Vector3f(2, 2, 2), Vector3f(3, 3, 3)});
    shaded.setShadowTriangles(5, {Vector3f(4, 4, 4), Vector3f(5, 5, 5), Vector3f(6, 6, 6)});
    // These per-object variables are not saved: both read zero after loading.
    r->customObjects[0].localVariable1 = 8.f;
    r->customObjects[1].localVariable2 = -2.f;
    world->saveWorldTo(path());
    const std::string first = readFile(path());

    // Clearing the regions and dropping the third type makes the load rebuild both itself, rather
    // than find them still in place.
    world->clearAllRegions();
    world->removeLastCubeType();
    world->loadWorldFrom(path());

    EXPECT_EQ(world->getNbCubeType(), 3);
    EXPECT_EQ(cubeTypeManager->cubeTypes[2]->textureFaceName[FACE_BACK], "k.png");
    EXPECT_FALSE(cubeTypeManager->cubeTypes[2]->repeatTexture);
    EXPECT_FALSE(cubeTypeManager->cubeTypes[1]->collidable);
    EXPECT_EQ(worldIndexator->tableRegionOrigin, Int3(-4, -1, -1));
    EXPECT_EQ(worldIndexator->tableRegionSize, Int3(5, 2, 2));
    r = worldIndexator->getRegion(worldIndexator->toLocalIndex(Vector3f(1, 1, 1)));
    ASSERT_EQ(r->zones.size(), 2u);
    EXPECT_EQ(r->zones[0].id, solid);
    EXPECT_EQ(r->zones[1].id, ghost);
    EXPECT_TRUE(r->zones[0].faceFullyShadowed[2]);
    EXPECT_TRUE(r->zones[0].shadowTriangles(2).empty());
    EXPECT_EQ(r->zones[0].shadowTriangles(5).size(), 3u);
    ASSERT_EQ(r->customObjects.size(), 2u);
    EXPECT_EQ(r->customObjects[0].id, 3);
    EXPECT_EQ(r->customObjects[1].position, Vector3f(4, 5, 6));
    for (const CustomObject& o : r->customObjects) {
        EXPECT_EQ(o.localVariable1, 0.f);
        EXPECT_EQ(o.localVariable2, 0.f);
    }
    WorldRegion* far = worldIndexator->getRegion(worldIndexator->toLocalIndex(Vector3f(-495, 5, 5)));
    ASSERT_EQ(far->zones.size(), 1u);
    EXPECT_EQ(far->zones[0].id, sand);

    // Saving what was loaded gives the same bytes.
    world->saveWorldTo(path("again.dat"));
    EXPECT_EQ(readFile(path("again.dat")), first);
}

TEST_F(WorldFile, RegionsGoToTheirAbsoluteIndexWhateverTheFileOrigin) {
    // A file whose table starts at (0, 0, 0): its cell (0, 0, 0) is region
    // (0, 0, 0), not the table's first cell.
    worldtest::Bytes b;
    // Zero cube types, a table origin of (0, 0, 0) and a size of 1 x 1 x 1; the next line is that
    // single region, holding one object at (1, 2, 3).
    b.raw("WORLD").i32(1).i32(0).i32(0).i32(0).i32(0).i32(1).i32(1).i32(1);
    b.i32(0).i32(0).i32(1).i32(0).vec(1, 2, 3).i32(0);
    writeFile(path(), b.data);
    world->loadWorldFrom(path());
    // The table does not move to the file's origin; the fixture's table already covers absolute
    // region (0, 0, 0).
    EXPECT_EQ(worldIndexator->tableRegionOrigin, Int3(-1, -1, -1));
    WorldRegion* r = worldIndexator->getRegion(worldIndexator->toLocalIndex(Vector3f(1, 2, 3)));
    EXPECT_EQ(r->customObjects.size(), 1u);
}

TEST_F(WorldFile, StarterWorldOfTheGameFolderLoadsWithItsContent) {
    world->loadWorldFrom(testsupport::starterDir() + "/world.dat");
    EXPECT_EQ(world->getNbCubeType(), 13);
    EXPECT_TRUE(worldIndexator->tableRegionOrigin <= Int3(-1, -1, -1));
    int zones = 0;
    std::set<int> objectTypes;
    for (WorldRegion* r : worldIndexator->tableRegions) {
        for (const CubeZone& z : r->zones) {
            ++zones;
            EXPECT_TRUE(z.hasValidType());
            // Every zone lies in the region that holds it.
            EXPECT_EQ(worldIndexator->toLocalIndex(z.position),
                      worldIndexator->toLocalIndex(z.position - z.size * 0.49f));
        }
        for (const CustomObject& o : r->customObjects) objectTypes.insert(o.id);
    }
    EXPECT_GT(zones, 100);
    EXPECT_EQ(objectTypes, (std::set<int>{0, 1}));
    // Solid ground under the origin, air above it.
    EXPECT_TRUE(worldIndexator->collidesWithPoint(Vector3f(-15.f, -5.f, -15.f)));
    EXPECT_FALSE(worldIndexator->collidesWithPoint(Vector3f(-15.f, 5.f, -15.f)));
}

using WorldFileDeathTest = WorldFile;

TEST_F(WorldFileDeathTest, DamagedFilesEndWithAReportNamingTheFile) {
    useDeathTestStyle();
    const std::string good = handWrittenFile().data;
    // Each call builds a fresh byte builder, so the cases do not share bytes.
    auto header = [] { return worldtest::Bytes().raw("WORLD").i32(1); };
    // No cube types, then a table of the given origin and size.
    auto tableOf = [&](Int3 o, Int3 sz) {
        return header().i32(0).i32(o.x()).i32(o.y()).i32(o.z()).i32(sz.x()).i32(sz.y()).i32(sz.z());
    };
    // The argument is ignored: every use gives no cube types and a 2 x 2 x 2 table at (-1, -1,
    // -1), with no region bytes after it.
    auto table = [&](worldtest::Bytes) { return tableOf(Int3(-1, -1, -1), Int3(2, 2, 2)); };
    struct Case {
        const char* what;
        std::string bytes;
        const char* message;
    };
    // Messages are regular expressions, so parentheses are escaped; the 200 padding bytes make the
    // loader reject a count against the bytes left, not merely hit the end of the file.
    const Case cases[] = {
        {"empty file", "", "not a world file"},
        {"wrong magic", "WORLF" + good.substr(5), "std::string\\(buf\\) == std::string\\(\"WORLD\"\\)"},
        {"wrong version", worldtest::Bytes().raw("WORLD").i32(2).data + good.substr(9), "versionFile == 1.*version 2"},
        {"no version", "WORLD", "versionFile == 1"},
        {"huge cube type count", header().i32(0x7fffffff).data, "cube type count: count 2147483647 cannot fit"},
        {"negative cube type count", header().i32(-2).data, "cube type count: negative count"},
        {"huge face name", header().i32(1).i32(0x40000000).data + std::string(40, 'x'),
         "top face name is cut short"},
        {"negative face name", header().i32(1).i32(-5).data + std::string(40, 'x'), "negative length"},
        {"huge table", tableOf(Int3(-1, -1, -1), Int3(1000, 1000, 1000)).data,
         "give more than 2097152 regions"},
        {"table too long on an axis", tableOf(Int3(-1, -1, -1), Int3(2, 5000, 2)).data,
         "region table size \\(2, 5000, 2\\) is not 1 to 1024"},
        {"empty table", tableOf(Int3(-1, -1, -1), Int3(2, 0, 2)).data, "is not 1 to 1024"},
        {"table beyond the bounds", tableOf(Int3(-2000000, -1, -1), Int3(2, 2, 2)).data,
         "beyond 1024 regions along an axis"},
        {"table bigger than the file", table(header()).data, "region table: count 8 cannot fit"},
        {"huge zone count", table(header()).data + worldtest::Bytes().i32(0x10000000).i32(0).data + std::string(200, '\0'),
         "zone count: count 268435456"},
        {"huge shadow point count",
         table(header()).data + worldtest::Bytes().i32(1).i32(0).vec(0, 0, 0).vec(1, 1, 1).i32(0).i32(0).i32(0x20000000).data + std::string(200, '\0'),
         "zone shadow list: count 536870912"},
        {"negative zone type",
         table(header()).data + worldtest::Bytes().i32(1).i32(0).vec(0, 0, 0).vec(1, 1, 1).i32(-4).data + std::string(200, '\0'),
         "zone with negative cube type -4"},
        {"extra bytes beyond the end", table(header()).data + worldtest::Bytes().i32(0).i32(5000).data + std::string(200, '\0'),
         "zone list extra bytes is cut short"},
        {"huge object count", table(header()).data + worldtest::Bytes().i32(0).i32(0).i32(0x7ffffff0).i32(0).data + std::string(200, '\0'),
         "custom object count: count"},
        {"negative object type", table(header()).data + worldtest::Bytes().i32(0).i32(0).i32(1).i32(0).vec(1, 1, 1).i32(-1).data + std::string(200, '\0'),
         "custom object type -1 is not 0 to 65535 \\(at byte 65 of"},
        // The script keeps state for every type number up to the largest.
        {"huge object type", table(header()).data + worldtest::Bytes().i32(0).i32(0).i32(1).i32(0).vec(1, 1, 1).i32(0x7fffffff).data + std::string(200, '\0'),
         "custom object type 2147483647 is not 0 to 65535 \\(at byte 65 of"},
        {"first object type too big", table(header()).data + worldtest::Bytes().i32(0).i32(0).i32(1).i32(0).vec(1, 1, 1).i32(65536).data + std::string(200, '\0'),
         "custom object type 65536 is not 0 to 65535"},
    };
    // Byte 65 of the object cases: 5 + 4 + 4 + 24 = 37 bytes of header and table, then zone count,
    // extra count, object count and the extra word take 16, and the position 12, so the type
    // starts at byte 65.
    for (const Case& c : cases) {
        writeFile(path(), c.bytes);
        // Each load runs in a separate process that must exit with code 1, with its error output
        // matching the message.
        EXPECT_EXIT(world->loadWorldFrom(path()), ::testing::ExitedWithCode(1), c.message)
            << c.what;
    }
    EXPECT_EXIT(world->loadWorldFrom(path("missing.dat")), ::testing::ExitedWithCode(1),
                "fd != NULL.*missing.dat");
    // Passing the folder itself must be refused as a file that is not regular.
    EXPECT_EXIT(world->loadWorldFrom(dir.path()), ::testing::ExitedWithCode(1),
                "is not a regular file");
}

TEST_F(WorldFileDeathTest, EveryTruncationIsReportedAsDamage) {
    useDeathTestStyle();
    const worldtest::Bytes file = handWrittenFile();
    // Cut at the start of every field and one byte into it.
    for (size_t start : file.fieldStarts)
        for (size_t n : {start, start + 1}) {
            writeFile(path(), file.data.substr(0, n));
            // Cuts before byte 5 fall inside the magic and cuts before byte 9 inside the version;
            // all later cuts must name the damaged file.
            const char* expected = n < 5   ? "not a world file"
                                   : n < 9 ? "versionFile == 1"
                                           : "World file '.*world.dat' is damaged";
            EXPECT_EXIT(world->loadWorldFrom(path()), ::testing::ExitedWithCode(1), expected)
                << "cut after " << n << " bytes";
        }
}

// A save that fails says so on the console and returns false; the world
// goes on, and the previous file stays as it was, with no temporary left.
TEST_F(WorldFile, AFailedSaveLeavesThePreviousFileIntact) {
    ASSERT_TRUE(world->saveWorldTo(path()));
    const std::string before = readFile(path());
    // A much bigger world, saved while the disk "fills up" after 4 kB.
    for (int i = 0; i < 400; ++i)
        ASSERT_TRUE(world->addZone(Vector3f(10, 10, 10), Vector3f(5.f + 10.f * float(i % 16), 5,
                                                                  5.f + 10.f * float(i / 16)),
                                   solid));
    std::string console;
    // A 4096-byte limit is far below the size of a world with 400 zones, so the write fails
    // partway.
    EXPECT_FALSE(saveWithFileSizeLimit(4096, console));
    EXPECT_NE(console.find("Could not save world file '" + path() +
                           "' (writing: File too large); the previous file is left as it was\n"),
              std::string::npos)
        << console;
    // No success message may appear alongside the failure.
    EXPECT_EQ(console.find("World saved"), std::string::npos) << console;
    // The earlier file is unchanged byte for byte, and no temporary file is left behind.
    EXPECT_EQ(readFile(path()), before);
    EXPECT_EQ(folderEntries(), (std::vector<std::string>{"world.dat"}));
    // A folder that cannot take the temporary file.
    ::testing::internal::CaptureStdout();
    // The folder is missing, so the save fails before any byte is written.
    EXPECT_FALSE(world->saveWorldTo(path("no-such-folder/world.dat")));
    console = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(console.find("Could not save world file '" + path("no-such-folder/world.dat") +
                           "': cannot create a file next to it (No such file or directory)"),
              std::string::npos)
        << console;
    // Without the limit the same save goes through, and the world is whole.
    ASSERT_TRUE(world->saveWorldTo(path()));
    // Each zone takes 12 + 12 bytes of position and size, 4 of type, 4 reserved and 6 x 4 of face
    // words, 56 in all, so 400 zones need more than 22400 bytes.
    EXPECT_GT(readFile(path()).size(), 400u * 56);
    world->loadWorldFrom(path());
    // Point (155, 5, 245) lies in the last zone added: i = 399 gives 5 + 10 x 15 and 5 + 10 x 24.
    EXPECT_TRUE(worldIndexator->collidesWithPoint(Vector3f(155.f, 5.f, 245.f)));
}

}  // namespace
