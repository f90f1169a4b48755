// The editor's selection: the box of cubes between two marked corner
// cubes, both included, whichever way round they were marked. Relies on
// nothing but the vector type.
#pragma once

#include "BasicVector.h"

#include <algorithm>
#include <cstdint>

struct BlockSelection {
    bool marked = false;
    Int3 first{0, 0, 0};
    Int3 second{0, 0, 0};

    // The lowest cube of the box.
    Int3 low() const {
        return Int3(std::min(first.x(), second.x()), std::min(first.y(), second.y()),
                    std::min(first.z(), second.z()));
    }
    // Cubes along each axis.
    Int3 size() const {
        return Int3(std::abs(first.x() - second.x()) + 1, std::abs(first.y() - second.y()) + 1,
                    std::abs(first.z() - second.z()) + 1);
    }
    int64_t cubes() const { return int64_t(size().x()) * size().y() * size().z(); }
};
