/*
 * Splits an integer box of the cube grid into pieces, one per region it crosses, and adds each
 * piece to the world as a zone of one cube type. fillBoxWithCubes finds the regions of both
 * corners by floor division and refuses the whole box at once when the region table cannot hold
 * it. Otherwise it hands each non-empty piece to addBoxPiece, which turns grid coordinates into a
 * world-space size and centre.
 */
#include "worldgen/CubeBoxFill.h"

#include "FailCheck.h"
#include "world/IndexedWorld.h"
#include "world/WorldIndexator.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <string>

// Adds one piece that lies inside one region as a zone.
static bool addBoxPiece(IndexedWorld& world, const Int3& a, const Int3& b, int32_t cubeType) {
    Int3 positionMin(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::min(a.z(), b.z()));
    Int3 positionMax(std::max(a.x(), b.x()), std::max(a.y(), b.y()), std::max(a.z(), b.z()));
    // Every piece must span at least one cube on each axis.
    CK_CHECK(positionMin.x() != positionMax.x() && positionMin.y() != positionMax.y() &&
             positionMin.z() != positionMax.z());
    float cube = world.getSizeOneCube();
    Vector3f size(static_cast<float>(positionMax.x() - positionMin.x()) * cube,
                  static_cast<float>(positionMax.y() - positionMin.y()) * cube,
                  static_cast<float>(positionMax.z() - positionMin.z()) * cube);
    // The centre is the low corner plus half the size: low 2, high 6 and cube 1 give size 4 and
    // centre 4.
    Vector3f centre(static_cast<float>(positionMin.x()) * cube + size.x() / 2,
                    static_cast<float>(positionMin.y()) * cube + size.y() / 2,
                    static_cast<float>(positionMin.z()) * cube + size.z() / 2);
    return world.addZone(size, centre, cubeType);
}

bool fillBoxWithCubes(IndexedWorld& world, const Int3& cornerA, const Int3& cornerB,
                      int32_t cubeType) {
    Int3 lo, hi, rLo, rHi;
    int perRegion = world.getCubesPerRegion();
    CK_CHECK_MSG(perRegion > 0, "A region must hold at least one cube along each axis.");
    for (int a = 0; a < 3; ++a) {
        lo[a] = std::min(cornerA[a], cornerB[a]);
        hi[a] = std::max(cornerA[a], cornerB[a]);
        // Floor rather than truncation keeps negative cells in the right region: -1 with 16 per
        // region lands in region -1, not 0.
        rLo[a] = static_cast<int32_t>(std::floor(static_cast<double>(lo[a]) / perRegion));
        rHi[a] = static_cast<int32_t>(std::floor(static_cast<double>(hi[a]) / perRegion));
    }
    // A box the region table cannot reach is refused as a whole, before
    // any piece of it is added.
    Int3 rLast;
    // The high corner is exclusive, so the last region holding cubes is that of hi - 1, kept at
    // least lo. With lo 0, hi 16 and 16 per region, that is region 0, while rHi is 1.
    for (int a = 0; a < 3; ++a)
        rLast[a] = static_cast<int32_t>(std::floor(
            static_cast<double>(std::max<int64_t>(lo[a], int64_t(hi[a]) - 1)) / perRegion));
    std::string why;
    if (!world.regionGrid().canHoldRegions(rLo, rLast, why)) {
        std::cout << "Cannot fill the box from " << positionText(lo) << " to " << positionText(hi) << ": " << why
                  << std::endl;
        return false;
    }
    if (rLo.x() == rHi.x() && rLo.y() == rHi.y() && rLo.z() == rHi.z())
        return addBoxPiece(world, lo, hi, cubeType);

    // One piece per region the box crosses; a piece empty on an axis is
    // skipped (a box ending on a region border).
    auto pieceStart = [&](int axis, int32_t r) {
        // The first region starts at the box's own low corner and later ones start at their
        // border; pieceEnd mirrors this for the high end.
        return r == rLo[axis] ? lo[axis] : r * perRegion;
    };
    auto pieceEnd = [&](int axis, int32_t r) {
        return r == rHi[axis] ? hi[axis] : (r + 1) * perRegion;
    };
    for (int32_t rx = rLo.x(); rx <= rHi.x(); ++rx)
        for (int32_t ry = rLo.y(); ry <= rHi.y(); ++ry)
            for (int32_t rz = rLo.z(); rz <= rHi.z(); ++rz) {
                Int3 a(pieceStart(0, rx), pieceStart(1, ry), pieceStart(2, rz));
                Int3 b(pieceEnd(0, rx), pieceEnd(1, ry), pieceEnd(2, rz));
                // With hi 16 and 16 per region, region 1 yields a piece from 16 to 16 on x, which
                // is skipped here.
                if (a.x() == b.x() || a.y() == b.y() || a.z() == b.z()) continue;
                if (!addBoxPiece(world, a, b, cubeType)) return false;
            }
    return true;
}
