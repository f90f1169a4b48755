// The far view of the region grid: regions beyond the view distance drawn
// as coarse meshes (FarMesher) from the shared pool, up to the far
// distance.
#include "world/WorldIndexator.h"
#include "world/WorldIndexatorView.h"

#include "world/CubeTypeManager.h"
#include "world/FarMesher.h"
#include "world/MeshWorkers.h"
#include "world/WorldRegion.h"
#include "world/WorldSettings.h"
#include "platform/Platform.h"

#include <algorithm>

const std::vector<WorldIndexator::NearRegion>& WorldIndexator::farRegionsAround(
    const Vector3f& cameraPosition) {
    const Neighbourhood n = neighbourhoodWithin(cameraPosition, farDistance);
    const uint64_t version = gridVersion();
    if (version == farVersion && n.centre == farFor.centre && n.radius == farFor.radius) return farRegions;
    farRegions.clear();
    for (int32_t x = n.lo.x(); x <= n.hi.x(); ++x)
        for (int32_t y = n.lo.y(); y <= n.hi.y(); ++y)
            for (int32_t z = n.lo.z(); z <= n.hi.z(); ++z) {
                const Int3 l(x, y, z);
                WorldRegion* wr = tableRegions[cellOf(l)];
                if (!wr->zones.empty()) farRegions.push_back(NearRegion{wr, l});
            }
    farFor = n;
    farVersion = version;
    return farRegions;
}

void WorldIndexator::updateFarRegions(const Vector3f& cameraPosition) {
    if (!farViewOn()) {
        // Switched off (or nearer than the view distance): nothing is kept.
        if (farMeshesHeld) {
            for (WorldRegion* wr : tableRegions) wr->discardFarMesh();
            farMeshesHeld = false;
            farKeptTable = ~uint64_t(0);
            farTypesInUse.clear();
        }
        return;
    }
    const Neighbourhood n = neighbourhoodWithin(cameraPosition, farDistance);
    if (tableVersion != farKeptTable || n.centre != farKeptFor.centre || n.radius != farKeptFor.radius) {
        for (int32_t z = 0; z < tableRegionSize.z(); ++z)
            for (int32_t y = 0; y < tableRegionSize.y(); ++y)
                for (int32_t x = 0; x < tableRegionSize.x(); ++x) {
                    const Int3 l(x, y, z);
                    WorldRegion* wr = tableRegions[cellOf(l)];
                    if ((wr->farMesh != nullptr || wr->pendingFar) && !n.contains(l)) {
                        wr->discardFarMesh();
                        ++farMeshChanges;
                    }
                }
        farKeptFor = n;
        farKeptTable = tableVersion;
    }
    // The coarse meshes' textures stay loaded while they are kept.
    if (farTypesVersion != farMeshChanges) {
        farTypesInUse.clear();
        for (const NearRegion& r : farRegionsAround(cameraPosition))
            for (int32_t type : r.region->farTypes)
                if (std::find(farTypesInUse.begin(), farTypesInUse.end(), type) == farTypesInUse.end())
                    farTypesInUse.push_back(type);
        farTypesVersion = farMeshChanges;
    }
    const size_t nbTypes = cubeTypeManager ? cubeTypeManager->cubeTypes.size() : 0;
    for (int32_t type : farTypesInUse)
        if (type >= 0 && size_t(type) < nbTypes) cubeTypeManager->cubeTypes[size_t(type)]->inUse = true;
}

void WorldIndexator::drawFarRegions(const Vector3f& cameraPosition, const ViewVolume& volume) {
    // The pool may not exist yet when no full mesh was ever made (the
    // camera started high above the land).
    if (!farViewOn() || drawingPool() == nullptr) return;
    farMeshesHeld = true;
    const std::vector<NearRegion>& list = farRegionsAround(cameraPosition);
    const bool renderUnderWater = worldSettings().renderUnderWater;
    const int32_t cellCubes = FarMesher::cellCubesFor(cubesPerRegion);
    bool haveSettings = false;
    RegionMesher::Settings settings;
    auto meshSettings = [&]() -> const RegionMesher::Settings& {
        if (!haveSettings) {
            settings = RegionMesher::currentSettings();
            // The grid's own cube edge, which the cells are laid on.
            settings.sizeOneCube = sizeOneRegion / float(cubesPerRegion);
        }
        haveSettings = true;
        return settings;
    };
    const int64_t start = platform::monotonicMicros();
    int uploaded = 0, madeHere = 0;
    for (const NearRegion& r : list) {
        WorldRegion* wr = r.region;
        const Int3 a = r.local + tableRegionOrigin;
        if (!renderUnderWater && a.y() < 0) continue;
        const float d = distanceToRegion(cameraPosition, r.local);
        if (d > farDistance) continue;
        const Vector3f lo(float(a.x()) * sizeOneRegion, float(a.y()) * sizeOneRegion,
                          float(a.z()) * sizeOneRegion);
        // Coarse meshes are made beyond the view distance and one region
        // within it, so that a region leaving the full view finds its
        // coarse mesh ready; one made before a change of the zones (an
        // edit) or of a cube type is made again, shown until then.
        if (d > activeDistance - sizeOneRegion) {
            if (d > activeDistance && (wr->pendingFar || wr->farMesh == nullptr || wr->farStale ||
                                       wr->zonesStamp > wr->farMadeAt))
                ++lastFrame.farWaiting;
            if (wr->pendingFar && wr->zonesStamp > wr->pendingFar->madeAt) wr->cancelFarJob();
            if (wr->farJobDone()) {
                if (uploaded == 0 || platform::monotonicMicros() - start <= meshUploadBudgetMicros) {
                    wr->finishFarJob(vertexPool.get());
                    ++uploaded;
                    ++farMeshChanges;
                }
            } else if (!wr->pendingFar &&
                       (wr->farMesh == nullptr || wr->farStale || wr->zonesStamp > wr->farMadeAt)) {
                if (meshWorkers) {
                    wr->startFarJob(*meshWorkers, meshSettings(), lo, cubesPerRegion, cellCubes);
                } else if (madeHere < FAR_MESHES_PER_FRAME) {
                    wr->rebuildFarMesh(meshSettings(), lo, cubesPerRegion, cellCubes, vertexPool.get());
                    ++madeHere;
                    ++farMeshChanges;
                }
            }
        }
        // Within the view distance the full mesh is drawn once it exists.
        if (d <= activeDistance && wr->mesh != nullptr) continue;
        const VBOSet* mesh = wr->farMesh;
        if (mesh == nullptr || mesh->totalVertexCount == 0) continue;
        if (volume.outside(lo, lo + Vector3f(sizeOneRegion, sizeOneRegion, sizeOneRegion))) continue;
        for (const VertexPool::Range& range : mesh->ranges)
            if (range.page >= 0 && range.count > 0) vertexPool->want(range);
        ++lastFrame.farRegions;
        const int64_t quads = mesh->quadVertexCount / 4;
        lastFrame.farQuads += quads;
        lastFrame.quads += quads;
        lastFrame.triangles += quads * 2;
    }
}
