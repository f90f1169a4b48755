/*
 * Walks the whole world file in the order that loading reads it: the header, the cube types, then
 * every region of the table in x, y, z order. Only the zones and objects of the wanted regions are
 * kept. Records of other regions are still decoded, since their sizes are known only by reading
 * them. Every count and length goes through the reader's checks, so a damaged file ends in the
 * reader's fatal report.
 */
#include "world/WorldFileRegions.h"

#include "FailCheck.h"
#include "world/WorldFileReader.h"

#include <cstring>

std::map<Int3, RegionContent, RegionIndexLess> WorldFileRegions::read(
    const std::string& fileName, const RegionIndexSet& wanted) {
    std::map<Int3, RegionContent, RegionIndexLess> result;
    WorldFileReader in(fileName);
    // The sixth byte stays zero to end the string for strcmp. A file shorter than five bytes
    // leaves zeros in place, and those fail the comparison instead of failing the read.
    char magic[6] = {0, 0, 0, 0, 0, 0};
    in.readRaw(magic, 5);
    if (std::strcmp(magic, "WORLD") != 0) in.damaged("no \"WORLD\" at its start");
    if (in.readInt32("version") != 1) in.damaged("version is not 1");
    const int32_t nbTypes = in.readInt32("cube type count");
    in.checkCount(nbTypes, MIN_CUBE_TYPE_RECORD_BYTES, "cube type count");
    // Cube types are not needed here and are only passed over: six length-prefixed face names,
    // then four flag bytes each.
    for (int32_t i = 0; i < nbTypes; ++i) {
        for (int face = 0; face < 6; ++face) in.skip(in.readInt32("face name length"), "face name");
        in.skip(4, "cube type flags");
    }
    const Int3 origin = in.readInt3("region table origin");
    const Int3 size = in.readInt3("region table size");
    int64_t cells = 1;
    for (int a = 0; a < 3; ++a) {
        // Each axis is limited to 1024, so the product below stays under 2^31 and cannot overflow
        // int64.
        if (size[a] < 1 || size[a] > 1024) in.damaged("region table size is not 1 to 1024");
        cells *= size[a];
    }
    // For example, a 10 x 10 x 10 table needs at least 16000 bytes left before the loop starts.
    in.checkCount(cells, MIN_REGION_BYTES, "region table");
    for (int32_t x = 0; x < size.x(); ++x)
        for (int32_t y = 0; y < size.y(); ++y)
            for (int32_t z = 0; z < size.z(); ++z) {
                const Int3 index = origin + Int3(x, y, z);
                const bool keep = wanted.count(index) != 0;
                // operator[] creates the entry for a wanted region even when it holds nothing. The
                // pointer stays valid while later regions are inserted, because std::map insertion
                // does not move existing elements.
                RegionContent* content = keep ? &result[index] : nullptr;
                const int32_t nbZones = in.readInt32("zone count");
                const int32_t zoneExtra = in.readInt32("zone list extra byte count");
                in.checkCount(nbZones, MIN_ZONE_RECORD_BYTES, "zone count");
                for (int32_t i = 0; i < nbZones; ++i) {
                    CubeZone zone;
                    // Every zone is decoded even when it is not kept, since that is the only way
                    // to advance past it.
                    CubeZone::read(in, zone);
                    if (keep) content->zones.push_back(std::move(zone));
                }
                // Extra bytes after each list are passed over unread; a zero or negative count
                // passes over nothing.
                in.skip(zoneExtra, "zone list extra bytes");
                const int32_t nbObjects = in.readInt32("custom object count");
                const int32_t objectExtra = in.readInt32("custom object list extra byte count");
                in.checkCount(nbObjects, OBJECT_RECORD_BYTES, "custom object count");
                for (int32_t i = 0; i < nbObjects; ++i) {
                    const CustomObject object = CustomObject::read(in);
                    if (keep) content->objects.push_back(object);
                }
                in.skip(objectExtra, "custom object list extra bytes");
            }
    return result;
}
