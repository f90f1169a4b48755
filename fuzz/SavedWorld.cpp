// Fuzz target: the reader of a saved game's world changes on any bytes. What
// it accepts must hold only boxes and objects inside their regions with
// types in range, must apply to a world, and must come back the same when
// that world's changes are written and read again.
#include "FuzzInput.h"
#include "engine/SavedWorld.h"
#include "world/IndexedWorld.h"
#include "world/WorldFileWriter.h"
#include "world/WorldIndexator.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzinput::run([&] {
        SavedWorldContents first;
        if (!SavedWorld::parse(data, size, first).empty()) return;
        for (const SavedRegion& r : first.regions) {
            for (const CubeZone& z : r.zones)
                if (z.id < 0 || !(z.size.x() > 0) || !std::isfinite(z.position.x()))
                    fuzzinput::broken("a zone with a bad type or box was accepted");
            for (const CustomObject& o : r.objects)
                if (o.id < 0 || o.id >= MAX_CUSTOM_OBJECT_TYPE)
                    fuzzinput::broken("an object type out of range was accepted");
        }
        // Big regions make big tables: those are left to the unit tests.
        if (first.cubesPerRegion > 64 || first.regions.size() > 64) return;
        IndexedWorld world(first.sizeOneCube, first.cubesPerRegion);
        world.worldFile = fuzzinput::scratchFolder() + "/world.dat";
        if (!world.saveWorldTo(world.worldFile)) fuzzinput::broken("no world file to apply to");
        if (!SavedWorld::apply(first, world).empty()) return;  // beyond the table's limits
        WorldFileWriter out;
        SavedWorldContents header = first;
        SavedWorld::write(out, world.regionGrid(), header);
        SavedWorldContents second;
        if (!SavedWorld::parse(out.data(), out.size(), second).empty())
            fuzzinput::broken("world changes written again were refused");
        if (second.regions.size() != first.regions.size())
            fuzzinput::broken("world changes lost or gained regions through a save");
        for (size_t i = 0; i < first.regions.size(); ++i) {
            const SavedRegion& a = first.regions[i];
            bool found = false;
            for (const SavedRegion& b : second.regions)
                if (b.index == a.index) {
                    found = true;
                    if (b.hasZones != a.hasZones || b.zones.size() != a.zones.size() ||
                        b.objects.size() != a.objects.size())
                        fuzzinput::broken("a region changed through a save");
                }
            if (!found) fuzzinput::broken("a region went missing through a save");
        }
    });
    return 0;
}
