// The per-frame half of the region grid: the update and the drawing of the
// regions around the camera, the region boxes of the editor and the
// progress bar of long region loops.
#include "world/WorldIndexator.h"
#include "world/WorldIndexatorView.h"

#include "Camera.h"
#include "world/CubeTypeManager.h"
#include "world/WorldSettings.h"
#include "FailCheck.h"
#include "GLManager.h"
#include "Scene2D.h"
#include "Scene3D.h"
#include "world/WorldRegion.h"
#include "platform/Platform.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <unordered_map>

namespace {

bool canDraw() {
    return GLManager::scene2D != nullptr && GLManager::scene3D != nullptr &&
           platform::hasCurrentWindow();
}

Vector3f sceneCameraPosition() {
    CK_CHECK_MSG(GLManager::scene3D != NULL && GLManager::scene3D->camera != NULL,
                 "the regions are updated and drawn around the camera");
    return GLManager::scene3D->camera->position;
}

}  // namespace

void WorldIndexator::beginRegionDrawing() {
    if (!canDraw()) return;
    glEnable(GL_TEXTURE_2D);
    glPolygonMode(GL_BACK, GL_LINE);
    glPolygonMode(GL_FRONT, GL_FILL);
    glEnable(GL_CULL_FACE);
    GLManager::scene3D->setLighting(false);
}

void WorldIndexator::updateRegions() { updateRegions(sceneCameraPosition()); }

bool WorldIndexator::Neighbourhood::onShell(const Int3& l) const {
    for (int a = 0; a < 3; ++a)
        if (l[a] == centre[a] - radius || l[a] == centre[a] + radius) return true;
    return false;
}

WorldIndexator::Neighbourhood WorldIndexator::neighbourhood(const Vector3f& cameraPosition) const {
    return neighbourhoodWithin(cameraPosition, activeDistance);
}

WorldIndexator::Neighbourhood WorldIndexator::neighbourhoodWithin(const Vector3f& cameraPosition,
                                                                  float distance) const {
    Neighbourhood n;
    n.centre = toLocalIndex(cameraPosition);
    // In double and held to the table's reach: a distance far beyond the
    // table must not overflow the radius.
    const double regions = std::floor(double(distance) / double(sizeOneRegion)) + 1.0;
    n.radius = regions >= 0.0 && regions < double(1 << 30) ? int32_t(regions) : (1 << 30);
    for (int a = 0; a < 3; ++a) {
        // In 64 bits: the camera may be far outside the table.
        int64_t lo = int64_t(n.centre[a]) - n.radius, hi = int64_t(n.centre[a]) + n.radius;
        n.lo[a] = int32_t(std::max<int64_t>(lo, 0));
        n.hi[a] = int32_t(std::min<int64_t>(hi, int64_t(tableRegionSize[a]) - 1));
    }
    return n;
}

namespace {

bool sameNeighbourhood(const Int3& centreA, int32_t radiusA, const Int3& centreB, int32_t radiusB) {
    return centreA == centreB && radiusA == radiusB;
}

}  // namespace

const std::vector<WorldIndexator::NearRegion>& WorldIndexator::regionsWithContent(
    const Neighbourhood& n) {
    const uint64_t version = gridVersion();
    if (version == nearVersion && sameNeighbourhood(n.centre, n.radius, nearFor.centre, nearFor.radius))
        return nearRegions;
    nearRegions.clear();
    for (int32_t x = n.lo.x(); x <= n.hi.x(); ++x)
        for (int32_t y = n.lo.y(); y <= n.hi.y(); ++y)
            for (int32_t z = n.lo.z(); z <= n.hi.z(); ++z) {
                Int3 l(x, y, z);
                WorldRegion* wr = tableRegions[cellOf(l)];
                if (wr->hasContent()) nearRegions.push_back(NearRegion{wr, l});
            }
    nearFor = n;
    nearVersion = version;
    makeBlocks();
    return nearRegions;
}

void WorldIndexator::makeBlocks() {
    // Blocks of the last list that come back with the same regions keep
    // what they hold (the camera moved on by a region: most blocks stay).
    std::vector<RegionBlock> previous;
    previous.swap(blocks);
    std::unordered_map<uint64_t, size_t> previousAt;
    for (size_t i = 0; i < previous.size(); ++i) previousAt[previous[i].key] = i;
    nearBlock.assign(nearRegions.size(), 0);
    if (nearRegions.empty()) return;
    const Int3 first(nearFor.lo.x() / BLOCK_EDGE, nearFor.lo.y() / BLOCK_EDGE,
                     nearFor.lo.z() / BLOCK_EDGE);
    const Int3 size(nearFor.hi.x() / BLOCK_EDGE - first.x() + 1,
                    nearFor.hi.y() / BLOCK_EDGE - first.y() + 1,
                    nearFor.hi.z() / BLOCK_EDGE - first.z() + 1);
    std::vector<int32_t> index(size_t(size.x()) * size_t(size.y()) * size_t(size.z()), -1);
    for (size_t i = 0; i < nearRegions.size(); ++i) {
        const Int3& l = nearRegions[i].local;
        const Int3 b(l.x() / BLOCK_EDGE, l.y() / BLOCK_EDGE, l.z() / BLOCK_EDGE);
        const Int3 d = b - first;
        int32_t& at = index[size_t(d.x()) + size_t(size.x()) * (size_t(d.y()) + size_t(size.y()) * size_t(d.z()))];
        if (at < 0) {
            at = int32_t(blocks.size());
            blocks.emplace_back();
            RegionBlock& block = blocks.back();
            block.key = uint64_t(b.x()) | (uint64_t(b.y()) << 21) | (uint64_t(b.z()) << 42);
            for (int a = 0; a < 3; ++a) {
                block.lo[a] = std::max(b[a] * BLOCK_EDGE, nearFor.lo[a]);
                block.hi[a] = std::min(b[a] * BLOCK_EDGE + BLOCK_EDGE - 1, nearFor.hi[a]);
            }
        }
        blocks[size_t(at)].near.push_back(uint32_t(i));
        blocks[size_t(at)].members.push_back(nearRegions[i].region);
        nearBlock[i] = uint32_t(at);
    }
    for (RegionBlock& block : blocks) {
        auto found = previousAt.find(block.key);
        if (found == previousAt.end()) continue;
        RegionBlock& old = previous[found->second];
        if (old.lo != block.lo || old.hi != block.hi || old.members != block.members) continue;
        old.near.swap(block.near);
        block = std::move(old);
    }
}

uint64_t WorldIndexator::contentEpoch() const {
    return gridVersion() + WorldRegion::zoneChanges + WorldRegion::objectListsGrown;
}

uint64_t WorldIndexator::meshEpoch() const {
    // Meshes dropped outside the neighbourhood belong to no block of it.
    return contentEpoch() + (WorldRegion::meshDiscards - discardsOutside) + meshOutdates;
}

void WorldIndexator::refreshBlockContent(RegionBlock& block) {
    const uint64_t now = contentEpoch();
    if (block.contentAt == now) return;
    block.types.clear();
    block.withObjects.clear();
    for (uint32_t k = 0; k < block.near.size(); ++k) {
        WorldRegion* wr = block.members[k];
        for (const CubeZone& zone : wr->zones)
            if (zone.hasValidType() &&
                std::find(block.types.begin(), block.types.end(), zone.id) == block.types.end())
                block.types.push_back(zone.id);
        if (!wr->customObjects.empty()) block.withObjects.push_back(k);
    }
    block.contentAt = now;
}

int WorldIndexator::discardMeshesOutside(const Neighbourhood& n) {
    const uint64_t discardsBefore = WorldRegion::meshDiscards;
    int removed = 0;
    for (int32_t z = 0; z < tableRegionSize.z(); ++z)
        for (int32_t y = 0; y < tableRegionSize.y(); ++y)
            for (int32_t x = 0; x < tableRegionSize.x(); ++x) {
                Int3 l(x, y, z);
                WorldRegion* wr = tableRegions[cellOf(l)];
                if (wr->mesh == nullptr || n.contains(l)) continue;
                if (wr->mesh->totalVertexCount > 0) ++removed;
                wr->discardMesh();
            }
    discardsOutside += WorldRegion::meshDiscards - discardsBefore;
    return removed;
}

void WorldIndexator::updateRegions(const Vector3f& cameraPosition) {
    const Neighbourhood n = neighbourhood(cameraPosition);
    beginRegionDrawing();

    // Only regions with content have anything to step or mark, and the walk
    // goes by blocks: the cube types of a block's zones are kept with it,
    // and only the regions with objects are stepped, in the order of the
    // list of regions with content. The list holds region pointers: should
    // an object's step ever replace the table's regions, the walk stops.
    std::vector<MovedObject> movedObjects;
    const uint64_t table = tableVersion;
    regionsWithContent(n);
    const size_t nbTypes = cubeTypeManager ? cubeTypeManager->cubeTypes.size() : 0;
    objectSteps.clear();
    for (RegionBlock& block : blocks) {
        refreshBlockContent(block);
        for (int32_t type : block.types)
            if (size_t(type) < nbTypes) cubeTypeManager->cubeTypes[size_t(type)]->inUse = true;
        for (uint32_t k : block.withObjects) objectSteps.push_back(block.near[k]);
    }
    std::sort(objectSteps.begin(), objectSteps.end());
    for (uint32_t i : objectSteps) {
        if (tableVersion != table) break;
        nearRegions[i].region->update(movedObjects);
    }

    // Objects that moved are filed again only now, so none is stepped twice.
    // An object moved where the table cannot reach stays where it was.
    for (MovedObject& moved : movedObjects) {
        CustomObject& object = moved.object;
        Int3 index;
        if (!findRegionForBox(object.position, Vector3f(0.f, 0.f, 0.f), index)) {
            object.position = moved.from;
            bool isOk = findRegionForBox(object.position, Vector3f(0.f, 0.f, 0.f), index);
            CK_CHECK(isOk);
        }
        WorldRegion* wr = getRegion(index);
        CustomObject& filed = wr->appendObject(object);
        if (const auto movedHook = customObjectHooks().moved) movedHook(&object, &filed);
    }

    // Meshes are kept for the regions of the neighbourhood only. They can
    // only have appeared outside it when the neighbourhood or the table
    // changed, or a drawing pass worked around another camera region.
    const bool moved = !sameNeighbourhood(n.centre, n.radius, keptFor.centre, keptFor.radius) ||
                       tableVersion != keptTableVersion;
    if (moved || meshesOutsideKept) {
        int removed = discardMeshesOutside(n);
        keptFor = n;
        keptTableVersion = tableVersion;
        meshesOutsideKept = false;
        if (removed > 0) std::cout << "Removed " << removed << " regions" << std::endl;
    }
    updateFarRegions(cameraPosition);
}

void WorldIndexator::drawRegions(bool showBoxes) {
    drawRegions(sceneCameraPosition(), showBoxes, frustumCulling);
}

void WorldIndexator::giveEmptyMeshes(const Neighbourhood& n, bool renderUnderWater) {
    const int rule = (progressiveLoading ? 1 : 0) + (renderUnderWater ? 2 : 0);
    const uint64_t version = gridVersion();
    if (version == emptyMeshesVersion && rule == emptyMeshesRule &&
        sameNeighbourhood(n.centre, n.radius, emptyMeshesFor.centre, emptyMeshesFor.radius))
        return;
    for (int32_t x = n.lo.x(); x <= n.hi.x(); ++x)
        for (int32_t y = n.lo.y(); y <= n.hi.y(); ++y)
            for (int32_t z = n.lo.z(); z <= n.hi.z(); ++z) {
                Int3 l(x, y, z);
                WorldRegion* wr = tableRegions[cellOf(l)];
                if (wr->hasContent() || wr->mesh != nullptr) continue;
                bool wanted = n.onShell(l) ? progressiveLoading
                                           : renderUnderWater || y + tableRegionOrigin.y() >= 0;
                if (wanted) wr->setEmptyMesh();
            }
    emptyMeshesFor = n;
    emptyMeshesVersion = gridVersion();
    emptyMeshesRule = rule;
}

float WorldIndexator::meshedReach() const {
    return progressiveLoading ? activeDistance + sizeOneRegion : activeDistance;
}

float WorldIndexator::distanceToRegion(const Vector3f& p, const Int3& local) const {
    const Int3 a = local + tableRegionOrigin;
    float squared = 0.f;
    for (int i = 0; i < 3; ++i) {
        const float lo = float(a[i]) * sizeOneRegion, hi = lo + sizeOneRegion;
        const float d = p[i] < lo ? lo - p[i] : (p[i] > hi ? p[i] - hi : 0.f);
        squared += d * d;
    }
    return std::sqrt(squared);
}

uint64_t WorldIndexator::neighbourStamp(const Int3& l) const {
    uint64_t stamp = 0;
    for (int32_t dx = -1; dx <= 1; ++dx)
        for (int32_t dy = -1; dy <= 1; ++dy)
            for (int32_t dz = -1; dz <= 1; ++dz) {
                const Int3 m(l.x() + dx, l.y() + dy, l.z() + dz);
                if (isInsideTable(m)) stamp = std::max(stamp, tableRegions[cellOf(m)]->zonesStamp);
            }
    return stamp;
}

bool WorldIndexator::zonesReachBorder(const Int3& l) const {
    const Int3 a = l + tableRegionOrigin;
    for (const CubeZone& zone : tableRegions[cellOf(l)]->zones) {
        const ZoneIndex::Box b = ZoneIndex::boxOf(zone);
        for (int i = 0; i < 3; ++i) {
            const float lo = float(a[i]) * sizeOneRegion, hi = lo + sizeOneRegion;
            // Not a number counts as reaching out.
            if (!(b.lo[i] > lo + 1.f && b.hi[i] < hi - 1.f)) return true;
        }
    }
    return false;
}

uint64_t WorldIndexator::meshStampNow(const Int3& l) const {
    WorldRegion* wr = tableRegions[cellOf(l)];
    return wr->meshReachesOut ? neighbourStamp(l) : wr->zonesStamp;
}

std::vector<ZoneIndex::Box> WorldIndexator::occludersFor(const Int3& l,
                                                         const RegionMesher::Settings& settings) {
    std::vector<ZoneIndex::Box> out;
    const std::vector<CubeZone>& own = tableRegions[cellOf(l)]->zones;
    if (own.empty()) return out;
    // What the region's zones reach, widened by a unit: the faces' test
    // points lie half a unit outside them.
    ZoneIndex::Box reach = ZoneIndex::boxOf(own[0]);
    for (const CubeZone& zone : own) {
        const ZoneIndex::Box b = ZoneIndex::boxOf(zone);
        for (int a = 0; a < 3; ++a) {
            reach.lo[a] = std::min(reach.lo[a], b.lo[a]);
            reach.hi[a] = std::max(reach.hi[a], b.hi[a]);
        }
    }
    for (int a = 0; a < 3; ++a) {
        reach.lo[a] -= 1.f;
        reach.hi[a] += 1.f;
    }
    for (int32_t dx = -1; dx <= 1; ++dx)
        for (int32_t dy = -1; dy <= 1; ++dy)
            for (int32_t dz = -1; dz <= 1; ++dz) {
                const Int3 m(l.x() + dx, l.y() + dy, l.z() + dz);
                if ((dx == 0 && dy == 0 && dz == 0) || !isInsideTable(m)) continue;
                for (const CubeZone& zone : tableRegions[cellOf(m)]->zones) {
                    if (zone.id < 0 || size_t(zone.id) >= settings.types.size()) continue;
                    const RegionMesher::TypeInfo& type = settings.types[size_t(zone.id)];
                    if (!type.valid || !type.collidable) continue;
                    const ZoneIndex::Box b = ZoneIndex::boxOf(zone);
                    bool meets = true;
                    for (int a = 0; a < 3 && meets; ++a)
                        meets = b.lo[a] <= reach.hi[a] && reach.lo[a] <= b.hi[a];
                    if (meets) out.push_back(b);
                }
            }
    return out;
}

void WorldIndexator::makeMeshNow(FrameRegion& f, const RegionMesher::Settings& settings,
                                 DrawPass& pass) {
    f.region->meshReachesOut = zonesReachBorder(f.local);
    VBOCounts counts = f.region->rebuildMesh(settings, occludersFor(f.local, settings),
                                             neighbourStamp(f.local), drawingPool());
    countMeshed(f, counts, pass);
}

void WorldIndexator::countMeshed(const FrameRegion& f, const VBOCounts& counts, DrawPass& pass) {
    ++lastFrame.regionsMeshed;
    if (!f.drawn || counts.buffers == 0) return;
    ++pass.loaded;
    pass.buffers += counts.buffers;
    pass.vertices += counts.vertices;
}

void WorldIndexator::findOutdatedMeshes(const Vector3f& cameraPosition) {
    // A mesh made before a change of its region's or a neighbour's zones is
    // made again now when it is near enough to be seen (the change shows in
    // this frame) and dropped otherwise.
    for (const NearRegion& near : nearRegions) {
        WorldRegion* wr = near.region;
        if (wr->mesh == nullptr && !wr->pendingMesh) continue;
        const uint64_t stamp = meshStampNow(near.local);
        const bool meshOld = wr->mesh != nullptr && stamp > wr->meshMadeAt;
        const bool jobOld = wr->pendingMesh && stamp > wr->meshJobMadeAt();
        if (jobOld) wr->cancelMeshJob();
        if (!meshOld) continue;
        if (distanceToRegion(cameraPosition, near.local) > activeDistance + sizeOneRegion)
            wr->discardMesh();
        else
            wr->meshNow = true;
    }
}

void WorldIndexator::makeMeshes(const Vector3f& cameraPosition, const ViewVolume& volume,
                                DrawPass& pass) {
    const int64_t start = platform::monotonicMicros();
    if (WorldRegion::zoneChanges != zoneChangesSeen) findOutdatedMeshes(cameraPosition);

    bool haveSettings = false;
    RegionMesher::Settings settings;
    auto meshSettings = [&]() -> const RegionMesher::Settings& {
        if (!haveSettings) settings = RegionMesher::currentSettings();
        haveSettings = true;
        return settings;
    };

    std::vector<size_t> starts, uploads;
    for (size_t i = 0; i < frameRegions.size(); ++i) {
        FrameRegion& f = frameRegions[i];
        WorldRegion* wr = f.region;
        // A region without zones needs no meshing: its mesh is empty at once.
        if (wr->zones.empty()) {
            wr->meshNow = false;
            if (wr->mesh == nullptr) wr->setEmptyMesh();
            continue;
        }
        // Changed since the last pass: made here, on the frame thread.
        if (wr->meshNow || wr->zonesStamp > zoneChangesSeen) {
            wr->meshNow = false;
            wr->cancelMeshJob();
            makeMeshNow(f, meshSettings(), pass);
            continue;
        }
        if (wr->meshJobDone())
            uploads.push_back(i);
        else if (!wr->pendingMesh && (wr->mesh == nullptr || wr->meshStale))
            starts.push_back(i);
    }
    zoneChangesSeen = WorldRegion::zoneChanges;

    // Regions in the camera's view first, then the nearest.
    auto byPriority = [&](std::vector<size_t>& list) {
        if (list.size() < 2) return;
        for (size_t i : list) {
            FrameRegion& f = frameRegions[i];
            const Int3 a = f.local + tableRegionOrigin;
            const Vector3f lo(float(a.x()) * sizeOneRegion, float(a.y()) * sizeOneRegion,
                              float(a.z()) * sizeOneRegion);
            f.inView = !volume.outside(lo, lo + Vector3f(sizeOneRegion, sizeOneRegion, sizeOneRegion));
        }
        std::stable_sort(list.begin(), list.end(), [&](size_t x, size_t y) {
            const FrameRegion &a = frameRegions[x], &b = frameRegions[y];
            if (a.inView != b.inView) return a.inView;
            return a.distance < b.distance;
        });
    };
    byPriority(starts);

    if (!meshWorkers) {
        // On the frame thread: every region to draw now, and at most one
        // region ahead and a few kept ones whose look changed per frame.
        int ahead = 0, stale = 0;
        for (size_t i : starts) {
            FrameRegion& f = frameRegions[i];
            if (f.region->mesh != nullptr) {
                if (stale++ >= STALE_MESHES_PER_FRAME) continue;
            } else if (!f.drawn) {
                if (ahead++ >= 1) continue;
            }
            makeMeshNow(f, meshSettings(), pass);
        }
        return;
    }

    for (size_t i : starts) {
        FrameRegion& f = frameRegions[i];
        f.region->meshReachesOut = zonesReachBorder(f.local);
        f.region->startMeshJob(*meshWorkers, f.drawn && f.region->mesh == nullptr, meshSettings(),
                               occludersFor(f.local, meshSettings()), neighbourStamp(f.local));
    }
    // Finished geometry goes to the graphics card before anything is drawn,
    // under its own time budget; the first upload of a frame always goes.
    byPriority(uploads);
    int uploaded = 0;
    for (size_t i : uploads) {
        if (uploaded > 0 && platform::monotonicMicros() - start > meshUploadBudgetMicros) break;
        FrameRegion& f = frameRegions[i];
        if (meshStampNow(f.local) > f.region->meshJobMadeAt()) {
            // Made before a change around it: made again.
            f.region->cancelMeshJob();
            continue;
        }
        countMeshed(f, f.region->finishMeshJob(drawingPool()), pass);
        ++uploaded;
    }
}

void WorldIndexator::drawRegion(const FrameRegion& f, const ViewVolume& volume) {
    // Custom objects may reach out of their region: the test box is
    // widened by half a region.
    const float margin = sizeOneRegion * 0.5f;
    Int3 a = f.local + tableRegionOrigin;
    Vector3f lo(float(a.x()) * sizeOneRegion - margin, float(a.y()) * sizeOneRegion - margin,
                float(a.z()) * sizeOneRegion - margin);
    Vector3f hi = lo + Vector3f(sizeOneRegion + 2.f * margin, sizeOneRegion + 2.f * margin,
                                sizeOneRegion + 2.f * margin);
    if (volume.outside(lo, hi)) return;
    WorldRegion* wr = f.region;
    // With the shared pool the mesh is only named here and drawn with all
    // the others after the walk; the objects follow it then.
    if (vertexPool) {
        if (wr->mesh != nullptr) wr->mesh->draw();
        if (!wr->customObjects.empty()) objectRegions.push_back(wr);
    } else {
        wr->drawContent(true);
    }
    if (wr->mesh != nullptr && wr->mesh->totalVertexCount > 0) {
        ++lastFrame.regionsDrawn;
        lastFrame.quads += wr->mesh->quadVertexCount / 4;
        lastFrame.triangles += wr->mesh->quadVertexCount / 2 +
                               (wr->mesh->totalVertexCount - wr->mesh->quadVertexCount) / 3;
        lastFrame.drawCalls += int64_t(wr->mesh->buffers.size());
    }
}

void WorldIndexator::drawRegions(const Vector3f& cameraPosition, bool showBoxes, bool cull) {
    const Neighbourhood n = neighbourhood(cameraPosition);
    beginRegionDrawing();
    DrawPass pass;
    pass.renderUnderWater = worldSettings().renderUnderWater;
    lastFrame = FrameStats();

    ViewVolume volume;
    if (cull && canDraw()) {
        float projection[16];
        glGetFloatv(GL_PROJECTION_MATRIX, projection);
        volume.set(projection, GLManager::scene3D->viewMatrix);
    }

    // The regions with content within the view distance (a sphere) are
    // drawn; those within one region more are meshed ahead. Blocks are
    // tested first: one wholly beyond is passed over, a settled one wholly
    // within is drawn as a whole.
    const std::vector<NearRegion>& nears = regionsWithContent(n);
    const uint64_t epoch = meshEpoch();
    blockWalk.assign(blocks.size(), 0);
    unsettledBlocks.clear();
    settledBlocks.clear();
    for (size_t b = 0; b < blocks.size(); ++b) {
        RegionBlock& block = blocks[b];
        float nearest = 0.f, farthest = 0.f;
        for (int a = 0; a < 3; ++a) {
            const float lo = float(block.lo[a] + tableRegionOrigin[a]) * sizeOneRegion;
            const float hi = float(block.hi[a] + 1 + tableRegionOrigin[a]) * sizeOneRegion;
            const float p = cameraPosition[a];
            const float dn = p < lo ? lo - p : (p > hi ? p - hi : 0.f);
            const float df = std::max(std::fabs(p - lo), std::fabs(p - hi));
            nearest += dn * dn;
            farthest += df * df;
        }
        const float reach = activeDistance + sizeOneRegion;
        if (!(nearest <= reach * reach)) continue;
        const bool within = farthest <= activeDistance * activeDistance;
        // A settled block stays so while the regions it holds no mesh for
        // stay beyond what is meshed.
        bool settled = settleBlocks && vertexPool && block.settledAt == epoch &&
                       block.settledUnderWater == pass.renderUnderWater;
        for (size_t k = 0; settled && k < block.unmeshed.size(); ++k)
            settled = distanceToRegion(cameraPosition, block.unmeshed[k]) > meshedReach();
        if (settled) {
            blockWalk[b] = 2;
            settledBlocks.push_back(uint32_t(b));
            ++lastFrame.settledBlocks;
            if (within) lastFrame.regionsInView += int(block.drawn.size());
            block.within = within;
            continue;
        }
        blockWalk[b] = 1;
        unsettledBlocks.push_back(uint32_t(b));
    }
    frameRegions.clear();
    for (size_t i = 0; i < nears.size(); ++i) {
        if (blockWalk[nearBlock[i]] != 1) continue;
        const NearRegion& near = nears[i];
        const float d = distanceToRegion(cameraPosition, near.local);
        if (d > activeDistance + sizeOneRegion) continue;
        const bool drawn = d <= activeDistance;
        if (drawn && !pass.renderUnderWater && near.local.y() + tableRegionOrigin.y() < 0) continue;
        if (!drawn && !progressiveLoading) continue;
        if (drawn) ++lastFrame.regionsInView;
        frameRegions.push_back(FrameRegion{near.region, near.local, d, drawn, false});
    }
    makeMeshes(cameraPosition, volume, pass);

    const uint64_t table = tableVersion;
    objectRegions.clear();
    for (const FrameRegion& f : frameRegions) {
        if (tableVersion != table) break;
        if (f.drawn) drawRegion(f, volume);
    }
    if (tableVersion == table)
        for (uint32_t b : settledBlocks) drawSettledBlock(blocks[b], volume, cameraPosition);
    if (tableVersion == table) drawFarRegions(cameraPosition, volume);
    if (vertexPool) {
        GLManager::scene3D->setLighting(false);
        lastFrame.drawCalls += vertexPool->drawWanted();
        for (WorldRegion* wr : objectRegions) {
            if (tableVersion != table) break;
            wr->drawContent(false);
        }
    }
    if (showBoxes) {
        // The editor's boxes mark every cell of the neighbourhood, empty or not.
        for (int32_t x = n.lo.x(); x <= n.hi.x(); ++x)
            for (int32_t y = n.lo.y(); y <= n.hi.y(); ++y)
                for (int32_t z = n.lo.z(); z <= n.hi.z(); ++z) drawRegionBox(Int3(x, y, z));
    }
    // Settled with what holds now: a change during the frame after the
    // meshing shows in the regions' own stamps, which trySettle checks.
    if (vertexPool && tableVersion == table && nearVersion == gridVersion()) {
        const uint64_t settledEpoch = meshEpoch();
        for (uint32_t b : unsettledBlocks)
            trySettle(blocks[b], settledEpoch, pass.renderUnderWater, cameraPosition);
    }
    giveEmptyMeshes(n, pass.renderUnderWater);
    if (!sameNeighbourhood(n.centre, n.radius, keptFor.centre, keptFor.radius)) meshesOutsideKept = true;

    if (pass.loaded >= 1)
        std::cout << "Loaded " << pass.loaded << " regions (" << pass.buffers << " VBO, "
                  << pass.vertices << " vertices)" << std::endl;
}

void WorldIndexator::trySettle(RegionBlock& block, uint64_t epoch, bool renderUnderWater,
                               const Vector3f& cameraPosition) {
    block.settledAt = ~uint64_t(0);
    block.unmeshed.clear();
    block.drawn.clear();
    block.perRegionRanges.clear();
    block.joinedRanges.clear();
    block.quads = block.triangles = block.drawCalls = 0;
    block.withGeometry = 0;
    block.drawnWithObjects.clear();
    for (uint32_t i : block.near) {
        const NearRegion& near = nearRegions[i];
        WorldRegion* wr = near.region;
        if (!renderUnderWater && near.local.y() + tableRegionOrigin.y() < 0) continue;
        // A region beyond what is meshed, without a mesh, is not meshed.
        if (wr->mesh == nullptr && !wr->pendingMesh &&
            distanceToRegion(cameraPosition, near.local) > meshedReach()) {
            block.unmeshed.push_back(near.local);
            continue;
        }
        // Only meshes in the pool, up to date and with nothing pending (a
        // region without zones has an empty mesh, always up to date).
        if (wr->mesh == nullptr || wr->meshStale || wr->meshNow || wr->pendingMesh ||
            !wr->mesh->buffers.empty() || (wr->mesh->totalVertexCount > 0 && wr->mesh->pool != vertexPool.get()) ||
            (!wr->zones.empty() && meshStampNow(near.local) > wr->meshMadeAt))
            return;
        BlockRegion r;
        r.region = wr;
        r.local = near.local;
        r.firstRange = uint32_t(block.perRegionRanges.size());
        for (const VertexPool::Range& range : wr->mesh->ranges)
            if (range.page >= 0 && range.count > 0) block.perRegionRanges.push_back(range);
        r.rangeCount = uint32_t(block.perRegionRanges.size()) - r.firstRange;
        r.quads = wr->mesh->quadVertexCount / 4;
        r.triangles = wr->mesh->quadVertexCount / 2 +
                      (wr->mesh->totalVertexCount - wr->mesh->quadVertexCount) / 3;
        r.drawCalls = int64_t(wr->mesh->buffers.size());
        r.geometry = wr->mesh->totalVertexCount > 0;
        if (r.geometry) {
            ++block.withGeometry;
            block.quads += r.quads;
            block.triangles += r.triangles;
            block.drawCalls += r.drawCalls;
        }
        block.drawn.push_back(r);
        if (!wr->customObjects.empty()) block.drawnWithObjects.push_back(wr);
    }
    // Ranges that follow each other in a page become one. They keep the
    // order of the walk: half-transparent texels blend with what was drawn
    // before them, so the order must not follow where meshes landed in the
    // pages (which differs with the order meshes were uploaded in).
    for (const VertexPool::Range& range : block.perRegionRanges) {
        if (!block.joinedRanges.empty()) {
            VertexPool::Range& last = block.joinedRanges.back();
            if (last.page == range.page && last.first + last.count == range.first) {
                last.count += range.count;
                continue;
            }
        }
        block.joinedRanges.push_back(range);
    }
    block.settledAt = epoch;
    block.settledUnderWater = renderUnderWater;
}

void WorldIndexator::drawSettledBlock(const RegionBlock& block, const ViewVolume& volume,
                                      const Vector3f& cameraPosition) {
    // Custom objects may reach out of their region: the test box is
    // widened by half a region.
    const float margin = sizeOneRegion * 0.5f;
    Vector3f lo, hi;
    for (int a = 0; a < 3; ++a) {
        lo[a] = float(block.lo[a] + tableRegionOrigin[a]) * sizeOneRegion - margin;
        hi[a] = float(block.hi[a] + 1 + tableRegionOrigin[a]) * sizeOneRegion + margin;
    }
    const bool outside = volume.outside(lo, hi);
    if (!block.within) {
        // Partly beyond the view distance: the regions within are drawn.
        for (const BlockRegion& r : block.drawn) {
            if (distanceToRegion(cameraPosition, r.local) > activeDistance) continue;
            ++lastFrame.regionsInView;
            if (!outside) drawBlockRegion(block, r, volume);
        }
        return;
    }
    if (outside) return;
    if (volume.contains(lo, hi)) {
        for (const VertexPool::Range& range : block.joinedRanges) vertexPool->want(range);
        lastFrame.regionsDrawn += block.withGeometry;
        lastFrame.quads += block.quads;
        lastFrame.triangles += block.triangles;
        lastFrame.drawCalls += block.drawCalls;
        objectRegions.insert(objectRegions.end(), block.drawnWithObjects.begin(),
                             block.drawnWithObjects.end());
        return;
    }
    for (const BlockRegion& r : block.drawn) drawBlockRegion(block, r, volume);
}

void WorldIndexator::drawBlockRegion(const RegionBlock& block, const BlockRegion& r,
                                     const ViewVolume& volume) {
    // The test box is widened by half a region for the objects, as in drawRegion.
    const float margin = sizeOneRegion * 0.5f;
    const Int3 a = r.local + tableRegionOrigin;
    const Vector3f lo(float(a.x()) * sizeOneRegion - margin, float(a.y()) * sizeOneRegion - margin,
                      float(a.z()) * sizeOneRegion - margin);
    const float edge = sizeOneRegion + 2.f * margin;
    if (volume.outside(lo, lo + Vector3f(edge, edge, edge))) return;
    for (uint32_t k = 0; k < r.rangeCount; ++k) vertexPool->want(block.perRegionRanges[r.firstRange + k]);
    if (!r.region->customObjects.empty()) objectRegions.push_back(r.region);
    if (!r.geometry) return;
    ++lastFrame.regionsDrawn;
    lastFrame.quads += r.quads;
    lastFrame.triangles += r.triangles;
    lastFrame.drawCalls += r.drawCalls;
}

VertexPool* WorldIndexator::drawingPool() {
    if (!pooledDrawing || !canDraw() || !VertexPool::supported()) return nullptr;
    if (!vertexPool) vertexPool.reset(new VertexPool());
    return vertexPool.get();
}

void WorldIndexator::setPooledDrawing(bool on) {
    if (on == pooledDrawing) return;
    discardAllMeshes();
    pooledDrawing = on;
    vertexPool.reset();
}

void WorldIndexator::drawRegionBox(const Int3& local) {
    if (!canDraw()) return;
    GLfloat previous[4];
    glGetFloatv(GL_CURRENT_COLOR, previous);
    glDisable(GL_TEXTURE_2D);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glDisable(GL_CULL_FACE);
    glColor4ub(GLManager::currentColour.r, GLManager::currentColour.g, GLManager::currentColour.b,
               GLManager::currentColour.a);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadMatrixf(GLManager::scene3D->viewMatrix);
    Int3 a = local + tableRegionOrigin;
    glTranslatef((float(a.x()) + 0.5f) * sizeOneRegion, (float(a.y()) + 0.5f) * sizeOneRegion,
                 (float(a.z()) + 0.5f) * sizeOneRegion);
    drawBox(nullptr, false, Vector3f(sizeOneRegion, sizeOneRegion, sizeOneRegion),
            Vector3f(1.f, 1.f, 1.f));
    glPopMatrix();
    glEnable(GL_TEXTURE_2D);
    glPolygonMode(GL_BACK, GL_LINE);
    glPolygonMode(GL_FRONT, GL_FILL);
    glEnable(GL_CULL_FACE);
    glColor4fv(previous);
}

int64_t progressBarEnd(bool loading, const Int3& cell, const Int3& total, int64_t W) {
    int64_t sx = total.x(), sy = total.y(), sz = total.z();
    int64_t i = cell.x(), j = cell.y(), k = cell.z();
    int64_t cells = sx * sy * sz;
    return loading ? (k + sz * (j + sy * i)) * (W - 20) / cells + 10
                   : W - (sz * sy * i + k + sz * j) * (W - 20) / cells - 10;
}

void WorldIndexator::beginLoadingProgress() {
    progressClock = platform::monotonicMicros();
    if (!canDraw()) return;
    GLManager::scene2D->beginOverlayPass();
}

void WorldIndexator::progressStep(bool loading, const Int3& cell, const Int3& total) {
    if (!canDraw()) return;
    int64_t now = platform::monotonicMicros();
    if (now - progressClock <= 100000) return;
    progressClock = now;

    int64_t p = progressBarEnd(loading, cell, total, GLManager::scene2D->spaceSize.x());
    drawProgressBar(p, GLManager::currentColour);
    GLManager::swapBuffers();
}

void drawProgressBar(int64_t end, const Colour& colour) {
    Scene2D* scene = GLManager::scene2D;
    int64_t W = scene->spaceSize.x(), H = scene->spaceSize.y();
    glDisable(GL_TEXTURE_2D);
    glColor4ub(colour.r, colour.g, colour.b, colour.a);
    glBegin(GL_LINE_LOOP);
    glVertex2f(10.f, float(H - 50));
    glVertex2f(float(W - 10), float(H - 50));
    glVertex2f(float(W - 10), float(H - 30));
    glVertex2f(10.f, float(H - 30));
    glEnd();
    glBegin(GL_QUADS);
    glVertex2f(10.f, float(H - 50));
    glVertex2f(float(end), float(H - 50));
    glVertex2f(float(end), float(H - 30));
    glVertex2f(10.f, float(H - 30));
    glEnd();
}
