// A world without window for the generation and shadow tests: cube edge
// and region edge chosen per test, a ground type (0) and a top type (1),
// both solid, and a type that is only drawn (2). Reads the zones back in
// cube coordinates, and runs code in another working
// directory (testsupport::WorkingDirectory).
#pragma once

#include "TestWorld.h"
#include "world/CubeZone.h"
#include "world/IndexedWorld.h"
#include "world/WorldIndexator.h"
#include "world/WorldRegion.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace worldgentest {

// A progress callback for generations that report to no one.
inline void noProgress(int64_t, int64_t) {}

// A zone as the box of cubes it fills.
struct CubeBox {
    Int3 low, high;
    int type;
    bool operator==(const CubeBox& o) const {
        return low == o.low && high == o.high && type == o.type;
    }
    bool operator<(const CubeBox& o) const {
        auto key = [](const CubeBox& b) {
            return std::make_tuple(b.low.x(), b.low.y(), b.low.z(), b.high.x(), b.high.y(),
                                   b.high.z(), b.type);
        };
        return key(*this) < key(o);
    }
};

inline std::ostream& operator<<(std::ostream& out, const CubeBox& b) {
    return out << "[" << b.low.x() << "," << b.low.y() << "," << b.low.z() << " .. "
               << b.high.x() << "," << b.high.y() << "," << b.high.z() << " type " << b.type
               << "]";
}

class GenerationWorld : public ::testing::Test {
protected:
    static constexpr int GROUND = 0;
    static constexpr int TOP = 1;
    static constexpr int GHOST = 2;

    void makeWorld(float sizeOneCube, int cubesPerRegion) {
        world.reset();
        testing::internal::CaptureStdout();
        world = testsupport::headlessWorld(sizeOneCube, cubesPerRegion,
                                           {{"a.png", true}, {"a.png", true}, {"a.png", false}});
        testing::internal::GetCapturedStdout();
    }
    void SetUp() override { makeWorld(1.f, 32); }
    void TearDown() override { world.reset(); }

    // Every zone of the grid in cube coordinates, in grid order.
    std::vector<CubeBox> zoneBoxes() const {
        std::vector<CubeBox> boxes;
        const float cube = world->getSizeOneCube();
        for (const WorldRegion* r : worldIndexator->tableRegions)
            for (const CubeZone& z : r->zones) {
                CubeBox b;
                for (int a = 0; a < 3; ++a) {
                    b.low[a] = int32_t(std::lround((z.position[a] - z.size[a] / 2) / cube));
                    b.high[a] = int32_t(std::lround((z.position[a] + z.size[a] / 2) / cube));
                }
                b.type = z.id;
                boxes.push_back(b);
            }
        return boxes;
    }
    std::vector<CubeBox> sortedZoneBoxes() const {
        std::vector<CubeBox> boxes = zoneBoxes();
        std::sort(boxes.begin(), boxes.end());
        return boxes;
    }
    // The zones of the region holding the cube (x, y, z).
    std::vector<CubeZone>& zonesAtCube(int x, int y, int z) {
        const float cube = world->getSizeOneCube();
        Vector3f p((float(x) + 0.5f) * cube, (float(y) + 0.5f) * cube, (float(z) + 0.5f) * cube);
        return worldIndexator->getRegion(worldIndexator->toLocalIndex(p))->zones;
    }
    // Type of the zone holding the centre of cube (x, y, z); -1 for none.
    int cubeTypeAt(int x, int y, int z) const {
        for (const CubeBox& b : zoneBoxes())
            if (b.low.x() <= x && x < b.high.x() && b.low.y() <= y && y < b.high.y() &&
                b.low.z() <= z && z < b.high.z())
                return b.type;
        return -1;
    }
    size_t objectCount() const {
        size_t n = 0;
        for (const WorldRegion* r : worldIndexator->tableRegions) n += r->customObjects.size();
        return n;
    }

    std::unique_ptr<IndexedWorld> world;
};

using testsupport::WorkingDirectory;

}  // namespace worldgentest
