// The region grid: space cut into cubic regions of equal size, kept in a
// dense 3D table that grows on demand in any direction and that the editor
// can shrink to the regions in use. Everything that works on the world by
// position goes through it: placing and deleting zones and objects, the
// collision point test, the per-frame update and drawing of the regions
// around the camera, and the region table of the world file. The update
// and the drawing walk a list of the regions with content near the camera,
// made again when the camera enters another region or the regions change,
// in blocks of regions tested and drawn as a whole where nothing in them
// changed.
// Drawing first makes the meshes it needs (regions within the view
// distance, a sphere, and those one region further ahead; changed regions
// and their neighbours at once, the rest by the mesh workers, uploaded
// nearest and in view first), then draws; beyond the view distance, up to
// the far distance, regions are drawn as coarse meshes (FarMesher) from the
// same pool. Relies on WorldRegion, FarMesher,
// RegionMesher, the cube type list, the 3D scene (camera, lighting, boxes)
// and the fatal report.
#pragma once

#include "BasicVector.h"
#include "Colour.h"
#include "world/CubeZone.h"
#include "world/CustomObject.h"
#include "world/RegionMesher.h"
#include "world/ZoneIndex.h"
#include "VBOSet.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class MeshWorkers;
class WorldRegion;
class WorldFileReader;
class WorldFileWriter;

// Told before the grid's content changes, so that a watcher (the editor's
// undo history) can keep what is about to change. Regions are named by
// their local index, as getRegion takes it.
class WorldChangeObserver {
public:
    virtual ~WorldChangeObserver() = default;
    // The zones or objects of this region are about to change.
    virtual void regionWillChange(const Int3& localIndex) = 0;
    // Every region is about to be emptied (the whole grid is cleared).
    virtual void allRegionsWillChange() = 0;
    // The table is about to change its bounds; kept regions keep their
    // content, and regions that leave the table are empty ones.
    virtual void tableWillResize() = 0;
};

class WorldIndexator {
public:
    // The table never grows beyond these bounds: a placement that would
    // need more is refused with a console line, and resizeTable itself ends
    // the program with the fatal report.
    static constexpr int32_t MAX_REGIONS_PER_AXIS = 1024;
    static constexpr int64_t MAX_REGIONS_TOTAL = int64_t(1) << 21;

    // Regions of cubesPerRegion cubes of sizeOneCube along each edge.
    // withWindow false: world tools and tests; no window, no progress bar.
    WorldIndexator(int32_t parCubesPerRegion, float sizeOneCube, bool withWindow = true);
    // Destroys every region (with the progress bar).
    ~WorldIndexator();
    WorldIndexator(const WorldIndexator&) = delete;
    WorldIndexator& operator=(const WorldIndexator&) = delete;

    // Region index and table.
    Int3 toAbsoluteIndex(const Vector3f& p) const;
    Int3 toLocalIndex(const Vector3f& p) const;
    bool isInsideTable(const Int3& local) const;
    WorldRegion* getRegion(const Int3& posIndex);
    bool findRegionForBox(const Vector3f& centre, const Vector3f& size, Int3& result);
    Int3 growToInclude(const Int3& absoluteIndex);
    // Whether the table can grow to hold the regions from lo to hi
    // (absolute indices); when not, why says what limit it would pass.
    bool canHoldRegions(const Int3& lo, const Int3& hi, std::string& why) const;
    void resizeTable(const Int3& modMin, const Int3& modMax);
    int getCubesPerRegion() const;

    // Content.
    bool addCubeZone(const CubeZone& zone);
    bool addCustomObject(const CustomObject& object);
    bool collidesWithPoint(const Vector3f& p);
    bool removeItemAt(const Vector3f& p);
    bool removeNearestItem(const Vector3f& p);
    void clearRegionAt(const Vector3f& p);
    void clearAllRegions();
    void shrinkToUsedRegions();
    void discardAllMeshes();
    // The meshes holding the cube type (any type: -1) are made again in the
    // background; each stays on screen until its new one is ready.
    void outdateMeshes(int32_t type);
    // Code that changes the zones of a region in place (the shadow
    // computation) calls this first, with the region's local index.
    void regionWillChange(const Int3& localIndex);
    // Installs the one watcher of changes (null: none).
    void setChangeObserver(WorldChangeObserver* observer) { changeObserver = observer; }
    WorldChangeObserver* getChangeObserver() const { return changeObserver; }
    std::vector<CubeZone*> zonesNearColumn(const Int3& localIndex);
    void setProgressiveLoading(bool on);

    // Per frame, around the camera of the 3D scene (or the given position).
    void updateRegions();
    void updateRegions(const Vector3f& cameraPosition);
    void drawRegions(bool showBoxes);
    // cull: skip regions outside the view of the 3D scene's matrices (only
    // when they belong to this camera position).
    void drawRegions(const Vector3f& cameraPosition, bool showBoxes, bool cull = false);

    // The collidable zones of the neighbouring regions that reach the
    // region's zones: the faces they hide are left out of its mesh.
    std::vector<ZoneIndex::Box> occludersFor(const Int3& local,
                                             const RegionMesher::Settings& settings);

    // The table part of the world file: origin, size, every region's lists.
    void writeTable(WorldFileWriter& out) const;
    // Bytes writeTable writes (for reserving the buffer first).
    size_t tableFileBytes() const;
    void readTable(WorldFileReader& in);
    // Every region counts as unchanged since the world file (done once the
    // file is loaded or saved).
    void markAllUnedited();

    // Cubes along each edge of a region, and the edge in world units
    // derived from it.
    const int32_t cubesPerRegion;
    const float sizeOneRegion;
    Int3 tableRegionOrigin{-1, -1, -1};
    Int3 tableRegionSize{2, 2, 2};
    // Cell (x, y, z) at x + (y + z * size.y) * size.x; every cell holds a region.
    std::vector<WorldRegion*> tableRegions;
    float activeDistance = 0.f;
    bool progressiveLoading = true;
    // Beyond activeDistance and up to this distance, regions are drawn as
    // coarse meshes (FarMesher), made by the mesh workers (a few per frame
    // on the frame thread without them) into the same pool. A region is
    // drawn either in full or coarse, never both: within activeDistance in
    // full once its full mesh exists (coarse until then, when it has a
    // coarse mesh), coarse beyond. 0, or not beyond activeDistance: no far
    // view. Needs pooled drawing.
    float farDistance = 0.f;
    bool farViewOn() const { return farDistance > activeDistance && pooledDrawing; }
    // Coarse meshes made per frame on the frame thread without workers.
    static constexpr int FAR_MESHES_PER_FRAME = 8;

    // Region meshes built by this many worker threads (0: on the frame
    // thread, in the frame that needs them, the default).
    void setMeshThreads(int threads);
    int meshThreads() const;
    // Time per frame for turning finished worker geometry into vertex
    // buffers, before the drawing; at least one region is uploaded per
    // frame whatever it costs.
    int64_t meshUploadBudgetMicros = 3000;
    // Kept meshes whose look changed made again per frame on the frame
    // thread (a fixed count, so that meshing there stays the same from run
    // to run).
    static constexpr int STALE_MESHES_PER_FRAME = 2;
    // On: region meshes share the buffers of one VertexPool and a frame
    // draws them together, a draw call per pool page (the default). Off:
    // each mesh has buffers of its own, drawn region by region. Switching
    // drops every mesh.
    void setPooledDrawing(bool on);
    bool pooledDrawingOn() const { return pooledDrawing; }
    // Regions outside the camera's view are not drawn (their meshes are
    // still built); drawRegions(showBoxes) follows this switch.
    bool frustumCulling = true;
    // Blocks of regions settle and are drawn as a whole (see RegionBlock);
    // off, every block is walked region by region each frame (to measure
    // what the blocks save).
    bool settleBlocks = true;

    // What the last drawRegions did.
    struct FrameStats {
        int regionsMeshed = 0;
        int regionsDrawn = 0;
        int64_t quads = 0;
        // Of the region meshes drawn: triangles (two per quad, and the
        // static shadows') and draw calls.
        int64_t triangles = 0;
        int64_t drawCalls = 0;
        // Regions with content within the view distance.
        int regionsInView = 0;
        // Blocks of regions drawn as a whole (settled; see RegionBlock).
        int settledBlocks = 0;
        // Regions drawn as coarse meshes, and their quads (counted in quads
        // and triangles too).
        int farRegions = 0;
        int64_t farQuads = 0;
        // Regions beyond the view distance waiting for their coarse mesh
        // (none yet, or one from before a change).
        int farWaiting = 0;
    };
    FrameStats lastFrame;

private:
    // A region with content near the camera, in the order of the walk
    // (x outermost, z innermost).
    struct NearRegion {
        WorldRegion* region;
        Int3 local;
    };
    // Cells of the neighbourhood of radius r around the camera's region
    // that lie in the table.
    struct Neighbourhood {
        Int3 centre, lo, hi;
        int32_t radius;
        bool contains(const Int3& l) const { return l >= lo && l <= hi; }
        bool onShell(const Int3& l) const;
    };
    Neighbourhood neighbourhood(const Vector3f& cameraPosition) const;
    Neighbourhood neighbourhoodWithin(const Vector3f& cameraPosition, float distance) const;
    // The regions with content of n, made again only when n or the grid
    // changed since the last call (and with them the blocks).
    const std::vector<NearRegion>& regionsWithContent(const Neighbourhood& n);
    // The regions with content in blocks of BLOCK_EDGE^3 table cells, so
    // that the per-frame walks test a block against the view distance and
    // the view once. A block whose regions all have up-to-date meshes (or
    // lie out of reach without one) is settled: its meshes' pool ranges are
    // kept, joined where they follow each other, and named together when the block lies
    // wholly within the view distance and the view (those of each region
    // apart otherwise), and nothing is asked of its regions until a mesh, a
    // zone, an object list or the grid changes or a region without a mesh
    // comes within reach.
    static constexpr int32_t BLOCK_EDGE = 4;
    // The view volume of the camera (WorldIndexatorFrame.cpp).
    struct ViewVolume;
    struct BlockRegion {
        WorldRegion* region;
        Int3 local;
        // Its ranges in the block's perRegionRanges, and what drawing it adds.
        uint32_t firstRange, rangeCount;
        int64_t quads, triangles, drawCalls;
        bool geometry;
    };
    struct RegionBlock {
        uint64_t key = 0;  // its place in the table, in blocks
        Int3 lo, hi;  // table cells it spans
        std::vector<uint32_t> near;  // its regions in nearRegions
        std::vector<WorldRegion*> members;  // the same regions
        // The cube types of its zones and its regions with objects, kept
        // for the per-frame update while contentEpoch() stays the same.
        uint64_t contentAt = ~uint64_t(0);
        std::vector<int32_t> types;
        std::vector<uint32_t> withObjects;  // places in near
        // Kept while settled (settledAt == meshEpoch()).
        uint64_t settledAt = ~uint64_t(0);
        bool settledUnderWater = false;
        std::vector<BlockRegion> drawn;
        std::vector<VertexPool::Range> perRegionRanges, joinedRanges;
        int64_t quads = 0, triangles = 0, drawCalls = 0;
        int withGeometry = 0;
        // Drawn regions that had objects when it settled (a region that
        // gets its first object unsettles every block).
        std::vector<WorldRegion*> drawnWithObjects;
        // Its regions out of reach without a mesh when it settled: it stays
        // settled while they stay out of reach.
        std::vector<Int3> unmeshed;
        // Wholly within the view distance in this frame.
        bool within = false;
    };
    void makeBlocks();
    // Changes whenever a zone, a region's objects or the grid change.
    uint64_t contentEpoch() const;
    // Changes with contentEpoch and whenever a mesh is dropped or outdated.
    uint64_t meshEpoch() const;
    void refreshBlockContent(RegionBlock& block);
    // Settles the block when every region of it that is drawn has an
    // up-to-date mesh in the pool and nothing pending.
    void trySettle(RegionBlock& block, uint64_t epoch, bool renderUnderWater,
                   const Vector3f& cameraPosition);
    // Names a settled block's ranges to the pool (of its regions within the
    // view distance when it lies partly beyond); adds its figures.
    void drawSettledBlock(const RegionBlock& block, const ViewVolume& volume,
                          const Vector3f& cameraPosition);
    void drawBlockRegion(const RegionBlock& block, const BlockRegion& r, const ViewVolume& volume);
    std::vector<RegionBlock> blocks;
    // The block of each of nearRegions.
    std::vector<uint32_t> nearBlock;
    // Per block in this frame: 0 out of reach, 1 walked region by region,
    // 2 settled.
    std::vector<uint8_t> blockWalk;
    // Blocks walked region by region in this frame (settled after the
    // frame's drawing if they can be), and the settled ones.
    std::vector<uint32_t> unsettledBlocks, settledBlocks;
    // The regions with objects stepped by this frame's update (in nearRegions).
    std::vector<uint32_t> objectSteps;
    uint64_t meshOutdates = 0;
    // Of WorldRegion::meshDiscards, those of regions outside the
    // neighbourhood (dropped by discardMeshesOutside).
    uint64_t discardsOutside = 0;
    // Changes with every change of the table and whenever a region without
    // content gets some.
    uint64_t gridVersion() const;
    // Drops the meshes of the regions outside n; returns how many of them
    // held vertices.
    int discardMeshesOutside(const Neighbourhood& n);
    // Regions without content get an empty mesh when the camera comes near
    // (no meshing needed), as drawing them would give them.
    void giveEmptyMeshes(const Neighbourhood& n, bool renderUnderWater);
    // What one drawing pass adds up.
    struct DrawPass {
        bool renderUnderWater = false;
        int loaded = 0;
        int64_t buffers = 0, vertices = 0;
    };
    // A region of this frame's drawing pass: drawn (within the view
    // distance) or only meshed ahead.
    struct FrameRegion {
        WorldRegion* region;
        Int3 local;
        float distance;
        bool drawn;
        bool inView;
    };
    float distanceToRegion(const Vector3f& p, const Int3& local) const;
    // Regions this far from the camera are meshed: one region beyond the
    // view distance with progressive loading, the view distance without.
    float meshedReach() const;
    // The largest zone stamp of the region and its 26 neighbours.
    uint64_t neighbourStamp(const Int3& local) const;
    // Whether a zone of the region comes within a unit of its border (only
    // then do the neighbours' zones change its mesh).
    bool zonesReachBorder(const Int3& local) const;
    // The stamp the region's mesh is compared with: the neighbourhood's
    // when its zones reach out, its own otherwise.
    uint64_t meshStampNow(const Int3& local) const;
    void findOutdatedMeshes(const Vector3f& cameraPosition);
    void makeMeshes(const Vector3f& cameraPosition, const ViewVolume& volume, DrawPass& pass);
    void makeMeshNow(FrameRegion& f, const RegionMesher::Settings& settings, DrawPass& pass);
    void countMeshed(const FrameRegion& f, const VBOCounts& counts, DrawPass& pass);
    void drawRegion(const FrameRegion& f, const ViewVolume& volume);

    // The far view (WorldIndexatorFar.cpp). In the update: the coarse
    // meshes outside the far neighbourhood are dropped and the cube types
    // of the kept ones marked in use. In the drawing, after the full
    // meshes are made: the regions beyond the view distance (and those
    // within it still without a full mesh) are named from their coarse
    // meshes, which are made where missing or out of date.
    void updateFarRegions(const Vector3f& cameraPosition);
    void drawFarRegions(const Vector3f& cameraPosition, const ViewVolume& volume);
    // The regions with content within the far distance, made again when
    // the camera enters another region or the grid changes.
    const std::vector<NearRegion>& farRegionsAround(const Vector3f& cameraPosition);
    std::vector<NearRegion> farRegions;
    // The far regions in blocks of BLOCK_EDGE^3 table cells. A block wholly
    // beyond the view distance and within the far distance whose regions
    // all have up-to-date coarse meshes is settled: its meshes and their
    // pool ranges (joined where they follow each other in a page) are kept
    // and named together while every region still holds the same mesh.
    struct FarBlock {
        uint64_t key = 0;
        Vector3f lo, hi;  // world box of its table cells
        std::vector<uint32_t> members;  // places in farRegions
        std::vector<WorldRegion*> regions;  // the same regions
        bool settled = false;
        bool settledUnderWater = false;
        // When settled: the members drawn (places in members) and the
        // meshes they held then.
        std::vector<uint32_t> drawn;
        std::vector<const VBOSet*> meshes;
        std::vector<VertexPool::Range> joined;
        int withGeometry = 0;
        int64_t quads = 0;
    };
    std::vector<FarBlock> farBlocks;
    void makeFarBlocks();
    bool farBlockStillSettled(const FarBlock& block) const;
    void settleFarBlock(FarBlock& block, bool renderUnderWater);
    void drawFarRegion(const WorldRegion* wr, const Vector3f& lo, const ViewVolume& volume);
    Neighbourhood farFor{};
    uint64_t farVersion = ~uint64_t(0);
    // The far neighbourhood whose coarse meshes the last update kept.
    Neighbourhood farKeptFor{};
    uint64_t farKeptTable = ~uint64_t(0);
    bool farMeshesHeld = false;
    // The cube types of the coarse meshes: those of every coarse mesh made
    // are added, and the list is gathered again when coarse meshes were
    // dropped since (farMeshChanges).
    void addFarTypes(const std::vector<int32_t>& types);
    std::vector<int32_t> farTypesInUse;
    uint64_t farMeshChanges = 0;
    uint64_t farTypesVersion = ~uint64_t(0);
    // The count of zone changes when the coarse meshes were last checked
    // against the zones around them.
    uint64_t farZoneChangesSeen = 0;

    size_t cellOf(const Int3& local) const;
    void buildEmptyTable();
    void destroyAllRegions();
    // The progress bar of clearing and loading; draws at most every 0.1 s.
    void progressStep(bool loading, const Int3& cell, const Int3& total);
    void beginLoadingProgress();
    void beginRegionDrawing();
    void drawRegionBox(const Int3& local);


    bool withWindow;
    int64_t progressClock = 0;
    // Changed when the table's regions are replaced or moved.
    uint64_t tableVersion = 0;
    std::vector<NearRegion> nearRegions;
    Neighbourhood nearFor{};
    uint64_t nearVersion = ~uint64_t(0);
    // The neighbourhood whose meshes the last update kept; a draw around
    // another one may have meshed regions outside it.
    Neighbourhood keptFor{};
    uint64_t keptTableVersion = ~uint64_t(0);
    bool meshesOutsideKept = true;
    // What the empty meshes were last given for.
    Neighbourhood emptyMeshesFor{};
    uint64_t emptyMeshesVersion = ~uint64_t(0);
    int emptyMeshesRule = -1;
    std::unique_ptr<MeshWorkers> meshWorkers;
    WorldChangeObserver* changeObserver = nullptr;
    std::vector<FrameRegion> frameRegions;
    // The pool meshes are made into now (null: buffers of their own).
    VertexPool* drawingPool();
    bool pooledDrawing = true;
    std::unique_ptr<VertexPool> vertexPool;
    // Regions whose objects are drawn after the pool's meshes.
    std::vector<WorldRegion*> objectRegions;
    // The count of zone changes at the last meshing pass.
    uint64_t zoneChangesSeen = 0;
};

extern WorldIndexator* worldIndexator;

// Right end of the progress bar in a 2D area of the given width, after
// `cell` of a loop over `total` cells (x outermost): filling from the left
// while loading, emptying toward the left while clearing.
int64_t progressBarEnd(bool loading, const Int3& cell, const Int3& total, int64_t width);

// Draws the progress bar in the 2D space of the window, in colour, filled
// from the left up to x = end: the outline from x = 10 to the width less 10
// and the filled part, between 50 and 30 units above the bottom edge.
void drawProgressBar(int64_t end, const Colour& colour);
