/*
 * Holds one region's cube zones and custom objects, and owns its near mesh and far mesh. Each mesh
 * is built either on the calling thread (buildMesh, rebuildMesh, rebuildFarMesh) or by a MeshJob
 * handed to MeshWorkers; the job's result is turned into a mesh by finishMeshJob or finishFarJob
 * once the matching done test is true. Both routes end in meshOf, which turns the geometry batches
 * into one VBOSet grouped by texture. Edits to the object list report each record's old and new
 * address through customObjectHooks().moved. update marks the cube types in use and steps the
 * objects, handing moved ones out through movedObjects.
 */
#include "world/WorldRegion.h"

#include "world/CubeTypeManager.h"
#include "FailCheck.h"
#include "GLManager.h"
#include "world/FarMesher.h"
#include "world/MeshWorkers.h"
#include "world/RegionMesher.h"
#include "Scene3D.h"

// Counters shared by every region: meshDiscards counts discards that dropped a mesh or a job, and
// objectListsGrown counts object lists going from empty to non-empty.
uint64_t WorldRegion::contentVersion = 0;
uint64_t WorldRegion::zoneChanges = 0;
uint64_t WorldRegion::objectListsGrown = 0;
uint64_t WorldRegion::meshDiscards = 0;

// Objects are reported gone before both meshes and any pending jobs are dropped.
WorldRegion::~WorldRegion() {
    forgetAllObjects();
    discardMesh();
    discardFarMesh();
}

// Also resets farStale and cancels any pending far job, so callers that finish a job must take it
// out of pendingFar first.
void WorldRegion::discardFarMesh() {
    delete farMesh;
    farMesh = nullptr;
    farMadeAt = 0;
    farStale = false;
    farTypes.clear();
    cancelFarJob();
}

// The job is flagged before the region lets go of it, so any other holder of the job can see the
// flag.
void WorldRegion::cancelFarJob() {
    if (pendingFar) {
        pendingFar->cancelled.store(true);
        pendingFar.reset();
    }
}

VBOCounts WorldRegion::rebuildFarMesh(const RegionMesher::Settings& settings, const Vector3f& regionLo,
                                      int32_t cubesPerRegion, int32_t cellCubes,
                                      const std::vector<ZoneIndex::Box>& occluders, uint64_t madeAt,
                                      VertexPool* pool) {
    // Cancelling first keeps a pending worker result from later replacing this newer geometry; the
    // old far mesh is dropped only after the new data is built.
    cancelFarJob();
    const RegionMeshData data =
        FarMesher::build(zones, settings, regionLo, cubesPerRegion, cellCubes, occluders);
    discardFarMesh();
    VBOCounts counts;
    farMesh = meshOf(data, pool, counts);
    farTypes = data.meshedTypes;
    farMadeAt = madeAt;
    return counts;
}

void WorldRegion::startFarJob(MeshWorkers& workers, const RegionMesher::Settings& settings,
                              const Vector3f& regionLo, int32_t cubesPerRegion, int32_t cellCubes,
                              std::vector<ZoneIndex::Box> occluders, uint64_t madeAt) {
    // Only one far job at a time: a call while one is pending is ignored, even with a newer
    // madeAt.
    if (pendingFar) return;
    pendingFar = std::make_shared<MeshJob>();
    // The zones are copied, so edits made after submission do not reach the worker.
    pendingFar->zones = zones;
    pendingFar->occluders = std::move(occluders);
    pendingFar->settings = settings;
    pendingFar->madeAt = madeAt;
    pendingFar->far = true;
    pendingFar->regionLo = regionLo;
    pendingFar->cubesPerRegion = cubesPerRegion;
    pendingFar->cellCubes = cellCubes;
    workers.submit(pendingFar, false);
}

// False when no far job is pending.
bool WorldRegion::farJobDone() const { return pendingFar && pendingFar->done.load(); }

// 0 when no far job is pending, the same value farMadeAt has after a discard.
uint64_t WorldRegion::farJobMadeAt() const { return pendingFar ? pendingFar->madeAt : 0; }

VBOCounts WorldRegion::finishFarJob(VertexPool* pool) {
    // The job is taken out first because discardFarMesh would otherwise cancel it; job is
    // dereferenced unchecked, so call this only while farJobDone() is true.
    std::shared_ptr<MeshJob> job = std::move(pendingFar);
    pendingFar.reset();
    discardFarMesh();
    VBOCounts counts;
    farMesh = meshOf(job->result, pool, counts);
    farTypes = job->result.meshedTypes;
    farMadeAt = job->madeAt;
    return counts;
}

void WorldRegion::discardMesh() {
    // A second discard in a row is not counted, since the first leaves neither a mesh nor a job.
    if (mesh != nullptr || pendingMesh) ++meshDiscards;
    delete mesh;
    mesh = nullptr;
    meshTypes.clear();
    // With this false, update falls back to scanning the zones for cube types.
    meshTypesKnown = false;
    meshMadeAt = 0;
    meshStale = false;
    cancelMeshJob();
}

void WorldRegion::cancelMeshJob() {
    if (pendingMesh) {
        pendingMesh->cancelled.store(true);
        pendingMesh.reset();
    }
}

void WorldRegion::startMeshJob(MeshWorkers& workers, bool urgent,
                               const RegionMesher::Settings& settings,
                               std::vector<ZoneIndex::Box> occluders, uint64_t madeAt) {
    // Same one-job rule as startFarJob; zones with a negative id are rejected before the copy, and
    // the draw shifts are computed here on the calling thread.
    if (pendingMesh) return;
    for (const CubeZone& zone : zones) CK_CHECK(zone.id >= 0);
    pendingMesh = std::make_shared<MeshJob>();
    pendingMesh->zones = zones;
    pendingMesh->occluders = std::move(occluders);
    pendingMesh->settings = settings;
    pendingMesh->shiftDraws = RegionMesher::drawShifts(zones, settings);
    pendingMesh->madeAt = madeAt;
    workers.submit(pendingMesh, urgent);
}

bool WorldRegion::meshJobDone() const { return pendingMesh && pendingMesh->done.load(); }

uint64_t WorldRegion::meshJobMadeAt() const { return pendingMesh ? pendingMesh->madeAt : 0; }

// Moved out for the same reason as in finishFarJob; meshMadeAt is set after uploadMesh because its
// discard resets it to 0.
VBOCounts WorldRegion::finishMeshJob(VertexPool* pool) {
    std::shared_ptr<MeshJob> job = std::move(pendingMesh);
    pendingMesh.reset();
    VBOCounts counts = uploadMesh(job->result, pool);
    meshMadeAt = job->madeAt;
    return counts;
}

// An empty set with no pool and an empty type list counted as known, so update marks no types for
// this region; meshMadeAt stays at the 0 left by discardMesh.
VBOCounts WorldRegion::setEmptyMesh() {
    discardMesh();
    mesh = new VBOSet();
    meshTypesKnown = true;
    return mesh->build();
}

// Each object is reported as moving to nullptr, but the list itself is left as it is.
void WorldRegion::forgetAllObjects() {
    const auto moved = customObjectHooks().moved;
    if (moved == nullptr) return;
    for (const CustomObject& o : customObjects) moved(&o, nullptr);
}

// hasContent is read before anything is added, so contentChanged fires only for a region that was
// empty.
CustomObject& WorldRegion::appendObject(const CustomObject& object) {
    if (!hasContent()) contentChanged();
    if (customObjects.empty()) ++objectListsGrown;
    objectsEdited = true;
    // Growth doubles the capacity, or starts at 4: with 4 records in 4 slots, 8 are reserved, the
    // 4 copies are reported, and the push_back below makes 5 without a further move.
    if (customObjects.size() == customObjects.capacity()) {
        // The list moves to new memory: its records are copied there first,
        // so that every old and new place is known when they are reported.
        std::vector<CustomObject> grown;
        grown.reserve(customObjects.empty() ? 4 : 2 * customObjects.size());
        grown.assign(customObjects.begin(), customObjects.end());
        if (const auto moved = customObjectHooks().moved)
            for (size_t i = 0; i < customObjects.size(); ++i) moved(&customObjects[i], &grown[i]);
        customObjects.swap(grown);
    }
    // The returned reference lasts only until the next growth or removal.
    customObjects.push_back(object);
    return customObjects.back();
}

void WorldRegion::appendZone(const CubeZone& zone) {
    if (!hasContent()) contentChanged();
    zones.push_back(zone);
    zonesChanged();
}

// index must be below size(); for index 1 of 4 the reports are 1 to nullptr, 2 to 1 and 3 to 2,
// all made while the old addresses are still valid.
void WorldRegion::removeObjectAt(size_t index) {
    objectsEdited = true;
    // The record goes, and every record after it moves down one place.
    if (const auto moved = customObjectHooks().moved) {
        moved(&customObjects[index], nullptr);
        for (size_t i = index + 1; i < customObjects.size(); ++i)
            moved(&customObjects[i], &customObjects[i - 1]);
    }
    customObjects.erase(customObjects.begin() + static_cast<std::ptrdiff_t>(index));
}

void WorldRegion::removeZoneAt(size_t index) {
    zones.erase(zones.begin() + static_cast<std::ptrdiff_t>(index));
    zonesChanged();
}

// Objects are reported before the lists are cleared, zonesChanged runs only if zones existed, and
// both meshes go at once.
void WorldRegion::clearContent() {
    forgetAllObjects();
    if (!customObjects.empty()) objectsEdited = true;
    if (!zones.empty()) zonesChanged();
    zones.clear();
    customObjects.clear();
    discardMesh();
    discardFarMesh();
}

// objectsEdited is set even when both lists stay empty.
void WorldRegion::replaceContent(const std::vector<CubeZone>& newZones,
                                 const std::vector<CustomObject>& newObjects) {
    forgetAllObjects();
    objectsEdited = true;
    if (!hasContent()) contentChanged();
    zones = newZones;
    customObjects = newObjects;
    // The mesh stays on screen until the next meshing pass replaces it.
    zonesChanged();
}

// Zones and meshes are left untouched; only the object list is swapped.
void WorldRegion::replaceObjects(const std::vector<CustomObject>& newObjects) {
    forgetAllObjects();
    if (!hasContent()) contentChanged();
    if (customObjects.empty() && !newObjects.empty()) ++objectListsGrown;
    objectsEdited = true;
    customObjects = newObjects;
}

// Does nothing when a mesh exists; uses the current settings with no occluders, and leaves
// meshMadeAt at 0.
VBOCounts WorldRegion::buildMesh() {
    if (mesh != nullptr) return VBOCounts();
    for (const CubeZone& zone : zones) CK_CHECK(zone.id >= 0);
    RegionMesher::Settings settings = RegionMesher::currentSettings();
    std::vector<int> shifts = RegionMesher::drawShifts(zones, settings);
    RegionMesher mesher;
    return uploadMesh(mesher.build(zones, settings, shifts));
}

// Synchronous: the discard inside uploadMesh also cancels any pending mesh job.
VBOCounts WorldRegion::rebuildMesh(const RegionMesher::Settings& settings,
                                   const std::vector<ZoneIndex::Box>& occluders, uint64_t madeAt,
                                   VertexPool* pool) {
    for (const CubeZone& zone : zones) CK_CHECK(zone.id >= 0);
    std::vector<int> shifts = RegionMesher::drawShifts(zones, settings);
    RegionMesher mesher;
    VBOCounts counts = uploadMesh(mesher.build(zones, settings, shifts, occluders), pool);
    meshMadeAt = madeAt;
    return counts;
}

VBOCounts WorldRegion::uploadMesh(const RegionMeshData& data, VertexPool* pool) {
    discardMesh();
    VBOCounts counts;
    mesh = meshOf(data, pool, counts);
    meshTypes = data.meshedTypes;
    meshTypesKnown = true;
    return counts;
}

// The caller owns the returned set. Types at or beyond the current count are skipped in both
// loops.
VBOSet* WorldRegion::meshOf(const RegionMeshData& data, VertexPool* pool, VBOCounts& counts) {
    VBOSet* made = new VBOSet(pool);
    const int32_t nbTypes = static_cast<int32_t>(cubeTypeManager->cubeTypes.size());
    for (int32_t type : data.meshedTypes)
        if (type < nbTypes) {
            cubeTypeManager->cubeTypes[size_t(type)]->inUse = true;
            cubeTypeManager->cubeTypes[size_t(type)]->loadTextures();
        }
    for (const auto& entry : data.batches) {
        int32_t type = RegionMeshData::typeOfKey(entry.first);
        // Each batch key splits into a type and a slot; slot 5, for example, picks faceTexture(2,
        // true), and the shadow slot picks the shadow texture.
        int slot = RegionMeshData::slotOfKey(entry.first);
        // The type may have been removed since the geometry was made.
        if (type >= nbTypes) continue;
        CubeType* t = cubeTypeManager->cubeTypes[size_t(type)];
        bool shadow = slot == RegionMeshData::SHADOW_SLOT;
        unsigned int texture = shadow ? t->shadowTexture() : t->faceTexture(slot / 2, slot % 2 == 1);
        // Batches that resolve to the same texture are appended into one VBOBatch.
        VBOBatch& b = made->batchFor(texture);
        const RegionMeshData::Batch& in = entry.second;
        b.verticesQuadVect.insert(b.verticesQuadVect.end(), in.quadPositions.begin(),
                                  in.quadPositions.end());
        b.texCoordQuadVect.insert(b.texCoordQuadVect.end(), in.quadTexCoords.begin(),
                                  in.quadTexCoords.end());
        b.verticesTriVect.insert(b.verticesTriVect.end(), in.triPositions.begin(),
                                 in.triPositions.end());
        b.texCoordTriVect.insert(b.texCoordTriVect.end(), in.triTexCoords.begin(),
                                 in.triTexCoords.end());
        // Shadow geometry is marked to be drawn after the rest.
        if (shadow) b.drawLast = true;
    }
    counts = made->build();
    return made;
}

// The mesh is built lazily on first draw, so the first call can return nonzero counts.
VBOCounts WorldRegion::draw() {
    VBOCounts counts = buildMesh();
    drawContent(true);
    return counts;
}

void WorldRegion::drawContent(bool withMesh) {
    Scene3D* scene = GLManager::scene3D;
    scene->setLighting(false);
    if (withMesh && mesh != nullptr) mesh->draw();
    // Lighting is switched on only around objects to draw: every switch
    // costs the driver a new validation at the next draw.
    const auto draw = customObjectHooks().draw;
    if (draw == nullptr || customObjects.empty()) return;
    scene->setLighting(true);
    // By index: a drawing callback may not add or remove objects (those
    // wait), but the list is read again at every step all the same.
    bool removals = false;
    for (size_t i = 0; i < customObjects.size(); ++i) {
        if (customObjects[i].removalAsked) {
            removals = true;
            continue;
        }
        draw(customObjects[i]);
        removals = removals || customObjects[i].removalAsked;
    }
    scene->setLighting(false);
    if (removals) removeObjectsAsked();
}

void WorldRegion::removeObjectsAsked() {
    // Walking from the end keeps the indices still to visit valid as records are erased.
    for (size_t i = customObjects.size(); i-- > 0;)
        if (customObjects[i].removalAsked) removeObjectAt(i);
}

void WorldRegion::update(std::vector<MovedObject>& movedObjects) {
    // While the mesh exists the zones are as they were when it was made, so
    // its list of cube types stands for them.
    const size_t nbTypes = cubeTypeManager ? cubeTypeManager->cubeTypes.size() : 0;
    // The mesh's types stand in only while no zone change is newer than the mesh.
    if (mesh != nullptr && meshTypesKnown && zonesStamp <= meshMadeAt) {
        for (int32_t type : meshTypes)
            if (size_t(type) < nbTypes) cubeTypeManager->cubeTypes[size_t(type)]->inUse = true;
    } else {
        for (const CubeZone& zone : zones)
            if (zone.hasValidType()) cubeTypeManager->cubeTypes[static_cast<size_t>(zone.id)]->inUse = true;
    }
    const auto manage = customObjectHooks().manage;
    if (manage == nullptr) return;
    size_t i = 0;
    // i is not advanced after a removal, because the next record has moved down into slot i.
    while (i < customObjects.size()) {
        // An object whose removal was asked for (in its step or its
        // drawing) leaves once its step is over.
        if (customObjects[i].removalAsked) {
            removeObjectAt(i);
            continue;
        }
        Vector3f before = customObjects[i].position;
        manage(customObjects[i]);
        if (customObjects[i].removalAsked) {
            removeObjectAt(i);
        } else if (customObjects[i].position != before) {
            // The record waits in movedObjects until the grid files it again.
            // (Only the object just managed can be the script's current one,
            // so later growth of movedObjects never moves a record followed.)
            movedObjects.push_back(MovedObject{customObjects[i], before});
            if (const auto moved = customObjectHooks().moved)
                moved(&customObjects[i], &movedObjects.back().object);
            // The mesh holds zones only: it stays.
            removeObjectAt(i);
        } else {
            ++i;
        }
    }
}
