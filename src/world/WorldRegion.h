// One cell of the region grid: the cube zones and custom objects that lie in
// it, by value, in insertion order, and a vertex-buffer mesh of its zones
// that is only a cache. A change of the zones stamps the region; the grid's
// next meshing pass sees the stamp and replaces the mesh (of this region and
// of its neighbours, whose hidden faces depend on it), which stays on screen
// until then. Beside it a coarse mesh (FarMesher) drawn beyond the view
// distance, a cache kept the same way. Relies on CubeZone, CustomObject,
// RegionMesher, FarMesher and VBOSet.
#pragma once

#include "world/CubeZone.h"
#include "world/CustomObject.h"
#include "world/RegionMeshData.h"
#include "world/RegionMesher.h"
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

    // Builds the mesh when absent, without neighbours; (0, 0) when it
    // already existed.
    VBOCounts buildMesh();
    // Builds the mesh now in place of any there was, with the collidable
    // boxes of the neighbours that hide faces; madeAt is the largest zone
    // stamp of the region and its neighbours at this time.
    VBOCounts rebuildMesh(const RegionMesher::Settings& settings,
                          const std::vector<ZoneIndex::Box>& occluders, uint64_t madeAt,
                          VertexPool* pool);
    // Turns geometry made by RegionMesher into the region's mesh (loading
    // the textures it names); replaces any mesh there was.
    // With a pool, the mesh's geometry goes into the pool's shared buffers.
    VBOCounts uploadMesh(const RegionMeshData& data, VertexPool* pool = nullptr);
    // Off the frame thread: hands a copy of the zones and occluders to the
    // workers (no job when one is running already); the current mesh, if
    // any, stays until finishMeshJob uploads the job's geometry.
    void startMeshJob(MeshWorkers& workers, bool urgent, const RegionMesher::Settings& settings,
                      std::vector<ZoneIndex::Box> occluders, uint64_t madeAt);
    bool meshJobDone() const;
    // The zone stamp the running job was started with.
    uint64_t meshJobMadeAt() const;
    VBOCounts finishMeshJob(VertexPool* pool = nullptr);
    // Drops the running job, keeping the mesh.
    void cancelMeshJob();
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
    // The zones changed (or their shadows): stamps the region with the next
    // count of zone changes.
    void zonesChanged() {
        zonesStamp = ++zoneChanges;
        zonesEdited = true;
    }
    // The zones, and the list of objects (one added, removed or filed
    // elsewhere), changed since the world file was loaded or saved: what a
    // saved game keeps beside the world file.
    bool zonesEdited = false;
    bool objectsEdited = false;
    // Counts every change of any region's zones.
    static uint64_t zoneChanges;
    uint64_t zonesStamp = 0;
    // The largest zone stamp of the region and its neighbours when the mesh
    // was made: a larger one now means the mesh is out of date.
    uint64_t meshMadeAt = 0;
    // The mesh is kept on screen but is to be made again in the background
    // (a cube type or a drawing setting changed).
    bool meshStale = false;
    // The zones reached the region's border when the mesh was made.
    bool meshReachesOut = true;
    // Set by the grid's meshing pass for a mesh to make at once.
    bool meshNow = false;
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
    // Counts the times a region without objects got some, so that lists of
    // the regions with objects know when to look again.
    static uint64_t objectListsGrown;
    // Counts the meshes (and mesh jobs) dropped by discardMesh, so that
    // what is kept about a set of meshes knows when one of them went.
    static uint64_t meshDiscards;
    // Appends a copy of an object and returns it. When the list moves to
    // other memory, every record's new place is reported through
    // customObjectHooks().moved.
    CustomObject& appendObject(const CustomObject& object);
    // Removes a record (reported gone) and closes up the list (the records
    // after it reported moved).
    void removeObjectAt(size_t index);
    void removeZoneAt(size_t index);
    // Removes the objects whose removal was asked for.
    void removeObjectsAsked();
    // Removes every zone and object and discards the mesh.
    void clearContent();
    // Puts these zones and objects in place of the current ones (undo).
    void replaceContent(const std::vector<CubeZone>& newZones,
                        const std::vector<CustomObject>& newObjects);
    // Puts these objects in place of the current ones; the zones and the
    // mesh stay.
    void replaceObjects(const std::vector<CustomObject>& newObjects);

    // The coarse mesh drawn beyond the view distance: made on the frame
    // thread (rebuildFarMesh) or by the workers (startFarJob, then
    // finishFarJob once done), in place of any there was; farMadeAt is the
    // largest zone stamp of the region and its neighbours it stands for
    // (madeAt), and farStale asks for it to be made again (a cube type or
    // the zones around it changed). cubesPerRegion, cellCubes and the
    // neighbours' occluders as FarMesher takes them.
    VBOCounts rebuildFarMesh(const RegionMesher::Settings& settings, const Vector3f& regionLo,
                             int32_t cubesPerRegion, int32_t cellCubes,
                             const std::vector<ZoneIndex::Box>& occluders, uint64_t madeAt,
                             VertexPool* pool);
    void startFarJob(MeshWorkers& workers, const RegionMesher::Settings& settings,
                     const Vector3f& regionLo, int32_t cubesPerRegion, int32_t cellCubes,
                     std::vector<ZoneIndex::Box> occluders, uint64_t madeAt);
    bool farJobDone() const;
    uint64_t farJobMadeAt() const;
    VBOCounts finishFarJob(VertexPool* pool);
    void cancelFarJob();
    void discardFarMesh();
    VBOSet* farMesh = nullptr;
    uint64_t farMadeAt = 0;
    bool farStale = false;
    std::vector<int32_t> farTypes;
    std::shared_ptr<MeshJob> pendingFar;

    VBOSet* mesh = nullptr;
    std::vector<CubeZone> zones;
    std::vector<CustomObject> customObjects;
    // The cube types of the zones, kept with the mesh (empty without one).
    std::vector<int32_t> meshTypes;
    bool meshTypesKnown = false;
    std::shared_ptr<MeshJob> pendingMesh;

private:
    void forgetAllObjects();
    // A mesh of the geometry, its textures loaded and its types marked in use.
    static VBOSet* meshOf(const RegionMeshData& data, VertexPool* pool, VBOCounts& counts);
};
