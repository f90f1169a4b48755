// One shadow computation over a list of regions, in the order given: the
// calling (frame) thread takes a snapshot of the zone boxes, drops the
// regions' meshes and announces the changes; the zones are then computed
// either on the calling thread or on worker threads, and the calling
// thread prints each region's line ("=" per zone), writes its results into
// its zones and reports the progress, always in region order. Relies on
// WorldIndexator, WorldRegion, ZoneShadows and the caller's progress
// callback.
#pragma once

#include "BasicVector.h"
#include "worldgen/ProgressCallback.h"
#include "worldgen/ZoneShadows.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CubeZone;
class WorldIndexator;
class WorldRegion;

namespace shadows {

class ShadowRun {
public:
    explicit ShadowRun(WorldIndexator& grid);
    ~ShadowRun();

    // Adds a list of zones that can shade some regions; returns its number.
    size_t addOccluders(const std::vector<CubeZone*>& zones);
    // Adds region local (inside the table), shaded by the occluder list of
    // that number; its console line is heading, one "=" per zone, line end.
    void addRegion(const Int3& local, size_t occluders, const std::string& heading);
    // Computes every added region with threads threads (1: on this thread).
    void run(int threads, const ProgressCallback& progress);

    // The light of a region: its centre plus (-3000, 10000, -3000).
    static Vector3f lightOf(const WorldIndexator& grid, const Int3& local);

private:
    struct RegionJob;

    uint32_t boxOf(const CubeZone* zone);
    void computeRegionShadows(RegionJob& job, const ProgressCallback& progress);
    void runOnWorkers(int threads, const ProgressCallback& progress);
    void writeResults(RegionJob& job);

    WorldIndexator& grid;
    std::vector<ShadowBox> boxes;
    std::unordered_map<const CubeZone*, uint32_t> boxIndex;
    std::vector<std::unique_ptr<RegionJob>> jobs;
    // Occluder lists, one per column of regions, shared by its regions.
    std::vector<std::vector<uint32_t>> occluderIndices;
    std::vector<std::vector<const ShadowBox*>> occluderLists;
    int64_t zonesDone = 0;
    int64_t zonesTotal = 0;
};

}  // namespace shadows
