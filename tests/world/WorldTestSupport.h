// Shared pieces of the world tests: a world without window (cube edge and
// region edge chosen per test), cube types made from one name, the window
// of the tests that draw, and a little-endian byte builder for writing
// world files by hand.
#pragma once

#include "world/CubeTypeManager.h"
#include "world/IndexedWorld.h"
#include "world/WorldIndexator.h"
#include "world/WorldRegion.h"

#include "DeviceManager.h"
#include "TestSupport.h"
#include "TestWorld.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace worldtest {

// One window for the whole test program, opened in a temporary folder that
// sees the game folder's cube textures and water pictures.
inline void openWorldWindow() {
    if (deviceManager != nullptr) return;
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "these tests need a display";
    static testsupport::TempDir dir;
    const std::string game = testsupport::gameDir();
    for (const char* n : {"cube_textures", "cube_shadowed_textures", "black_semi_transparent.png",
                          "whiteTexture.png", "water.png", "water_sub.png"})
        ASSERT_EQ(symlink((game + "/" + n).c_str(), dir.file(n).c_str()), 0) << n;
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    DeviceManager::create("test_world", "", 320, 240, false);
}

using testsupport::sameNames;

// A world without window, with one collidable type (0) and one that is
// only drawn (1).
class HeadlessWorld : public ::testing::Test {
protected:
    void makeWorld(float sizeOneCube, int sizeOneRegion) {
        world.reset();
        world = testsupport::headlessWorld(sizeOneCube, sizeOneRegion,
                                           {{"stone.png", true}, {"leaves.png", false}});
    }
    void SetUp() override { makeWorld(1.f, 32); }
    void TearDown() override { world.reset(); }

    WorldRegion* regionAtAbsolute(const Int3& a) {
        return worldIndexator->getRegion(a - worldIndexator->tableRegionOrigin);
    }

    std::unique_ptr<IndexedWorld> world;
    int solid = 0;
    int ghost = 1;
};

// Appends little-endian fields, as the world file stores them.
class Bytes {
public:
    Bytes& raw(const std::string& s) {
        fieldStarts.push_back(data.size());
        data += s;
        return *this;
    }
    Bytes& i32(int32_t v) {
        uint32_t u = static_cast<uint32_t>(v);
        fieldStarts.push_back(data.size());
        for (int i = 0; i < 4; ++i) data.push_back(static_cast<char>((u >> (8 * i)) & 0xff));
        return *this;
    }
    Bytes& u8(uint8_t v) {
        fieldStarts.push_back(data.size());
        data.push_back(static_cast<char>(v));
        return *this;
    }
    Bytes& f32(float f) {
        int32_t u;
        std::memcpy(&u, &f, 4);
        return i32(u);
    }
    Bytes& vec(float x, float y, float z) { return f32(x).f32(y).f32(z); }
    Bytes& name(const std::string& s) { return i32(static_cast<int32_t>(s.size())).raw(s); }
    // A cube type record with the same name on all faces.
    Bytes& cubeType(const std::string& n, bool repeat, bool keep, bool fixed, bool collidable) {
        for (int i = 0; i < 6; ++i) name(n);
        return u8(repeat).u8(keep).u8(fixed).u8(collidable);
    }
    // Two empty lists: a region without zones or objects.
    Bytes& emptyRegion() { return i32(0).i32(0).i32(0).i32(0); }

    std::string data;
    // Offset of every field appended.
    std::vector<size_t> fieldStarts;
};

}  // namespace worldtest
