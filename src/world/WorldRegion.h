// One cell of the region grid: the cube zones and custom objects that lie in
// it, by value, in insertion order, and a vertex-buffer mesh of its zones
// that is only a cache (any change discards it; it is rebuilt when next
// drawn). Relies on CubeZone, CustomObject and VBOSet.
#pragma once

#include "world/CubeZone.h"
#include "world/CustomObject.h"
#include "world/RegionMeshData.h"
#include "VBOSet.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// An object whose per-frame step moved it, and the place it left.
struct MovedObject {
    CustomObject object;
    Vector3f from;
};

struct MeshJob;
class MeshWorkers;

class WorldRegion {
public:
    WorldRegion() = default;
    ~WorldRegion();
    WorldRegion(const WorldRegion&) = delete;
    WorldRegion& operator=(const WorldRegion&) = delete;

    // Builds the mesh when absent; (0, 0) when it already existed.
    VBOCounts buildMesh();
    // Turns geometry made by RegionMesher into the region's mesh (loading
    // the textures it names); replaces any mesh there was.
    VBOCounts uploadMesh(const RegionMeshData& data);
    // Off the frame thread: hands a copy of the zones to the workers (no
    // job when the mesh exists or one is running already); when the job is
    // done, finishMeshJob uploads its geometry.
    void startMeshJob(MeshWorkers& workers, bool urgent);
    bool meshJobDone() const;
    VBOCounts finishMeshJob();
    // A mesh without geometry, for a region without zones.
    VBOCounts setEmptyMesh();
    // buildMesh, then draws the mesh and the custom objects.
    VBOCounts draw();
    // Draws the mesh (when asked and present) and the custom objects.
    void drawContent(bool withMesh);
    // Per-frame step: marks the zones' cube types in use and runs every
    // object's step; objects that moved go to movedObjects (and leave here).
    void update(std::vector<MovedObject>& movedObjects);

    // Drops the mesh and any mesh job still running for it.
    void discardMesh();
    bool hasContent() const { return !zones.empty() || !customObjects.empty(); }
    // Appends a zone (the zones list may also be filled directly by code
    // that then calls contentChanged).
    void appendZone(const CubeZone& zone);
    // Counts the times a region without content got some (a region that
    // loses its content may stay on a list of regions with content), so
    // that such lists know when to look again. Regions change on the frame
    // thread only.
    static uint64_t contentVersion;
    static void contentChanged() { ++contentVersion; }
    // Appends a copy of an object and returns it. When the list moves to
    // other memory, every record's new place is reported through
    // customObjectHooks().moved.
    CustomObject& appendObject(const CustomObject& object);
    // Removes a record (reported gone) and closes up the list (the records
    // after it reported moved).
    void removeObjectAt(size_t index);
    void removeZoneAt(size_t index);
    // Removes every zone and object and discards the mesh.
    void clearContent();
    // Puts these zones and objects in place of the current ones (undo).
    void replaceContent(const std::vector<CubeZone>& newZones,
                        const std::vector<CustomObject>& newObjects);

    VBOSet* mesh = nullptr;
    std::vector<CubeZone> zones;
    std::vector<CustomObject> customObjects;
    // The cube types of the zones, kept with the mesh (empty without one).
    std::vector<int32_t> meshTypes;
    bool meshTypesKnown = false;
    std::shared_ptr<MeshJob> pendingMesh;

private:
    void forgetAllObjects();
};
