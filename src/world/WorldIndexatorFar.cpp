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
#include <cmath>
#include <unordered_map>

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
                // With content: a region that gets zones after only
                // objects does not change the grid's version.
                if (wr->hasContent()) farRegions.push_back(NearRegion{wr, l});
            }
    farFor = n;
    farVersion = version;
    makeFarBlocks();
    return farRegions;
}

void WorldIndexator::makeFarBlocks() {
    // Blocks that come back with the same regions keep what they hold (the
    // camera moved on by a region: most blocks stay).
    std::vector<FarBlock> previous;
    previous.swap(farBlocks);
    std::unordered_map<uint64_t, size_t> previousAt, at;
    for (size_t i = 0; i < previous.size(); ++i) previousAt[previous[i].key] = i;
    for (size_t i = 0; i < farRegions.size(); ++i) {
        const Int3& l = farRegions[i].local;
        const Int3 b(l.x() / BLOCK_EDGE, l.y() / BLOCK_EDGE, l.z() / BLOCK_EDGE);
        const uint64_t key = uint64_t(b.x()) | (uint64_t(b.y()) << 21) | (uint64_t(b.z()) << 42);
        auto found = at.find(key);
        if (found == at.end()) {
            found = at.emplace(key, farBlocks.size()).first;
            farBlocks.emplace_back();
            FarBlock& block = farBlocks.back();
            block.key = key;
            for (int a = 0; a < 3; ++a) {
                block.lo[a] = float(b[a] * BLOCK_EDGE + tableRegionOrigin[a]) * sizeOneRegion;
                block.hi[a] = block.lo[a] + float(BLOCK_EDGE) * sizeOneRegion;
            }
        }
        FarBlock& block = farBlocks[found->second];
        block.members.push_back(uint32_t(i));
        block.regions.push_back(farRegions[i].region);
    }
    for (FarBlock& block : farBlocks) {
        auto found = previousAt.find(block.key);
        if (found == previousAt.end()) continue;
        FarBlock& old = previous[found->second];
        if (old.regions != block.regions || old.lo != block.lo) continue;
        old.members.swap(block.members);
        block = std::move(old);
    }
}

bool WorldIndexator::farBlockStillSettled(const FarBlock& block) const {
    for (size_t k = 0; k < block.drawn.size(); ++k) {
        const WorldRegion* wr = block.regions[block.drawn[k]];
        if (wr->farMesh != block.meshes[k] || wr->farStale || wr->pendingFar) return false;
    }
    return true;
}

void WorldIndexator::settleFarBlock(FarBlock& block, bool renderUnderWater) {
    block.settled = false;
    block.drawn.clear();
    block.meshes.clear();
    block.joined.clear();
    block.withGeometry = 0;
    block.quads = 0;
    for (uint32_t k = 0; k < block.members.size(); ++k) {
        const NearRegion& r = farRegions[block.members[k]];
        const WorldRegion* wr = r.region;
        if (wr->zones.empty()) continue;
        if (!renderUnderWater && r.local.y() + tableRegionOrigin.y() < 0) continue;
        if (wr->farMesh == nullptr || wr->farStale || wr->pendingFar) return;
        block.drawn.push_back(k);
        block.meshes.push_back(wr->farMesh);
        if (wr->farMesh->totalVertexCount == 0) continue;
        ++block.withGeometry;
        block.quads += wr->farMesh->quadVertexCount / 4;
        for (const VertexPool::Range& range : wr->farMesh->ranges)
            if (range.page >= 0 && range.count > 0) block.joined.push_back(range);
    }
    // Coarse meshes hold no half-transparent geometry of their own worth
    // ordering: the ranges go by page and place, joined where they follow
    // each other.
    std::sort(block.joined.begin(), block.joined.end(),
              [](const VertexPool::Range& a, const VertexPool::Range& b) {
                  return a.page != b.page ? a.page < b.page : a.first < b.first;
              });
    std::vector<VertexPool::Range> joined;
    for (const VertexPool::Range& range : block.joined) {
        if (!joined.empty() && joined.back().page == range.page &&
            joined.back().first + joined.back().count == range.first) {
            joined.back().count += range.count;
            continue;
        }
        joined.push_back(range);
    }
    block.joined.swap(joined);
    block.settled = true;
    block.settledUnderWater = renderUnderWater;
}

void WorldIndexator::drawFarRegion(const WorldRegion* wr, const Vector3f& lo, const ViewVolume& volume) {
    const VBOSet* mesh = wr->farMesh;
    if (mesh == nullptr || mesh->totalVertexCount == 0) return;
    if (volume.outside(lo, lo + Vector3f(sizeOneRegion, sizeOneRegion, sizeOneRegion))) return;
    for (const VertexPool::Range& range : mesh->ranges)
        if (range.page >= 0 && range.count > 0) vertexPool->want(range);
    ++lastFrame.farRegions;
    const int64_t quads = mesh->quadVertexCount / 4;
    lastFrame.farQuads += quads;
    lastFrame.quads += quads;
    lastFrame.triangles += quads * 2;
}

void WorldIndexator::addFarTypes(const std::vector<int32_t>& types) {
    // Gathered again in full only after coarse meshes were dropped.
    for (int32_t type : types)
        if (std::find(farTypesInUse.begin(), farTypesInUse.end(), type) == farTypesInUse.end())
            farTypesInUse.push_back(type);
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
    // After a change of zones, the coarse meshes made before a change of
    // their region or a neighbour (whose cubes hide their border faces) are
    // made again; each is shown until then.
    if (WorldRegion::zoneChanges != farZoneChangesSeen) {
        for (const NearRegion& r : list) {
            WorldRegion* wr = r.region;
            if (wr->farMesh == nullptr && !wr->pendingFar) continue;
            const uint64_t stamp = neighbourStamp(r.local);
            if (wr->pendingFar && stamp > wr->farJobMadeAt()) wr->cancelFarJob();
            if (wr->farMesh != nullptr && stamp > wr->farMadeAt) wr->farStale = true;
        }
        // A region that got its first zones is in no settled block's list.
        for (FarBlock& block : farBlocks) block.settled = false;
        farZoneChangesSeen = WorldRegion::zoneChanges;
    }
    const int64_t start = platform::monotonicMicros();
    int uploaded = 0, madeHere = 0;
    const float near2 = activeDistance * activeDistance, far2 = farDistance * farDistance;
    for (FarBlock& block : farBlocks) {
        float nearest = 0.f, farthest = 0.f;
        for (int a = 0; a < 3; ++a) {
            const float p = cameraPosition[a], lo = block.lo[a], hi = block.hi[a];
            const float dn = p < lo ? lo - p : (p > hi ? p - hi : 0.f);
            const float df = std::max(std::fabs(p - lo), std::fabs(p - hi));
            nearest += dn * dn;
            farthest += df * df;
        }
        if (!(nearest <= far2)) continue;
        // Wholly beyond the view distance and within the far distance: every
        // region of it is drawn coarse.
        const bool band = nearest > near2 && farthest <= far2;
        if (band && block.settled && block.settledUnderWater == renderUnderWater &&
            farBlockStillSettled(block)) {
            if (volume.outside(block.lo, block.hi)) continue;
            if (volume.contains(block.lo, block.hi)) {
                for (const VertexPool::Range& range : block.joined) vertexPool->want(range);
                lastFrame.farRegions += block.withGeometry;
                lastFrame.farQuads += block.quads;
                lastFrame.quads += block.quads;
                lastFrame.triangles += block.quads * 2;
                continue;
            }
            for (uint32_t k : block.drawn) {
                const NearRegion& r = farRegions[block.members[k]];
                const Int3 a = r.local + tableRegionOrigin;
                drawFarRegion(r.region, Vector3f(float(a.x()) * sizeOneRegion, float(a.y()) * sizeOneRegion,
                                                 float(a.z()) * sizeOneRegion), volume);
            }
            continue;
        }
        block.settled = false;
        for (uint32_t i : block.members) {
            const NearRegion& r = list[i];
            WorldRegion* wr = r.region;
            if (wr->zones.empty()) continue;
            const Int3 a = r.local + tableRegionOrigin;
            if (!renderUnderWater && a.y() < 0) continue;
            const float d = distanceToRegion(cameraPosition, r.local);
            if (d > farDistance) continue;
            const Vector3f lo(float(a.x()) * sizeOneRegion, float(a.y()) * sizeOneRegion,
                              float(a.z()) * sizeOneRegion);
            // Coarse meshes are made beyond the view distance and one region
            // within it, so that a region leaving the full view finds its
            // coarse mesh ready.
            if (d > activeDistance - sizeOneRegion) {
                const bool wanted = wr->farMesh == nullptr || wr->farStale;
                if (d > activeDistance && (wr->pendingFar || wanted)) ++lastFrame.farWaiting;
                if (wr->farJobDone()) {
                    if (uploaded == 0 || platform::monotonicMicros() - start <= meshUploadBudgetMicros) {
                        wr->finishFarJob(vertexPool.get());
                        ++uploaded;
                        addFarTypes(wr->farTypes);
                    }
                } else if (!wr->pendingFar && wanted) {
                    if (meshWorkers) {
                        wr->startFarJob(*meshWorkers, meshSettings(), lo, cubesPerRegion, cellCubes,
                                        occludersFor(r.local, meshSettings()), neighbourStamp(r.local));
                    } else if (madeHere < FAR_MESHES_PER_FRAME) {
                        wr->rebuildFarMesh(meshSettings(), lo, cubesPerRegion, cellCubes,
                                           occludersFor(r.local, meshSettings()), neighbourStamp(r.local),
                                           vertexPool.get());
                        ++madeHere;
                        addFarTypes(wr->farTypes);
                    }
                }
            }
            // Within the view distance the full mesh is drawn once it exists.
            if (d <= activeDistance && wr->mesh != nullptr) continue;
            drawFarRegion(wr, lo, volume);
        }
        if (band) settleFarBlock(block, renderUnderWater);
    }
}
