// The world part of a saved game: a companion file beside the saved game
// (its name with ".world" added) holding every change the game made to the
// world since the world file was loaded: for each changed region its cubes
// (zones) when they changed, and its custom objects with their positions
// and variables. Little-endian, versioned and bounded: every count is
// checked against the bytes left before anything is made for it. The
// companion names its saved game (size and hash of its bytes), so a pair
// cut apart by a kill between the two writes is found, and the world file
// it was made against (size and hash), so a world file saved since by the
// editor is noticed; the changes then still apply region by region.
// Layout: "WCHANGES", version (int32, 1), saved game size and hash, world
// file size and hash (four uint64), cubes per region (int32), cube edge
// (float32), region count R (int32), then R regions: absolute index
// (3 x int32), flags (uint8: 1 = the zones follow), [zone count (int32) and
// zone records as in the world file], object count (int32) and objects
// (position 3 x float32, type int32, variables 2 x float32).
// Relies on the region grid, the world file's zone record, WorldFileRegions
// and the game's file access rules.
#pragma once

#include "BasicVector.h"
#include "script/GameFileAccess.h"
#include "world/CubeZone.h"
#include "world/CustomObject.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class ByteWriter;
class IndexedWorld;
class WorldFileWriter;
class WorldIndexator;

struct FileIdentity {
    uint64_t size = 0;
    uint64_t hash = 0;
    bool operator==(const FileIdentity& o) const { return size == o.size && hash == o.hash; }
    bool operator!=(const FileIdentity& o) const { return !(*this == o); }
};

struct SavedRegion {
    Int3 index;  // absolute region index
    bool hasZones = false;
    std::vector<CubeZone> zones;
    std::vector<CustomObject> objects;
};

struct SavedWorldContents {
    FileIdentity savedGame;
    FileIdentity worldFile;
    int32_t cubesPerRegion = 0;
    float sizeOneCube = 0;
    std::vector<SavedRegion> regions;
};

class SavedWorld {
public:
    static constexpr int32_t VERSION = 1;
    // Regions a companion may list at most (the region table's own limit).
    static constexpr int64_t MAX_REGIONS = int64_t(1) << 21;

    // The companion file of a saved game.
    static std::string companionName(const std::string& savedGame) {
        return savedGame + GameFileAccess::kWorldChangesSuffix;
    }
    // Size and FNV-1a hash of some bytes.
    static FileIdentity identify(const unsigned char* data, size_t size);
    // The identity of the world file as the world last loaded or saved it
    // (read again only after the world file was loaded or saved).
    static FileIdentity worldFileIdentity(const IndexedWorld& world);

    // The companion's bytes: the header's stamps and the grid's changed
    // regions and regions holding objects.
    static void write(WorldFileWriter& out, const WorldIndexator& grid,
                      const SavedWorldContents& header);
    // Reads a whole companion; an empty text, or what is wrong with
    // "(at byte N of M)".
    static std::string parse(const unsigned char* data, size_t size, SavedWorldContents& out);
    // Brings the world back to the world file plus the changes: the regions
    // changed now and the regions listed are made again from the world file
    // and the listed content (only they are meshed again). Returns an empty
    // text, or why nothing was changed.
    static std::string apply(const SavedWorldContents& contents, IndexedWorld& world);

    // saveGame's world part: the companion of savedGameBytes written
    // through the safe replacement; false with one console line on failure.
    static bool save(const std::string& savedGame, const unsigned char* savedGameBytes,
                     size_t savedGameSize, IndexedWorld& world);
    // loadGame's world part, after the saved game itself loaded: no
    // companion, nothing; a refused, damaged or foreign one is one console
    // line and the world stays as it is.
    static void load(const std::string& savedGame, const unsigned char* savedGameBytes,
                     size_t savedGameSize, IndexedWorld& world);
};
