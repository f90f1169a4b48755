/*
 * Builds region meshes on a fixed set of threads. submit queues a job as urgent or ahead and wakes
 * one worker. Each worker takes urgent jobs before ahead ones, meshes with FarMesher or with its
 * own RegionMesher, frees the job's input copies and sets done. The destructor drops every queued
 * job, wakes all workers and joins them.
 */
#include "world/MeshWorkers.h"

#include "world/FarMesher.h"

MeshWorkers::MeshWorkers(int count) {
    for (int i = 0; i < count; ++i) threads.emplace_back([this] { run(); });
}

MeshWorkers::~MeshWorkers() {
    {
        std::lock_guard<std::mutex> guard(lock);
        stopping = true;
        urgentJobs.clear();
        aheadJobs.clear();
    }
    wake.notify_all();
    for (std::thread& t : threads) t.join();
}

void MeshWorkers::submit(const std::shared_ptr<MeshJob>& job, bool urgent) {
    {
        std::lock_guard<std::mutex> guard(lock);
        (urgent ? urgentJobs : aheadJobs).push_back(job);
    }
    wake.notify_one();
}

void MeshWorkers::run() {
    // One mesher per thread, reused for every job that thread runs.
    RegionMesher mesher;
    for (;;) {
        std::shared_ptr<MeshJob> job;
        {
            std::unique_lock<std::mutex> guard(lock);
            wake.wait(guard, [this] { return stopping || !urgentJobs.empty() || !aheadJobs.empty(); });
            // On shutdown, jobs still queued are dropped and their done flag is never set.
            if (stopping) return;
            std::deque<std::shared_ptr<MeshJob>>& queue = urgentJobs.empty() ? aheadJobs : urgentJobs;
            job = queue.front();
            queue.pop_front();
        }
        // A cancelled job is skipped without a result but is still marked done.
        if (!job->cancelled.load()) {
            job->result = job->far ? FarMesher::build(job->zones, job->settings, job->regionLo,
                                                      job->cubesPerRegion, job->cellCubes, job->occluders)
                                   : mesher.build(job->zones, job->settings, job->shiftDraws, job->occluders);
            // The copies are not needed any more.
            job->zones.clear();
            job->zones.shrink_to_fit();
            job->occluders.clear();
            job->occluders.shrink_to_fit();
        }
        // Set last, so a thread that sees done also sees the result and the freed copies.
        job->done.store(true);
    }
}
