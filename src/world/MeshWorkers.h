// Worker threads that build region mesh geometry (RegionMesher) away from
// the frame thread. A job carries its own copy of the region's zones, the
// cube type settings and the random texture shifts, all taken on the frame
// thread, so a worker touches nothing shared; the frame thread picks the
// finished geometry up and uploads it. Jobs for regions that must be drawn
// go before the ones meshed ahead. A job may also ask for the coarse mesh
// drawn beyond the view distance (FarMesher). Relies on RegionMesher,
// FarMesher and std::thread.
#pragma once

#include "world/RegionMeshData.h"
#include "world/RegionMesher.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

struct MeshJob {
    std::vector<CubeZone> zones;
    std::vector<ZoneIndex::Box> occluders;
    RegionMesher::Settings settings;
    // The zone stamp the mesh will stand for.
    uint64_t madeAt = 0;
    std::vector<int> shiftDraws;
    // A coarse mesh (FarMesher) of the region with this lowest corner,
    // cubes along an edge and cell edge in cubes, instead of the full one.
    bool far = false;
    Vector3f regionLo;
    int32_t cubesPerRegion = 0, cellCubes = 0;
    // Written by the worker before done is set.
    RegionMeshData result;
    std::atomic<bool> done{false};
    // Set by the frame thread when the region no longer wants the result.
    std::atomic<bool> cancelled{false};
};

class MeshWorkers {
public:
    explicit MeshWorkers(int threads);
    // Lets the running jobs finish and joins the threads.
    ~MeshWorkers();
    MeshWorkers(const MeshWorkers&) = delete;
    MeshWorkers& operator=(const MeshWorkers&) = delete;

    void submit(const std::shared_ptr<MeshJob>& job, bool urgent);
    int threadCount() const { return static_cast<int>(threads.size()); }

private:
    void run();

    std::vector<std::thread> threads;
    std::mutex lock;
    std::condition_variable wake;
    std::deque<std::shared_ptr<MeshJob>> urgentJobs, aheadJobs;
    bool stopping = false;
};
