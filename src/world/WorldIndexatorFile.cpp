// The region table part of the world file: the table's origin and size, then
// for every cell (x outermost, z innermost) its zone list and object list,
// each a count, an extra-byte count (written 0, skipped on reading) and the
// records.
#include "world/WorldIndexator.h"

#include "world/WorldFileReader.h"
#include "world/WorldFileWriter.h"
#include "world/WorldRegion.h"

#include <algorithm>

size_t WorldIndexator::tableFileBytes() const {
    size_t n = 24 + size_t(MIN_REGION_BYTES) * tableRegions.size();
    for (const WorldRegion* wr : tableRegions) {
        for (const CubeZone& zone : wr->zones) n += zone.fileBytes();
        n += size_t(OBJECT_RECORD_BYTES) * wr->customObjects.size();
    }
    return n;
}

void WorldIndexator::writeTable(WorldFileWriter& out) const {
    out.writeInt3(tableRegionOrigin);
    out.writeInt3(tableRegionSize);
    for (int32_t x = 0; x < tableRegionSize.x(); ++x)
        for (int32_t y = 0; y < tableRegionSize.y(); ++y)
            for (int32_t z = 0; z < tableRegionSize.z(); ++z) {
                const WorldRegion* wr = tableRegions[cellOf(Int3(x, y, z))];
                out.writeInt32(static_cast<int32_t>(wr->zones.size()));
                out.writeInt32(0);
                for (const CubeZone& zone : wr->zones) zone.write(out);
                out.writeInt32(static_cast<int32_t>(wr->customObjects.size()));
                out.writeInt32(0);
                for (const CustomObject& object : wr->customObjects) object.write(out);
            }
}

void WorldIndexator::readTable(WorldFileReader& in) {
    Int3 origin = in.readInt3("region table origin");
    Int3 size = in.readInt3("region table size");

    // The table must end up holding both the file's box of regions and the
    // regions -1 and 0 of every axis; check that before growing anything.
    int64_t cells = 1, tableCells = 1;
    for (int a = 0; a < 3; ++a) {
        if (size[a] < 1 || size[a] > MAX_REGIONS_PER_AXIS)
            in.damaged("region table size " + positionText(size) + " is not 1 to " +
                       std::to_string(MAX_REGIONS_PER_AXIS) + " on every axis");
        if (origin[a] < -(1 << 30) || origin[a] > (1 << 30))
            in.damaged("region table origin " + positionText(origin) + " is out of range");
        int64_t lo = std::min<int64_t>(origin[a], tableRegionOrigin[a]);
        int64_t hi = std::max<int64_t>(int64_t(origin[a]) + size[a],
                                       int64_t(tableRegionOrigin[a]) + tableRegionSize[a]);
        if (hi - lo > MAX_REGIONS_PER_AXIS)
            in.damaged("region table origin " + positionText(origin) + " and size " + positionText(size) +
                       " give a table beyond " + std::to_string(MAX_REGIONS_PER_AXIS) +
                       " regions along an axis");
        cells *= size[a];
        tableCells *= hi - lo;
    }
    if (tableCells > MAX_REGIONS_TOTAL)
        in.damaged("region table origin " + positionText(origin) + " and size " + positionText(size) +
                   " give more than " + std::to_string(MAX_REGIONS_TOTAL) + " regions");
    in.checkCount(cells, MIN_REGION_BYTES, "region table");

    if (!(origin >= tableRegionOrigin)) growToInclude(origin);
    Int3 last = origin + size - Int3(1, 1, 1);
    if (!(last < tableRegionOrigin + tableRegionSize)) growToInclude(last);

    // Each file cell goes to the region of the same absolute index (for
    // files the program writes, file cell and table cell are the same).
    Int3 offset = origin - tableRegionOrigin;
    beginLoadingProgress();
    for (int32_t x = 0; x < size.x(); ++x)
        for (int32_t y = 0; y < size.y(); ++y)
            for (int32_t z = 0; z < size.z(); ++z) {
                WorldRegion* wr = getRegion(Int3(x, y, z) + offset);
                // Not stamped as changed: loaded regions are meshed like
                // regions coming into view, not all at once.
                wr->discardMesh();

                int32_t nbZones = in.readInt32("zone count");
                int32_t extra = in.readInt32("zone list extra byte count");
                in.checkCount(nbZones, MIN_ZONE_RECORD_BYTES, "zone count");
                // Records are decoded in place, in a list reserved to its
                // final size.
                wr->zones.reserve(wr->zones.size() + size_t(nbZones));
                for (int32_t i = 0; i < nbZones; ++i) {
                    wr->zones.emplace_back();
                    CubeZone::read(in, wr->zones.back());
                }
                in.skip(extra, "zone list extra bytes");

                int32_t nbObjects = in.readInt32("custom object count");
                extra = in.readInt32("custom object list extra byte count");
                in.checkCount(nbObjects, OBJECT_RECORD_BYTES, "custom object count");
                for (int32_t i = 0; i < nbObjects; ++i)
                    wr->appendObject(CustomObject::read(in));
                in.skip(extra, "custom object list extra bytes");

                progressStep(true, Int3(x, y, z), size);
            }
    WorldRegion::contentChanged();
    markAllUnedited();
}

void WorldIndexator::markAllUnedited() {
    for (WorldRegion* wr : tableRegions) {
        wr->zonesEdited = false;
        wr->objectsEdited = false;
    }
}
