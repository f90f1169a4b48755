#include "worldgen/GroundScan.h"

#include "FailCheck.h"

#include <cstddef>

namespace landscape {

void settleOnGround(const std::vector<Int3>& cubesPosBeg, const std::vector<Int3>& cubesPosEnd,
                    Int3& low, Int3& high) {
    // Only y changes while settling, so the boxes that overlap on x and z
    // are picked out once, in record order.
    std::vector<size_t> below;
    for (size_t j = 0; j < cubesPosBeg.size(); ++j) {
        const Int3& b = cubesPosBeg[j];
        const Int3& e = cubesPosEnd[j];
        if (high.x() >= b.x() && low.x() < e.x() && high.z() >= b.z() && low.z() < e.z())
            below.push_back(j);
    }
    const int32_t boxHeight = high.y() - low.y();
    // Every lift raises the box to a strictly higher box top, so this ends.
    bool moved = true;
    while (moved) {
        moved = false;
        for (size_t j : below) {
            if (high.y() >= cubesPosBeg[j].y() && low.y() < cubesPosEnd[j].y()) {
                low.setY(cubesPosEnd[j].y());
                high.setY(low.y() + boxHeight);
                moved = true;
                break;
            }
        }
    }
}

int32_t groundHeightAt(const std::vector<Int3>& cubesPosBeg, const std::vector<Int3>& cubesPosEnd,
                       int32_t x, int32_t z) {
    CK_CHECK(cubesPosEnd.size() > 0);
    int32_t y = cubesPosEnd[0].y();
    for (size_t j = 1; j < cubesPosEnd.size(); ++j) {
        const Int3& b = cubesPosBeg[j];
        const Int3& e = cubesPosEnd[j];
        if (e.y() > y && x > b.x() && x < e.x() && z > b.z() && z < e.z()) y = e.y();
    }
    return y;
}

}  // namespace landscape
