/*
 * Runs one shadow computation. addOccluders and addRegion turn each zone into a ShadowBox once,
 * shared through an index map, and run comes after them. run turns occluder indices into pointers
 * into the boxes, marks the regions changed, then computes every zone either inline or on worker
 * threads. Results are kept per job and written into the zones only on the calling thread, in the
 * order the regions were added.
 */
#include "worldgen/ShadowRun.h"

#include "FailCheck.h"
#include "world/CubeZone.h"
#include "world/WorldIndexator.h"
#include "world/WorldRegion.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <iostream>
#include <mutex>
#include <thread>

namespace shadows {

namespace {
// How often the frame thread shows progress while workers compute.
constexpr std::chrono::milliseconds PROGRESS_INTERVAL(100);
}

// Per-region work: results holds one ZoneShadows per zone until writeResults moves it into the
// zones, and done counts the zones finished by workers.
struct ShadowRun::RegionJob {
    Int3 local;
    WorldRegion* region = nullptr;
    std::string heading;
    size_t occluders = 0;
    Vector3f light;
    // Snapshot boxes of the region's zones, in zone order.
    std::vector<uint32_t> zoneBoxes;
    std::vector<ZoneShadows> results;
    std::atomic<size_t> done{0};
};

ShadowRun::ShadowRun(WorldIndexator& parGrid) : grid(parGrid) {}

ShadowRun::~ShadowRun() = default;

Vector3f ShadowRun::lightOf(const WorldIndexator& g, const Int3& local) {
    Vector3f centre;
    for (int a = 0; a < 3; ++a)
        centre[a] = (float(g.tableRegionOrigin[a] + local[a]) + 0.5f) * g.sizeOneRegion;
    return centre + Vector3f(-3000.f, 10000.f, -3000.f);
}

uint32_t ShadowRun::boxOf(const CubeZone* zone) {
    // A zone seen in several lists or regions gets only one box, so they all share its index.
    auto found = boxIndex.find(zone);
    if (found != boxIndex.end()) return found->second;
    uint32_t index = static_cast<uint32_t>(boxes.size());
    boxes.push_back(ShadowBox::of(*zone));
    boxIndex.emplace(zone, index);
    return index;
}

size_t ShadowRun::addOccluders(const std::vector<CubeZone*>& zones) {
    std::vector<uint32_t> list;
    list.reserve(zones.size());
    for (const CubeZone* z : zones) list.push_back(boxOf(z));
    occluderIndices.push_back(std::move(list));
    return occluderIndices.size() - 1;
}

void ShadowRun::addRegion(const Int3& local, size_t occluders, const std::string& heading) {
    CK_CHECK(occluders < occluderIndices.size());
    std::unique_ptr<RegionJob> job(new RegionJob());
    job->local = local;
    job->region = grid.getRegion(local);
    job->heading = heading;
    job->occluders = occluders;
    job->light = lightOf(grid, local);
    // Boxes are taken in zone order, so results[i] lines up with zones[i] in writeResults.
    for (const CubeZone& z : job->region->zones) job->zoneBoxes.push_back(boxOf(&z));
    job->results.resize(job->zoneBoxes.size());
    zonesTotal += int64_t(job->zoneBoxes.size());
    jobs.push_back(std::move(job));
}

void ShadowRun::writeResults(RegionJob& job) {
    std::vector<CubeZone>& zones = job.region->zones;
    for (size_t i = 0; i < zones.size(); ++i) {
        ZoneShadows& r = job.results[i];
        for (int f = 0; f < 6; ++f) {
            zones[i].setShadowTriangles(f, std::move(r.triangles[f]));
            zones[i].setFaceFullyShadowed(f, r.fullyShadowed[f]);
        }
    }
    // Swapping with an empty vector frees the results' memory, not just their contents.
    std::vector<ZoneShadows>().swap(job.results);
}

// All zones of one region on this thread, "=" before each.
void ShadowRun::computeRegionShadows(RegionJob& job, const ProgressCallback& progress) {
    const std::vector<const ShadowBox*>& occluders = occluderLists[job.occluders];
    for (size_t i = 0; i < job.zoneBoxes.size(); ++i) {
        std::cout << "=" << std::flush;
        computeZoneShadows(boxes[job.zoneBoxes[i]], occluders, job.light, job.results[i]);
        ++zonesDone;
        if (progress) progress(zonesDone, zonesTotal);
    }
}

void ShadowRun::run(int threads, const ProgressCallback& progress) {
    // The snapshot is complete: the occluder lists can point into it.
    occluderLists.clear();
    for (const std::vector<uint32_t>& indices : occluderIndices) {
        std::vector<const ShadowBox*> list;
        list.reserve(indices.size());
        for (uint32_t i : indices) list.push_back(&boxes[i]);
        occluderLists.push_back(std::move(list));
    }
    // The grid's watcher (the editor's undo) is told and the regions are
    // stamped here, on the frame thread; the meshes are made again with the
    // new shadows in the next drawing pass (the old ones show until then).
    for (const std::unique_ptr<RegionJob>& job : jobs) {
        grid.regionWillChange(job->local);
        job->region->zonesChanged();
    }

    // Inline path, used for one thread or at most one zone in all: each region is computed and
    // written before the next begins.
    if (threads <= 1 || zonesTotal <= 1) {
        for (const std::unique_ptr<RegionJob>& job : jobs) {
            std::cout << job->heading << std::flush;
            computeRegionShadows(*job, progress);
            writeResults(*job);
            std::cout << std::endl;
        }
        return;
    }
    runOnWorkers(threads, progress);
}

// Workers take zones one at a time in region order; the frame thread waits
// for the regions in the same order and finishes each as soon as its last
// zone is done.
void ShadowRun::runOnWorkers(int threads, const ProgressCallback& progress) {
    struct Task {
        RegionJob* job;
        size_t zone;
    };
    std::vector<Task> tasks;
    tasks.reserve(size_t(zonesTotal));
    for (const std::unique_ptr<RegionJob>& job : jobs)
        for (size_t i = 0; i < job->zoneBoxes.size(); ++i) tasks.push_back(Task{job.get(), i});

    std::atomic<size_t> next{0};
    std::atomic<int64_t> finished{0};
    std::mutex mutex;
    std::condition_variable zoneDone;
    auto work = [&]() {
        for (;;) {
            // fetch_add hands each task index to exactly one worker.
            size_t t = next.fetch_add(1);
            if (t >= tasks.size()) return;
            RegionJob& job = *tasks[t].job;
            const size_t i = tasks[t].zone;
            computeZoneShadows(boxes[job.zoneBoxes[i]], occluderLists[job.occluders], job.light,
                               job.results[i]);
            {
                // The counters change under the mutex, so the waiting thread cannot miss a
                // notification between its check and its wait.
                std::lock_guard<std::mutex> lock(mutex);
                job.done.fetch_add(1);
                finished.fetch_add(1);
            }
            zoneDone.notify_one();
        }
    };
    // There are no more workers than tasks.
    const size_t workerCount = std::min(size_t(threads), tasks.size());
    std::vector<std::thread> workers;
    workers.reserve(workerCount);
    for (size_t w = 0; w < workerCount; ++w) workers.emplace_back(work);

    for (const std::unique_ptr<RegionJob>& job : jobs) {
        std::cout << job->heading << std::flush;
        std::unique_lock<std::mutex> lock(mutex);
        while (job->done.load() < job->zoneBoxes.size()) {
            // The timed wait reports progress at least every 100 ms, even while no zone finishes.
            zoneDone.wait_for(lock, PROGRESS_INTERVAL);
            if (progress) {
                int64_t now = finished.load();
                // The lock is released during the callback, so workers are not held up by it.
                lock.unlock();
                progress(now, zonesTotal);
                lock.lock();
            }
        }
        lock.unlock();
        // A region's "=" signs are printed together once it is complete, so its line stays whole.
        std::cout << std::string(job->zoneBoxes.size(), '=') << std::endl;
        // Workers write only into results, and this region's results are all done, so writing its
        // zones here does not race them.
        writeResults(*job);
    }
    // Every task is finished by the time the last region is done, so join only waits for the
    // workers to find the queue empty.
    for (std::thread& w : workers) w.join();
    // zonesDone is counted only on the inline path, so it is set here for the final report.
    zonesDone = zonesTotal;
    if (progress) progress(zonesDone, zonesTotal);
}

}  // namespace shadows
