// The square generator: ground boxes (flat layer, heightmap strips or a
// hillside ramp), then random boxes settled on the ground, then custom
// objects on top of the highest box under them. Every box goes through the
// box filling and is recorded, so that later boxes and objects find
// the ground.
#include "worldgen/LandscapeGenerator.h"

#include "FailCheck.h"
#include "GameRandom.h"
#include "worldgen/CubeBoxFill.h"
#include "worldgen/GenerationSettings.h"
#include "worldgen/GroundScan.h"
#include "worldgen/StripDecomposition.h"
#include "world/IndexedWorld.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <vector>

namespace landscape {

namespace {

enum BoxKind { BOX_LARGE = 0, BOX_MEDIUM, BOX_SMALL, BOX_SINGLE, BOX_KIND_COUNT };

class SquareGenerator {
public:
    SquareGenerator(IndexedWorld& parWorld, const SquareGeneration& parSquare)
        : world(parWorld), square(parSquare), pos(parSquare.position),
          half(parSquare.rangeGeneration / 2) {}

    void run();

private:
    void buildGround();
    void scatterRandomBoxes();
    void placeRandomBox(BoxKind kind);
    void scatterObjects();
    void recordAndFill(const Int3& low, const Int3& high);
    void fillColumn(const Int3& low, const Int3& high);

    IndexedWorld& world;
    const SquareGeneration& square;
    const Int3 pos;
    const int32_t half;
    // Low and high corners of every box filled, in fill order.
    std::vector<Int3> cubesPosBeg;
    std::vector<Int3> cubesPosEnd;
};

void SquareGenerator::run() {
    const HeightmapSize& sizeHeightmap = square.sizeHeightmap;
    const int32_t rangeGeneration = square.rangeGeneration;
    CK_CHECK(sizeHeightmap.width() <= rangeGeneration && sizeHeightmap.height() <= rangeGeneration);
    CK_CHECK(sizeHeightmap.width() >= 0 && sizeHeightmap.height() >= 0);
    CK_CHECK_MSG(rangeGeneration > 0, "a generated square is at least one cube wide");
    buildGround();
    scatterRandomBoxes();
    scatterObjects();
}

// A box of several layers gets the ground type with a one-cube top layer
// of the top type; a one-layer box is all top type. A box empty on an axis
// (a cell of height 0, a square of edge 1) is left out: there is nothing to
// fill.
void SquareGenerator::fillColumn(const Int3& low, const Int3& high) {
    if (!(low.x() < high.x() && low.y() < high.y() && low.z() < high.z())) return;
    const GenerationTypes& types = square.types;
    if (high.y() > low.y() + 1) {
        fillBoxWithCubes(world, low, Int3(high.x(), high.y() - 1, high.z()), types.groundType);
        fillBoxWithCubes(world, Int3(low.x(), high.y() - 1, low.z()), high, types.topType);
    } else {
        fillBoxWithCubes(world, low, high, types.topType);
    }
}

void SquareGenerator::recordAndFill(const Int3& low, const Int3& high) {
    cubesPosBeg.push_back(low);
    cubesPosEnd.push_back(high);
    CK_CHECK(cubesPosBeg.size() == cubesPosEnd.size());
    fillColumn(low, high);
}

void SquareGenerator::buildGround() {
    const int32_t height = square.sizeHeightmap.height(), width = square.sizeHeightmap.width();
    if (square.hillside == 0) {
        if (square.heights == nullptr) {
            // A flat layer one cube thick, all of the top type.
            Int3 low = pos + Int3(-half, 0, -half), high = pos + Int3(half, 1, half);
            cubesPosBeg.push_back(low);
            cubesPosEnd.push_back(high);
            if (low.x() < high.x() && low.z() < high.z())
                fillBoxWithCubes(world, low, high, square.types.topType);
            return;
        }
        if (width == 0 || height == 0) return;
        const size_t cells = size_t(width) * size_t(height);
        const uint8_t h0 = square.heights[0];
        if (std::all_of(square.heights, square.heights + cells,
                        [h0](uint8_t h) { return h == h0; })) {
            recordAndFill(pos + Int3(-half, 0, -half), pos + Int3(half, h0, half));
            return;
        }
        for (const GroundBox& strip : heightmapStrips(square)) recordAndFill(strip.low, strip.high);
        return;
    }

    // A ramp of bars one cube thick and one deep, one step per cube, each
    // one cube wider across than the square.
    for (int32_t i = -half; i < half; ++i) {
        Int3 low, high;
        switch (square.hillside) {
        case 1:
            low = Int3(i, i, -half);
            high = Int3(i + 1, i + 1, half + 1);
            break;
        case 2:
            low = Int3(i, -i - 1, -half);
            high = Int3(i + 1, -i, half + 1);
            break;
        case 3:
            low = Int3(-half, i, i);
            high = Int3(half + 1, i + 1, i + 1);
            break;
        case 4:
            low = Int3(-half, -i - 1, i);
            high = Int3(half + 1, -i, i + 1);
            break;
        default:
            CK_CHECK(false);
        }
        low = pos + low;
        high = pos + high;
        cubesPosBeg.push_back(low);
        cubesPosEnd.push_back(high);
        fillBoxWithCubes(world, low, high, square.types.topType);
    }
}

void SquareGenerator::scatterRandomBoxes() {
    const int32_t n = generationSettings().nbAdditionalRandomCubes;
    const int32_t count = n > 0 ? gameRand() % n : 0;
    // Every box draws its kind first; then they are placed kind by kind,
    // the large ones first.
    int32_t kinds[BOX_KIND_COUNT] = {0, 0, 0, 0};
    for (int32_t i = 0; i < count; ++i) {
        int32_t r = gameRand() % 100;
        ++kinds[r < 5 ? BOX_LARGE : r < 25 ? BOX_MEDIUM : r < 62 ? BOX_SMALL : BOX_SINGLE];
    }
    for (int kind = 0; kind < BOX_KIND_COUNT; ++kind)
        for (int32_t i = 0; i < kinds[kind]; ++i) placeRandomBox(static_cast<BoxKind>(kind));
}

void SquareGenerator::placeRandomBox(BoxKind kind) {
    const int32_t range = square.rangeGeneration;
    const int32_t px = gameRand() % range - half;
    const int32_t pz = gameRand() % range - half;
    Int3 base;
    switch (square.hillside) {
    case 0: base = Int3(px, 0, pz); break;
    case 1: base = Int3(px, px, pz); break;
    case 2: base = Int3(px, -px, pz); break;
    case 3: base = Int3(px, pz, pz); break;
    case 4: base = Int3(px, -pz, pz); break;
    default: CK_CHECK(false);
    }
    base = pos + base;

    // Extents are drawn corner by corner, z first, then y, then x.
    auto drawExtent = [](int32_t (*draw)()) {
        Int3 e;
        e.setZ(draw());
        e.setY(draw());
        e.setX(draw());
        return e;
    };
    Int3 low, high;
    switch (kind) {
    case BOX_LARGE: {
        auto product = []() -> int32_t {
            int32_t a = gameRand() % 3 + 1;
            int32_t b = gameRand() % 3 + 1;
            return a * b;
        };
        low = base - drawExtent(product);
        high = base + drawExtent(product);
        break;
    }
    case BOX_MEDIUM: {
        auto oneToThree = []() -> int32_t { return gameRand() % 3 + 1; };
        low = base - drawExtent(oneToThree);
        high = base + drawExtent(oneToThree);
        break;
    }
    case BOX_SMALL: {
        auto zeroOrOne = []() -> int32_t { return gameRand() % 2; };
        auto oneOrTwo = []() -> int32_t { return gameRand() % 2 + 1; };
        low = base - drawExtent(zeroOrOne);
        high = base + drawExtent(oneOrTwo);
        break;
    }
    default:
        low = base;
        high = base + Int3(1, 1, 1);
        break;
    }

    settleOnGround(cubesPosBeg, cubesPosEnd, low, high);

    low.setX(std::max(low.x(), pos.x() - half));
    low.setZ(std::max(low.z(), pos.z() - half));
    high.setX(std::min(high.x(), pos.x() + half));
    high.setZ(std::min(high.z(), pos.z() + half));
    if (!(low.x() < high.x() && low.y() < high.y() && low.z() < high.z())) return;
    recordAndFill(low, high);
}

void SquareGenerator::scatterObjects() {
    const int32_t m = generationSettings().nbAdditionalCustomObjects;
    const int32_t count = m > 0 ? gameRand() % m : 0;
    const float cube = world.getSizeOneCube();
    for (int32_t i = 0; i < count; ++i) {
        const int32_t ox = pos.x() - half + gameRand() % square.rangeGeneration;
        const int32_t oz = pos.z() - half + gameRand() % square.rangeGeneration;
        // Objects stand on the ground; a square of edge 1 with a ramp has
        // none, and then no object is placed.
        if (cubesPosEnd.empty()) continue;
        const int32_t oy = groundHeightAt(cubesPosBeg, cubesPosEnd, ox, oz);
        Vector3f at(std::trunc(float(ox) * cube), std::trunc(float(oy) * cube),
                    std::trunc(float(oz) * cube));
        world.addObject(at, square.types.objectType);
    }
}

}  // namespace

void generateRegion(IndexedWorld& world, const SquareGeneration& square) {
    std::cout << "=" << std::flush;
    SquareGenerator(world, square).run();
}

}  // namespace landscape
