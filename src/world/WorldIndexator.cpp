/*
 * Keeps the world's regions in a dense table of WorldRegion pointers covering a box of absolute
 * region indices (origin plus size), and maps world points to table cells. The table grows,
 * shrinks or is rebuilt as content is placed or removed. Every change to region content goes
 * through regionWillChange, so the change observer hears of it first. Each rebuild of the table
 * raises tableVersion, which together with WorldRegion's content version forms gridVersion.
 * Regions hold their own meshes, and the stale and cancel steps keep those meshes in step with
 * edits to cube types.
 */
#include "world/WorldIndexator.h"

#include "DeviceManager.h"
#include "FailCheck.h"
#include "world/MeshWorkers.h"
#include "world/WorldRegion.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>

WorldIndexator* worldIndexator = nullptr;

namespace {

// Absolute region indices are kept within this bound so that index
// arithmetic never overflows, even for points far outside any sane world.
constexpr double ABSOLUTE_INDEX_LIMIT = double(1 << 30);

Int3 minOf(const Int3& a, const Int3& b) {
    return Int3(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::min(a.z(), b.z()));
}

Int3 maxOf(const Int3& a, const Int3& b) {
    return Int3(std::max(a.x(), b.x()), std::max(a.y(), b.y()), std::max(a.z(), b.z()));
}

// Why a table of these sizes along the three axes would be too big (empty
// when it would not).
std::string tableSizeProblem(const int64_t size[3]) {
    int64_t total = 1;
    for (int a = 0; a < 3; ++a) {
        // Each axis is tested before it enters the product, so a zero, negative or oversized axis
        // is reported by its own letter ("XYZ"[a]).
        if (size[a] < 1 || size[a] > WorldIndexator::MAX_REGIONS_PER_AXIS)
            return "the region table cannot grow to " + std::to_string(size[a]) +
                   " regions along " + "XYZ"[a] + " (limit " +
                   std::to_string(WorldIndexator::MAX_REGIONS_PER_AXIS) +
                   "): something is placed too far from the rest of the world";
        total *= size[a];
    }
    if (total > WorldIndexator::MAX_REGIONS_TOTAL)
        return "the region table cannot grow to (" + std::to_string(size[0]) + ", " +
               std::to_string(size[1]) + ", " + std::to_string(size[2]) + ") = " +
               std::to_string(total) + " regions (limit " +
               std::to_string(WorldIndexator::MAX_REGIONS_TOTAL) + " regions)";
    return std::string();
}

}  // namespace

// sizeOneRegion is the edge of one region in world units; for example, 16 cubes of 2 units give
// 32.
WorldIndexator::WorldIndexator(int32_t parCubesPerRegion, float sizeOneCube, bool parWithWindow)
    : cubesPerRegion(parCubesPerRegion),
      sizeOneRegion(static_cast<float>(parCubesPerRegion) * sizeOneCube),
      withWindow(parWithWindow) {
    CK_CHECK(parCubesPerRegion > 0 && sizeOneCube > 0.f);
    if (withWindow) CK_CHECK(deviceManager);
    buildEmptyTable();
}

WorldIndexator::~WorldIndexator() {
    meshWorkers.reset();
    destroyAllRegions();
}

// The old pool goes first. Every region then drops its pending mesh and far job, since those
// belonged to the old pool. A count of 0 or less leaves no pool, and meshThreads then reports 0.
void WorldIndexator::setMeshThreads(int threads) {
    meshWorkers.reset();
    for (WorldRegion* wr : tableRegions) {
        if (wr->pendingMesh) wr->discardMesh();
        wr->cancelFarJob();
    }
    if (threads > 0) meshWorkers.reset(new MeshWorkers(threads));
}

int WorldIndexator::meshThreads() const { return meshWorkers ? meshWorkers->threadCount() : 0; }

// X varies fastest, then Y, then Z. For example, with size (4, 3, 2), local (1, 2, 1) maps to 1 +
// (2 + 1 * 3) * 4 = 21.
size_t WorldIndexator::cellOf(const Int3& l) const {
    return size_t(l.x()) +
           (size_t(l.y()) + size_t(l.z()) * size_t(tableRegionSize.y())) *
               size_t(tableRegionSize.x());
}

// The sum changes whenever the table is rebuilt or resized, or any region's content version moves.
uint64_t WorldIndexator::gridVersion() const { return tableVersion + WorldRegion::contentVersion; }

void WorldIndexator::buildEmptyTable() {
    ++tableVersion;
    size_t n = size_t(tableRegionSize.x()) * size_t(tableRegionSize.y()) *
               size_t(tableRegionSize.z());
    // The table is sized from the current tableRegionSize, and each cell gets its own fresh empty
    // region.
    tableRegions.assign(n, nullptr);
    for (WorldRegion*& r : tableRegions) r = new WorldRegion();
}

Int3 WorldIndexator::toAbsoluteIndex(const Vector3f& p) const {
    Int3 r;
    for (int a = 0; a < 3; ++a) {
        // With floor, negative points fall in negative regions: with sizeOneRegion 32, x = -1
        // gives -1 and x = 64 gives 2. A NaN fails the first test, so it ends at the lower limit.
        double q = std::floor(p[a] / sizeOneRegion);
        if (!(q > -ABSOLUTE_INDEX_LIMIT)) q = -ABSOLUTE_INDEX_LIMIT;  // also NaN
        if (q > ABSOLUTE_INDEX_LIMIT) q = ABSOLUTE_INDEX_LIMIT;
        r[a] = static_cast<int32_t>(q);
    }
    return r;
}

Int3 WorldIndexator::toLocalIndex(const Vector3f& p) const {
    return toAbsoluteIndex(p) - tableRegionOrigin;
}

bool WorldIndexator::isInsideTable(const Int3& local) const {
    return local >= Int3(0, 0, 0) && local < tableRegionSize;
}

// Leaving the table is fatal here, so callers test isInsideTable first.
WorldRegion* WorldIndexator::getRegion(const Int3& posIndex) {
    CK_CHECK(posIndex >= Int3(0,0,0) && posIndex < tableRegionSize);
    WorldRegion* wr = tableRegions[cellOf(posIndex)];
    CK_CHECK(wr);
    return wr;
}

int WorldIndexator::getCubesPerRegion() const { return cubesPerRegion; }

bool WorldIndexator::findRegionForBox(const Vector3f& centre, const Vector3f& size,
                                      Int3& result) {
    Vector3f lo = centre - size * 0.5f;
    Vector3f hi = centre + size * 0.5f;
    Int3 L = toLocalIndex(lo);
    Int3 H = toLocalIndex(hi);
    bool found = false;
    Int3 answer;
    // When both corners map to the same region, the box lies in that region. Otherwise the probes
    // below try to show that one corner only sits on the border.
    if (L == H) {
        answer = L;
        found = true;
    }
    // A box may touch a region border with a face: look a hundredth of a
    // world unit around its corners for the region of the other corner.
    const float offsets[3] = {-0.01f, 0.f, 0.01f};
    // For example, with regions 32 wide, a box from x = 0 to 32 has its high corner in region 1.
    // Its probe at 31.99 falls in region 0, which matches the low corner's region, so the box goes
    // there. A box from 30 to 34 matches in neither pass and is refused.
    for (int pass = 0; pass < 2 && !found; ++pass) {
        const Vector3f& corner = pass == 0 ? hi : lo;
        const Int3& wanted = pass == 0 ? L : H;
        for (int i = 0; i < 3 && !found; ++i)
            for (int j = 0; j < 3 && !found; ++j)
                for (int k = 0; k < 3 && !found; ++k)
                    if (toLocalIndex(corner + Vector3f(offsets[i], offsets[j], offsets[k])) ==
                        wanted) {
                        answer = wanted;
                        found = true;
                    }
    }
    if (!found) return false;
    if (!isInsideTable(answer)) {
        // Beyond the table's limits the placement is refused, not the game
        // ended: the caller keeps things as they were.
        std::string why;
        if (!canHoldRegions(answer + tableRegionOrigin, answer + tableRegionOrigin, why)) {
            std::cout << "Cannot place anything at " << centre.x() << ", " << centre.y() << ", "
                      << centre.z() << ": " << why << std::endl;
            return false;
        }
        Int3 shift = growToInclude(answer + tableRegionOrigin);
        // Growing toward lower indices moves the origin by the negative modMin, so the local
        // answer is shifted to match. For example, local (-2, 0, 0) becomes (0, 0, 0).
        answer = answer - shift;
    }
    result = answer;
    return true;
}

// For example, with an axis size of 4, local 6 gives modMax 3, and local -2 gives modMin -2.
// resizeTable ends the program when the result is too big, so canHoldRegions must be asked first,
// as findRegionForBox does.
Int3 WorldIndexator::growToInclude(const Int3& absoluteIndex) {
    Int3 l = absoluteIndex - tableRegionOrigin;
    Int3 modMax, modMin;
    for (int a = 0; a < 3; ++a) {
        modMax[a] = l[a] < tableRegionSize[a] ? 0 : l[a] - tableRegionSize[a] + 1;
        modMin[a] = l[a] < 0 ? l[a] : 0;
    }
    CK_CHECK(modMin <= Int3(0,0,0));
    resizeTable(modMin, modMax);
    return modMin;
}

bool WorldIndexator::canHoldRegions(const Int3& lo, const Int3& hi, std::string& why) const {
    int64_t size[3];
    // This is the span of the union of the current table and [lo, hi] on each axis, worked in
    // int64. For example, a table at origin -1 with size 2, joined with index 5, spans 5 - (-1) +
    // 1 = 7.
    for (int a = 0; a < 3; ++a)
        size[a] = std::max<int64_t>(int64_t(hi[a]), int64_t(tableRegionOrigin[a]) + tableRegionSize[a] - 1) -
                  std::min<int64_t>(lo[a], tableRegionOrigin[a]) + 1;
    why = tableSizeProblem(size);
    return why.empty();
}

// A negative modMin extends the table below its start and a positive modMax extends it past its
// end; the opposite signs shrink it. The size is checked before anything is allocated.
void WorldIndexator::resizeTable(const Int3& modMin, const Int3& modMax) {
    Int3 oldSize = tableRegionSize;
    // Refuse a table that could not be held in memory before allocating it.
    int64_t size[3];
    for (int a = 0; a < 3; ++a) size[a] = int64_t(oldSize[a]) - modMin[a] + modMax[a];
    const std::string problem = tableSizeProblem(size);
    if (!problem.empty()) CK_FAIL_MSG(problem);
    const Int3 newSize{int32_t(size[0]), int32_t(size[1]), int32_t(size[2])};
    const int64_t total = size[0] * size[1] * size[2];

    // The observer is told before anything moves, and only when the origin or size really changes.
    if (changeObserver && (modMin != Int3(0, 0, 0) || modMax != Int3(0, 0, 0)))
        changeObserver->tableWillResize();
    ++tableVersion;
    std::vector<WorldRegion*> oldTable;
    oldTable.swap(tableRegions);
    tableRegionSize = newSize;
    tableRegionOrigin = tableRegionOrigin + modMin;
    tableRegions.assign(size_t(total), nullptr);

    for (int32_t x = 0; x < oldSize.x(); ++x)
        for (int32_t y = 0; y < oldSize.y(); ++y)
            for (int32_t z = 0; z < oldSize.z(); ++z) {
                size_t oldCell = size_t(x) + (size_t(y) + size_t(z) * size_t(oldSize.y())) *
                                                 size_t(oldSize.x());
                WorldRegion* wr = oldTable[oldCell];
                CK_CHECK(wr != NULL);
                // For example, with modMin (-2, 0, 0), old local (0, 0, 0) lands at (2, 0, 0).
                // Regions that fall outside a shrunken table are deleted with their content.
                Int3 n = Int3(x, y, z) - modMin;
                if (isInsideTable(n)) {
                    // Meshes are in world coordinates: a kept region keeps
                    // its mesh.
                    tableRegions[cellOf(n)] = wr;
                } else {
                    delete wr;
                }
            }
    // Cells that no old region filled are the newly grown ones, and they get empty regions.
    for (WorldRegion*& r : tableRegions)
        if (r == nullptr) r = new WorldRegion();
}

bool WorldIndexator::addCubeZone(const CubeZone& zone) {
    Int3 index;
    // The result is false when no single region holds the box, or when the table cannot grow to
    // reach it. Nothing is changed in that case.
    if (!findRegionForBox(zone.position, zone.size, index)) return false;
    regionWillChange(index);
    getRegion(index)->appendZone(zone);
    return true;
}

bool WorldIndexator::addCustomObject(const CustomObject& object) {
    Int3 index;
    // A zero-size box has both corners in the same region, so only the table limit can refuse an
    // object.
    if (!findRegionForBox(object.position, Vector3f(0.f, 0.f, 0.f), index)) return false;
    regionWillChange(index);
    getRegion(index)->appendObject(object);
    return true;
}

// Only the point's own region is searched, since findRegionForBox puts every zone inside a single
// region.
bool WorldIndexator::collidesWithPoint(const Vector3f& p) {
    Int3 l = toLocalIndex(p);
    if (!isInsideTable(l)) return false;
    for (const CubeZone& zone : getRegion(l)->zones)
        if (zone.containsPoint(p)) return true;
    return false;
}

// Positions must match exactly. The first matching zone is removed, and objects are looked at only
// when no zone matches.
bool WorldIndexator::removeItemAt(const Vector3f& p) {
    Int3 l = toLocalIndex(p);
    if (!isInsideTable(l)) return false;
    WorldRegion* wr = getRegion(l);
    for (size_t i = 0; i < wr->zones.size(); ++i)
        if (wr->zones[i].position == p) {
            regionWillChange(l);
            wr->removeZoneAt(i);
            return true;
        }
    for (size_t i = 0; i < wr->customObjects.size(); ++i)
        if (wr->customObjects[i].position == p) {
            regionWillChange(l);
            wr->removeObjectAt(i);
            return true;
        }
    return false;
}

// Index of the record whose position is nearest to p in a non-empty list;
// among equal distances the later record wins.
template <typename Record>
static size_t nearestTo(const std::vector<Record>& records, const Vector3f& p) {
    size_t best = 0;
    float bestDistance = std::numeric_limits<float>::infinity();
    // A NaN distance never passes the <= test, so it never wins; if every distance is NaN, index 0
    // is returned.
    for (size_t i = 0; i < records.size(); ++i) {
        float d = (records[i].position - p).length();
        if (d <= bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

bool WorldIndexator::removeNearestItem(const Vector3f& p) {
    Int3 l = toLocalIndex(p);
    if (!isInsideTable(l)) return false;
    WorldRegion* wr = getRegion(l);
    if (wr->hasContent()) regionWillChange(l);
    // Any zone of the region is removed before any object, however far that zone is from p.
    if (!wr->zones.empty()) {
        wr->removeZoneAt(nearestTo(wr->zones, p));
        return true;
    }
    if (!wr->customObjects.empty()) {
        wr->removeObjectAt(nearestTo(wr->customObjects, p));
        return true;
    }
    return false;
}

void WorldIndexator::clearRegionAt(const Vector3f& p) {
    Int3 l = toLocalIndex(p);
    if (!isInsideTable(l)) return;
    WorldRegion* wr = getRegion(l);
    if (wr->hasContent()) regionWillChange(l);
    wr->clearContent();
}

// Afterwards, tableRegions is empty while tableRegionSize keeps its old value, so the table must
// be rebuilt (as clearAllRegions does) before any other use.
void WorldIndexator::destroyAllRegions() {
    ++tableVersion;
    Int3 total = tableRegionSize;
    progressClock = platform::monotonicMicros();
    for (int32_t x = 0; x < total.x(); ++x)
        for (int32_t y = 0; y < total.y(); ++y)
            for (int32_t z = 0; z < total.z(); ++z) {
                WorldRegion*& wr = tableRegions[cellOf(Int3(x, y, z))];
                delete wr;
                wr = nullptr;
                progressStep(false, Int3(x, y, z), total);
            }
    tableRegions.clear();
}

void WorldIndexator::clearAllRegions() {
    if (changeObserver) {
        changeObserver->allRegionsWillChange();
        changeObserver->tableWillResize();
    }
    destroyAllRegions();
    // The empty table covers absolute indices -1 to 0 on each axis, the eight regions around the
    // world origin.
    tableRegionOrigin = Int3(-1, -1, -1);
    tableRegionSize = Int3(2, 2, 2);
    buildEmptyTable();
}

void WorldIndexator::shrinkToUsedRegions() {
    // lo and hi start as the corners of the 2 x 2 x 2 block around the origin, so the shrunken
    // table always keeps that block. For example, with content only at absolute (3, 0, 0), origin
    // (-1, -1, -1) and size (6, 2, 2), modMax.x = 3 + 1 - 6 + 1 = -1, which drops one column.
    Int3 lo(-1, -1, -1), hi(0, 0, 0);
    for (int32_t x = 0; x < tableRegionSize.x(); ++x)
        for (int32_t y = 0; y < tableRegionSize.y(); ++y)
            for (int32_t z = 0; z < tableRegionSize.z(); ++z)
                if (tableRegions[cellOf(Int3(x, y, z))]->hasContent()) {
                    Int3 g = Int3(x, y, z) + tableRegionOrigin;
                    lo = minOf(lo, g);
                    hi = maxOf(hi, g);
                }
    const Int3 modMin = lo - tableRegionOrigin;
    const Int3 modMax = hi - tableRegionOrigin - tableRegionSize + Int3(1, 1, 1);
    // A table already at its size keeps its regions' meshes.
    if (modMin == Int3(0, 0, 0) && modMax == Int3(0, 0, 0)) return;
    resizeTable(modMin, modMax);
}

void WorldIndexator::regionWillChange(const Int3& localIndex) {
    CK_CHECK(isInsideTable(localIndex));
    if (changeObserver) changeObserver->regionWillChange(localIndex);
}

void WorldIndexator::discardAllMeshes() {
    // Regions without content get their empty meshes again when drawn.
    emptyMeshesVersion = ~uint64_t(0);
    for (WorldRegion* wr : tableRegions) {
        wr->discardMesh();
        wr->discardFarMesh();
    }
    farTypesVersion = ~uint64_t(0);
}

void WorldIndexator::outdateMeshes(int32_t type) {
    ++meshOutdates;
    // A negative type stands for every type.
    auto uses = [type](const WorldRegion* wr) {
        return type < 0 || std::find(wr->meshTypes.begin(), wr->meshTypes.end(), type) !=
                               wr->meshTypes.end();
    };
    auto outdate = [](WorldRegion* wr) {
        if (wr->mesh == nullptr) return;
        wr->meshStale = true;
        // A job started before the change would bring the old look back.
        wr->cancelMeshJob();
    };
    // The regions using the type, and their neighbours: what the type's
    // zones hide there may have changed with it.
    for (int32_t x = 0; x < tableRegionSize.x(); ++x)
        for (int32_t y = 0; y < tableRegionSize.y(); ++y)
            for (int32_t z = 0; z < tableRegionSize.z(); ++z) {
                WorldRegion* wr = tableRegions[cellOf(Int3(x, y, z))];
                // A coarse mesh shows the types of its own zones only.
                if (wr->farMesh != nullptr &&
                    (type < 0 || std::find(wr->farTypes.begin(), wr->farTypes.end(), type) != wr->farTypes.end())) {
                    wr->farStale = true;
                    wr->cancelFarJob();
                }
                // When a region's full mesh uses the type, that region and its up to 26 neighbours
                // inside the table are marked stale. Regions without a mesh are left alone.
                if (wr->mesh == nullptr || !uses(wr)) continue;
                for (int32_t dx = -1; dx <= 1; ++dx)
                    for (int32_t dy = -1; dy <= 1; ++dy)
                        for (int32_t dz = -1; dz <= 1; ++dz) {
                            const Int3 m(x + dx, y + dy, z + dz);
                            if (isInsideTable(m)) outdate(tableRegions[cellOf(m)]);
                        }
            }
}

std::vector<CubeZone*> WorldIndexator::zonesNearColumn(const Int3& localIndex) {
    std::vector<CubeZone*> result;
    // The pointers point into the regions' zone vectors and hold only until those zone lists
    // change.
    auto addZonesOf = [&](const Int3& l) {
        for (CubeZone& z : getRegion(l)->zones) result.push_back(&z);
    };
    int32_t x = localIndex.x(), z = localIndex.z();
    // The column at (x, z) is taken across every Y layer, together with the columns at x - 1 and z
    // - 1 where they exist. Columns at x + 1, z + 1 and on the diagonal are not included.
    for (int32_t y = 0; y < tableRegionSize.y(); ++y) {
        addZonesOf(Int3(x, y, z));
        if (isInsideTable(Int3(x - 1, y, z))) addZonesOf(Int3(x - 1, y, z));
        if (isInsideTable(Int3(x, y, z - 1))) addZonesOf(Int3(x, y, z - 1));
    }
    return result;
}

void WorldIndexator::setProgressiveLoading(bool on) {
    std::cout << "Set optimizsation world load progressive: " << (on ? 1 : 0) << std::endl;
    // The switch is only stored here and echoed on the console.
    progressiveLoading = on;
}
