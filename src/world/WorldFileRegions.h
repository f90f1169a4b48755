// The content of chosen regions as the world file holds them, read without
// touching the world in play: what a saved game's world changes are laid
// over when it is loaded. The file is read as the world's loading reads it
// (WorldFileReader: damage is a failed check naming the file and the byte).
// Relies on WorldFileReader, CubeZone and CustomObject.
#pragma once

#include "BasicVector.h"
#include "world/CubeZone.h"
#include "world/CustomObject.h"

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

// Regions named by absolute index, ordered x, then y, then z.
struct RegionIndexLess {
    bool operator()(const Int3& a, const Int3& b) const {
        return std::make_tuple(a.x(), a.y(), a.z()) < std::make_tuple(b.x(), b.y(), b.z());
    }
};
using RegionIndexSet = std::set<Int3, RegionIndexLess>;

struct RegionContent {
    std::vector<CubeZone> zones;
    std::vector<CustomObject> objects;
};

class WorldFileRegions {
public:
    // The zones and objects of the wanted regions (absolute indices) in the
    // world file; regions the file does not hold are absent (empty).
    static std::map<Int3, RegionContent, RegionIndexLess> read(const std::string& fileName,
                                                              const RegionIndexSet& wanted);
};
