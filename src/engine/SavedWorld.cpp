/*
 * Keeps a saved game's world changes in a companion file. Its header holds the size and hash of
 * the saved game and of the world file, plus the grid's cube and region sizes; each changed region
 * follows with its zones, when those were edited, and its objects. save stamps and writes the file
 * through write. load parses it with Parser, refuses it when its stamp does not match the saved
 * game's bytes, and hands it to apply. apply rebuilds every listed or currently edited region from
 * the world file's content, with the saved parts laid over it. worldFileIdentity caches the world
 * file's stamp in static state between calls.
 */
#include "engine/SavedWorld.h"

#include "ByteReader.h"
#include "FailCheck.h"
#include "engine/FolderStamp.h"
#include "platform/Platform.h"
#include "script/GameFileAccess.h"
#include "world/IndexedWorld.h"
#include "world/WorldFileRegions.h"
#include "world/WorldFileWriter.h"
#include "world/WorldIndexator.h"
#include "world/WorldRegion.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <iostream>

namespace {

const char kMagic[8] = {'W', 'C', 'H', 'A', 'N', 'G', 'E', 'S'};
// The header is 56 bytes: the eight-byte mark, the version, four 64-bit stamp fields, cubes per
// region, cube size and the region count.
constexpr size_t HEADER_BYTES = 8 + 4 + 4 * 8 + 4 + 4 + 4;
// A region's index, flags and object count; a zone without shadow points;
// an object.
constexpr uint64_t MIN_CHANGED_REGION_BYTES = 12 + 1 + 4;
// Position and size take 12 bytes each, type and reserved word 4 each, and six shadow counts 4
// each: 24 + 8 + 24 = 56.
constexpr uint64_t MIN_CHANGED_ZONE_BYTES = 56;
// Position 12, type 4, and two variables of 4 each.
constexpr uint64_t CHANGED_OBJECT_BYTES = 24;
// Region indices beyond 2^28 either way on any axis are refused.
constexpr int32_t INDEX_LIMIT = 1 << 28;

// Reads the low half, then the high half, the order writeUInt64 stores; returns false when fewer
// than eight bytes are left.
bool readUInt64(ByteReader& in, uint64_t& v) {
    uint32_t lo = 0, hi = 0;
    if (!in.readUInt32(lo) || !in.readUInt32(hi)) return false;
    v = uint64_t(lo) | (uint64_t(hi) << 32);
    return true;
}

void writeUInt64(ByteWriter& out, uint64_t v) {
    out.writeUInt32(uint32_t(v & 0xffffffffu));
    out.writeUInt32(uint32_t(v >> 32));
}

bool finite(const Vector3f& v) {
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

// The reading of a companion: every field checked, the first fault kept
// with its offset.
class Parser {
public:
    Parser(const unsigned char* data, size_t size) : in(data, size) {}

    // Checks fields in file order and stops at the first problem. The returned text is also kept
    // in problem, which is how a problem found inside readRegion reaches the caller.
    std::string run(SavedWorldContents& out) {
        char magic[8];
        if (!in.readBytes(magic, 8) || std::memcmp(magic, kMagic, 8) != 0)
            return fail(0, "it does not begin with \"WCHANGES\"");
        int32_t version = 0;
        if (!in.readInt32(version)) return fail(8, "the version is cut short");
        if (version != SavedWorld::VERSION)
            return fail(8, "version " + std::to_string(version) + " is not " +
                               std::to_string(SavedWorld::VERSION));
        // The stamps are read straight into out; only load compares them.
        if (!readUInt64(in, out.savedGame.size) || !readUInt64(in, out.savedGame.hash) ||
            !readUInt64(in, out.worldFile.size) || !readUInt64(in, out.worldFile.hash))
            return fail(12, "the stamps are cut short");
        const size_t gridOffset = in.position();
        if (!in.readInt32(out.cubesPerRegion) || !in.readFloat(out.sizeOneCube))
            return fail(gridOffset, "the cube and region sizes are cut short");
        // The test !(sizeOneCube > 0) also refuses NaN. For example, 16 cubes of 0.5 give a
        // regionEdge of 8, the span insideRegion measures zones against.
        if (out.cubesPerRegion < 1 || out.cubesPerRegion > 1000000 ||
            !std::isfinite(out.sizeOneCube) || !(out.sizeOneCube > 0))
            return fail(gridOffset, "the cube and region sizes are not positive");
        regionEdge = double(out.cubesPerRegion) * out.sizeOneCube;
        const size_t countOffset = in.position();
        int32_t count = 0;
        if (!in.readInt32(count)) return fail(countOffset, "the region count is cut short");
        // Each region takes at least 17 bytes, so with 170 bytes left a count above 10 is refused
        // before resize; MAX_REGIONS caps the count however large the file is.
        if (count < 0 || uint64_t(count) > in.bytesLeft() / MIN_CHANGED_REGION_BYTES ||
            count > SavedWorld::MAX_REGIONS)
            return fail(countOffset, "the region count " + std::to_string(count) +
                                         " does not fit in the bytes left");
        out.regions.resize(size_t(count));
        RegionIndexSet seen;
        for (SavedRegion& region : out.regions) {
            if (!readRegion(region)) return problem;
            // regionOffset still holds the start of the region just read, so a repeated index is
            // reported where its second listing begins.
            if (!seen.insert(region.index).second)
                return fail(regionOffset, "a region is listed twice");
        }
        if (in.bytesLeft() != 0)
            return fail(in.position(), std::to_string(in.bytesLeft()) +
                                           " bytes follow the last region");
        return std::string();
    }

private:
    // Appends the position from placeOf and keeps the result. Callers either return that text or,
    // through failed, return false and let run return problem.
    std::string fail(size_t offset, const std::string& what) {
        problem = what + in.placeOf(offset);
        return problem;
    }
    bool failed(size_t offset, const std::string& what) {
        fail(offset, what);
        return false;
    }

    bool readVector(Vector3f& v) {
        return in.readFloat(v[0]) && in.readFloat(v[1]) && in.readFloat(v[2]);
    }
    // The box lies in the region (a hundredth of a unit of slack, as the
    // grid files boxes touching a border).
    bool insideRegion(const Vector3f& centre, const Vector3f& size, const Int3& index) const {
        for (int a = 0; a < 3; ++a) {
            // With a regionEdge of 8 and an index of 2, the allowed span is 15.98 to 24.02; a box
            // with centre 20 and size 8 spans 16 to 24 and passes.
            const double lo = double(index[a]) * regionEdge - 0.02;
            const double hi = double(index[a] + 1) * regionEdge + 0.02;
            if (double(centre[a]) - size[a] * 0.5 < lo || double(centre[a]) + size[a] * 0.5 > hi)
                return false;
        }
        return true;
    }

    bool readRegion(SavedRegion& region) {
        regionOffset = in.position();
        int32_t index[3];
        // The region count bounds only the total, and the zones and objects of earlier regions use
        // bytes too, so each region's own reads are still checked.
        if (!in.readInt32(index[0]) || !in.readInt32(index[1]) || !in.readInt32(index[2]))
            return failed(regionOffset, "a region index is cut short");
        for (int a = 0; a < 3; ++a)
            if (index[a] < -INDEX_LIMIT || index[a] > INDEX_LIMIT)
                return failed(regionOffset, "a region index is out of range");
        region.index = Int3(index[0], index[1], index[2]);
        const size_t flagsOffset = in.position();
        uint8_t flags = 0;
        if (!in.readUInt8(flags)) return failed(flagsOffset, "the region flags are cut short");
        if (flags > 1) return failed(flagsOffset, "unknown region flags " + std::to_string(flags));
        region.hasZones = flags == 1;
        if (region.hasZones) {
            const size_t offset = in.position();
            int32_t count = 0;
            if (!in.readInt32(count)) return failed(offset, "the zone count is cut short");
            // Same kind of bound as for the regions: at least 56 bytes per zone.
            if (count < 0 || uint64_t(count) > in.bytesLeft() / MIN_CHANGED_ZONE_BYTES)
                return failed(offset, "the zone count " + std::to_string(count) +
                                          " does not fit in the bytes left");
            region.zones.resize(size_t(count));
            for (CubeZone& zone : region.zones)
                if (!readZone(zone, region.index)) return false;
        }
        const size_t offset = in.position();
        int32_t count = 0;
        if (!in.readInt32(count)) return failed(offset, "the object count is cut short");
        // With the count bounded by 24-byte records, every object's fields are present, which is
        // why their reads below go unchecked.
        if (count < 0 || uint64_t(count) > in.bytesLeft() / CHANGED_OBJECT_BYTES)
            return failed(offset, "the object count " + std::to_string(count) +
                                      " does not fit in the bytes left");
        region.objects.resize(size_t(count));
        for (CustomObject& object : region.objects) {
            const size_t objectOffset = in.position();
            readVector(object.position);
            in.readInt32(object.id);
            in.readFloat(object.localVariable1);
            in.readFloat(object.localVariable2);
            // An object is listed with the region that holds it, which its
            // position may have left (a drawing callback may move it): it
            // comes back there, as it was.
            if (!finite(object.position) || std::fabs(object.position.x()) > 1e9f ||
                std::fabs(object.position.y()) > 1e9f || std::fabs(object.position.z()) > 1e9f)
                return failed(objectOffset, "an object position is not finite within 1e9");
            // Problems are reported at the field itself: the type sits 12 bytes into the object,
            // the variables 16 bytes in.
            if (object.id < 0 || object.id >= MAX_CUSTOM_OBJECT_TYPE)
                return failed(objectOffset + 12, "object type " + std::to_string(object.id) +
                                                     " is not 0 to 65535");
            if (!std::isfinite(object.localVariable1) || !std::isfinite(object.localVariable2))
                return failed(objectOffset + 16, "an object variable is not a finite number");
        }
        return true;
    }

    bool readZone(CubeZone& zone, const Int3& index) {
        const size_t offset = in.position();
        // The 56-byte floor covers the 32 fixed bytes read unchecked below.
        if (in.bytesLeft() < MIN_CHANGED_ZONE_BYTES) return failed(offset, "a zone is cut short");
        readVector(zone.position);
        readVector(zone.size);
        in.readInt32(zone.id);
        in.readUInt32(zone.reserved);
        if (!finite(zone.position) || !finite(zone.size) || !(zone.size.x() > 0) ||
            !(zone.size.y() > 0) || !(zone.size.z() > 0) ||
            !insideRegion(zone.position, zone.size, index))
            return failed(offset, "a zone is not a box inside its region");
        // The type sits 24 bytes into the zone, after position and size.
        if (zone.id < 0 || zone.id >= 65536)
            return failed(offset + 24, "zone cube type " + std::to_string(zone.id) +
                                           " is not 0 to 65535");
        for (int face = 0; face < 6; ++face) {
            const size_t listOffset = in.position();
            int32_t points = 0;
            if (!in.readInt32(points)) return failed(listOffset, "a shadow list is cut short");
            // A count of -1 marks the face fully shadowed with no points, and 0 leaves the face
            // with none; any other negative count is refused.
            if (points == -1) {
                zone.setFaceFullyShadowed(face, true);
                continue;
            }
            // Points take 12 bytes each, so with 36 bytes left a count of 4 is refused.
            if (points < 0 || uint64_t(points) > in.bytesLeft() / 12)
                return failed(listOffset, "the shadow point count " + std::to_string(points) +
                                              " does not fit in the bytes left");
            if (points == 0) continue;
            std::vector<Vector3f> list(static_cast<size_t>(points));
            for (Vector3f& p : list) {
                readVector(p);
                if (!finite(p)) return failed(listOffset, "a shadow point is not finite");
            }
            zone.setShadowTriangles(face, std::move(list));
        }
        return true;
    }

    ByteReader in;
    std::string problem;
    // Start of the region being read, used for reports about the region as a whole.
    size_t regionOffset = 0;
    // run sets this before any region is read; 1 is only its starting value.
    double regionEdge = 1;
};

// Turns a table cell into an absolute region index, with x varying fastest. For a 4 × 3 × 2 table,
// cell 17 gives x = 17 % 4 = 1, y = (17 / 4) % 3 = 1 and z = 17 / 12 = 1, and then the table
// origin is added.
Int3 absoluteIndexOf(const WorldIndexator& grid, size_t cell) {
    const Int3& size = grid.tableRegionSize;
    const int32_t x = int32_t(cell % size_t(size.x()));
    const int32_t y = int32_t((cell / size_t(size.x())) % size_t(size.y()));
    const int32_t z = int32_t(cell / (size_t(size.x()) * size_t(size.y())));
    return Int3(x, y, z) + grid.tableRegionOrigin;
}

}  // namespace

FileIdentity SavedWorld::identify(const unsigned char* data, size_t size) {
    // A stamp is the byte count plus the fnv1a64 hash, so two stamps are equal only when both
    // parts agree.
    return FileIdentity{uint64_t(size), fnv1a64(data, size)};
}

FileIdentity SavedWorld::worldFileIdentity(const IndexedWorld& world) {
    // These statics are shared across calls: the stamp is recomputed only when the world file's
    // generation or name changes, and the all-ones starting generation forces the first call to
    // read. A file that cannot be read stamps as a default FileIdentity.
    static uint64_t generation = ~uint64_t(0);
    static std::string name;
    static FileIdentity identity;
    if (generation != world.worldFileGeneration || name != world.worldFile) {
        platform::FileBytes bytes;
        if (platform::readWholeFile(world.worldFile, bytes) == platform::FileReadResult::ok)
            identity = identify(bytes.data.get(), bytes.size);
        else
            identity = FileIdentity();
        generation = world.worldFileGeneration;
        name = world.worldFile;
    }
    return identity;
}

void SavedWorld::write(WorldFileWriter& out, const WorldIndexator& grid,
                       const SavedWorldContents& header) {
    out.writeBytes(kMagic, 8);
    out.writeInt32(VERSION);
    writeUInt64(out, header.savedGame.size);
    writeUInt64(out, header.savedGame.hash);
    writeUInt64(out, header.worldFile.size);
    writeUInt64(out, header.worldFile.hash);
    out.writeInt32(header.cubesPerRegion);
    out.writeFloat(header.sizeOneCube);
    // A region is listed when its zones or objects were edited, or when it holds any custom
    // objects.
    auto listed = [](const WorldRegion* r) {
        return r->zonesEdited || r->objectsEdited || !r->customObjects.empty();
    };
    // The buffer is sized once: growing it would copy what is written.
    int32_t count = 0;
    size_t bytes = 0;
    for (const WorldRegion* r : grid.tableRegions) {
        if (!listed(r)) continue;
        ++count;
        // The 21 bytes are the index (12), the flags (1) and the two counts (4 each). Objects
        // asked for removal are counted as well, so this is an upper bound.
        bytes += 21 + CHANGED_OBJECT_BYTES * r->customObjects.size();
        if (r->zonesEdited)
            for (const CubeZone& zone : r->zones) bytes += zone.fileBytes();
    }
    out.reserve(bytes);
    out.writeInt32(count);
    for (size_t cell = 0; cell < grid.tableRegions.size(); ++cell) {
        const WorldRegion* r = grid.tableRegions[cell];
        if (!listed(r)) continue;
        // The count written before this loop used the same listed test, so it matches the number
        // of regions written here.
        out.writeInt3(absoluteIndexOf(grid, cell));
        out.writeUInt8(r->zonesEdited ? 1 : 0);
        if (r->zonesEdited) {
            out.writeInt32(int32_t(r->zones.size()));
            for (const CubeZone& zone : r->zones) zone.write(out);
        }
        int32_t objects = 0;
        // Objects asked for removal are left out of both the count and the list.
        for (const CustomObject& o : r->customObjects) objects += o.removalAsked ? 0 : 1;
        out.writeInt32(objects);
        for (const CustomObject& o : r->customObjects) {
            if (o.removalAsked) continue;
            out.writeVector3f(o.position);
            out.writeInt32(o.id);
            out.writeFloat(o.localVariable1);
            out.writeFloat(o.localVariable2);
        }
    }
}

std::string SavedWorld::parse(const unsigned char* data, size_t size, SavedWorldContents& out) {
    out = SavedWorldContents();
    // A file that begins with the mark but stops inside the header gets one message, with the
    // offset at its end. Every other file goes to Parser, which reports the first short field.
    if (size < HEADER_BYTES && size >= 8 && std::memcmp(data, kMagic, 8) == 0)
        return "the header is cut short: " + std::to_string(HEADER_BYTES) + " bytes needed, " +
               std::to_string(size) + " there (at byte " + std::to_string(size) + " of " +
               std::to_string(size) + ")";
    return Parser(data, size).run(out);
}

std::string SavedWorld::apply(const SavedWorldContents& contents, IndexedWorld& world) {
    WorldIndexator& grid = world.regionGrid();
    // Sizes are compared before anything changes, so a refusal leaves the grid's table untouched.
    if (contents.cubesPerRegion != grid.cubesPerRegion ||
        contents.sizeOneCube != world.getSizeOneCube())
        return "they were made with cubes of " + std::to_string(contents.sizeOneCube) +
               " and regions of " + std::to_string(contents.cubesPerRegion) +
               " cubes; this game has other sizes";
    // The regions listed must fit in the table before anything changes.
    RegionIndexSet listed;
    for (const SavedRegion& r : contents.regions) listed.insert(r.index);
    // The bounding box of all listed indices is tested in one call, and a refusal returns before
    // the table grows.
    if (!listed.empty()) {
        Int3 lo = *listed.begin(), hi = lo;
        for (const Int3& i : listed)
            for (int a = 0; a < 3; ++a) {
                lo[a] = std::min(lo[a], i[a]);
                hi[a] = std::max(hi[a], i[a]);
            }
        std::string why;
        if (!grid.canHoldRegions(lo, hi, why)) return why;
    }
    // The world file's content of every region to make again: those listed
    // and those changed now.
    RegionIndexSet wanted = listed;
    // Regions edited now but not listed must go back to the world file's content, so they are
    // wanted as well.
    for (size_t cell = 0; cell < grid.tableRegions.size(); ++cell) {
        const WorldRegion* r = grid.tableRegions[cell];
        if (r->zonesEdited || r->objectsEdited) wanted.insert(absoluteIndexOf(grid, cell));
    }
    std::map<Int3, RegionContent, RegionIndexLess> base;
    // The world file is read with a FailCheckRecovery in scope and its CheckFailure caught, so a
    // failure here becomes a returned text while nothing in the world has changed yet.
    try {
        FailCheckRecovery recovery;
        base = WorldFileRegions::read(world.worldFile, wanted);
    } catch (const CheckFailure& failure) {
        return "the world file cannot be read (" +
               (failure.message.empty() ? failure.condition : failure.message) + ")";
    }
    // The table grows only now, after every check and the world file read have passed.
    for (const Int3& index : listed) {
        const Int3 local = index - grid.tableRegionOrigin;
        if (!grid.isInsideTable(local)) grid.growToInclude(index);
    }
    std::map<Int3, const SavedRegion*, RegionIndexLess> byIndex;
    for (const SavedRegion& r : contents.regions) byIndex[r.index] = &r;
    for (const Int3& index : wanted) {
        const Int3 local = index - grid.tableRegionOrigin;
        if (!grid.isInsideTable(local)) continue;  // changed now, gone from the table: empty
        WorldRegion* region = grid.getRegion(local);
        // For an index the world file did not return, operator[] gives an empty RegionContent, so
        // such a region comes back empty apart from its saved parts.
        const RegionContent& fromFile = base[index];
        const auto saved = byIndex.find(index);
        const SavedRegion* s = saved == byIndex.end() ? nullptr : saved->second;
        // Saved zones replace the file's zones only when the region listed them; saved objects
        // replace the file's objects whenever the region is listed at all.
        const bool zonesNew = s != nullptr && s->hasZones;
        const std::vector<CubeZone>& zones = zonesNew ? s->zones : fromFile.zones;
        const std::vector<CustomObject>& objects = s != nullptr ? s->objects : fromFile.objects;
        grid.regionWillChange(local);
        // Regions whose cubes stay as they are keep their mesh.
        if (zonesNew || region->zonesEdited) region->replaceContent(zones, objects);
        else region->replaceObjects(objects);
        // The flags follow the saved state, so the next save lists these regions again.
        region->zonesEdited = zonesNew;
        region->objectsEdited = s != nullptr;
    }
    // Called once, after all regions are replaced, rather than once per region.
    WorldRegion::contentChanged();
    return std::string();
}

bool SavedWorld::save(const std::string& savedGame, const unsigned char* savedGameBytes,
                      size_t savedGameSize, IndexedWorld& world) {
    const std::string name = companionName(savedGame);
    SavedWorldContents header;
    header.savedGame = identify(savedGameBytes, savedGameSize);
    header.worldFile = worldFileIdentity(world);
    header.cubesPerRegion = world.regionGrid().cubesPerRegion;
    header.sizeOneCube = world.getSizeOneCube();
    WorldFileWriter out;
    write(out, world.regionGrid(), header);
    // A failed write keeps the previous companion and returns false.
    const std::string problem = GameFileAccess::write(name, out.data(), out.size());
    if (problem.empty()) return true;
    std::cout << "Could not save the world's changes into file " << name << " (" << problem
              << "); the previous ones are kept" << std::endl;
    return false;
}

void SavedWorld::load(const std::string& savedGame, const unsigned char* savedGameBytes,
                      size_t savedGameSize, IndexedWorld& world) {
    const std::string name = companionName(savedGame);
    std::vector<unsigned char> bytes;
    std::string problem;
    const GameFileAccess::ReadResult read = GameFileAccess::read(name, bytes, problem);
    if (read == GameFileAccess::READ_MISSING) return;
    if (read != GameFileAccess::READ_OK) {
        std::cout << "World changes " << name << " not loaded: " << problem << std::endl;
        return;
    }
    SavedWorldContents contents;
    problem = parse(bytes.data(), bytes.size(), contents);
    if (!problem.empty()) {
        std::cout << "World changes " << name << " are damaged and were not loaded: " << problem
                  << std::endl;
        return;
    }
    // The stamp ties the companion to the exact saved-game bytes just read; on a mismatch the
    // world is left unchanged.
    if (contents.savedGame != identify(savedGameBytes, savedGameSize)) {
        std::cout << "World changes " << name << " do not belong to saved game " << savedGame
                  << " (the save was cut short between the two files); the world is left as it is"
                  << std::endl;
        return;
    }
    // A different world file only prints a warning: apply still lays the saved regions over the
    // current file's content.
    if (contents.worldFile != worldFileIdentity(world))
        std::cout << "World changes " << name << " were made against another " << world.worldFile
                  << "; they are applied region by region" << std::endl;
    // apply refuses on a grid size mismatch, a table that cannot hold the regions or an unreadable
    // world file, each before any region changes.
    problem = apply(contents, world);
    if (!problem.empty())
        std::cout << "World changes " << name << " not loaded: " << problem << std::endl;
}
