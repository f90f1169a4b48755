/*
 * Keeps the editor's undo and redo steps as copies of whole regions keyed by absolute grid index.
 * During a step, the observer callbacks call remember, which stores each region's content once,
 * before its first change; endStep then copies the same regions as they became, sizes the step and
 * pushes it. undo and redo move one step between the two deques and rewrite the grid through
 * apply. The applying flag keeps apply's own grid changes from being recorded.
 */
#include "world/UndoHistory.h"

#include "world/WorldRegion.h"

#include <algorithm>
#include <iostream>

namespace {

// Int3 becomes a tuple so that it can serve as an ordered std::map key; indexOf turns the key back
// into an Int3.
std::tuple<int32_t, int32_t, int32_t> keyOf(const Int3& v) { return {v.x(), v.y(), v.z()}; }
Int3 indexOf(const std::tuple<int32_t, int32_t, int32_t>& k) {
    return Int3(std::get<0>(k), std::get<1>(k), std::get<2>(k));
}

}  // namespace

UndoHistory::UndoHistory(WorldIndexator& parGrid, size_t parMaxSteps, size_t parMaxBytes)
    : grid(parGrid), maxSteps(std::max<size_t>(parMaxSteps, 1)), maxBytes(parMaxBytes) {
    grid.setChangeObserver(this);
}

UndoHistory::~UndoHistory() {
    // Another history may have taken the observer slot since, so the grid is cleared only if it
    // still points here.
    if (grid.getChangeObserver() == this) grid.setChangeObserver(nullptr);
}

size_t UndoHistory::bytesOf(const Content& c) {
    // An estimate of the heap held by one content copy, used for the byte bound.
    size_t n = sizeof(Content) + c.objects.size() * sizeof(CustomObject);
    for (const CubeZone& z : c.zones) {
        n += sizeof(CubeZone) + z.shadowBytes();
    }
    return n;
}

UndoHistory::Content UndoHistory::contentAt(const Int3& absoluteIndex) {
    Int3 local = absoluteIndex - grid.tableRegionOrigin;
    // A region outside the table counts as empty, so undoing a step that grew the table empties
    // the new regions.
    if (!grid.isInsideTable(local)) return Content();
    WorldRegion* wr = grid.getRegion(local);
    return Content{wr->zones, wr->customObjects};
}

void UndoHistory::remember(const Int3& absoluteIndex) {
    auto k = keyOf(absoluteIndex);
    // Only the first copy is kept, so the map holds each region as it was before the step began.
    if (current.regionsBefore.count(k)) return;
    current.regionsBefore.emplace(k, contentAt(absoluteIndex));
}

void UndoHistory::regionWillChange(const Int3& localIndex) {
    if (!recording || applying) return;
    // The callback gets a table-local index, stored in absolute form so that it survives a later
    // resize.
    remember(localIndex + grid.tableRegionOrigin);
}

void UndoHistory::allRegionsWillChange() {
    if (!recording || applying) return;
    // Regions without content come back empty by themselves.
    for (int32_t x = 0; x < grid.tableRegionSize.x(); ++x)
        for (int32_t y = 0; y < grid.tableRegionSize.y(); ++y)
            for (int32_t z = 0; z < grid.tableRegionSize.z(); ++z) {
                Int3 l(x, y, z);
                // Empty regions are skipped; apply leaves them as they are, and they are empty to
                // begin with.
                if (grid.getRegion(l)->hasContent()) remember(l + grid.tableRegionOrigin);
            }
}

void UndoHistory::beginStep(const std::string& name, const CubeBlock* clipboard) {
    // A nested begin returns before touching current, so the outer step keeps recording.
    if (recording) return;
    recording = true;
    current = Step();
    current.name = name;
    if (clipboard != nullptr) current.clipboardBefore = *clipboard;
    current.before = Bounds{grid.tableRegionOrigin, grid.tableRegionSize};
}

void UndoHistory::endStep(const CubeBlock* clipboard) {
    if (!recording) return;
    recording = false;
    current.after = Bounds{grid.tableRegionOrigin, grid.tableRegionSize};
    const bool boundsChanged = current.after.origin != current.before.origin ||
                               current.after.size != current.before.size;
    // With no clipboard given, the step never counts as changing it; an unchanged before-copy is
    // reset so that it holds no memory.
    current.clipboardChanged = clipboard != nullptr && *clipboard != current.clipboardBefore;
    if (current.clipboardChanged)
        current.clipboardAfter = *clipboard;
    else
        current.clipboardBefore = CubeBlock();
    // A step that changed nothing is thrown away and leaves the redo steps in place.
    if (current.regionsBefore.empty() && !boundsChanged && !current.clipboardChanged) {
        current = Step();
        return;
    }
    size_t bytes = sizeof(Step) + current.clipboardBefore.bytes() + current.clipboardAfter.bytes();
    for (const auto& entry : current.regionsBefore) {
        Content after = contentAt(indexOf(entry.first));
        bytes += bytesOf(entry.second) + bytesOf(after);
        current.regionsAfter.emplace(entry.first, std::move(after));
    }
    current.bytes = bytes;
    // A new step makes the redo steps unreachable, so their bytes are taken out of the total
    // before they are dropped.
    for (const Step& s : redoSteps) totalBytes -= s.bytes;
    redoSteps.clear();
    totalBytes += current.bytes;
    undoSteps.push_back(std::move(current));
    current = Step();
    dropOldestUntilWithinBounds();
}

void UndoHistory::dropOldestUntilWithinBounds() {
    // The newest step stays whatever its size, so the last command can
    // always be undone.
    while (undoSteps.size() > 1 && (undoSteps.size() > maxSteps || totalBytes > maxBytes)) {
        totalBytes -= undoSteps.front().bytes;
        undoSteps.pop_front();
    }
}

void UndoHistory::apply(const std::map<Key, Content>& regions, const Bounds& bounds) {
    applying = true;
    // The table takes the recorded bounds, widened to keep any region with
    // content that the step did not touch (objects the game moved since),
    // so that nothing outside the step is lost.
    Int3 lo = bounds.origin, hi = bounds.origin + bounds.size;
    for (int32_t x = 0; x < grid.tableRegionSize.x(); ++x)
        for (int32_t y = 0; y < grid.tableRegionSize.y(); ++y)
            for (int32_t z = 0; z < grid.tableRegionSize.z(); ++z) {
                Int3 g = Int3(x, y, z) + grid.tableRegionOrigin;
                // Skipped: regions inside the recorded bounds, regions the step restores itself,
                // and empty regions; any other region widens lo and hi to hold it.
                if (g >= lo && g < hi) continue;
                if (regions.count(keyOf(g))) continue;
                if (!grid.getRegion(Int3(x, y, z))->hasContent()) continue;
                for (int a = 0; a < 3; ++a) {
                    lo[a] = std::min(lo[a], g[a]);
                    hi[a] = std::max(hi[a], g[a] + 1);
                }
            }
    const Int3 oldLo = grid.tableRegionOrigin, oldHi = oldLo + grid.tableRegionSize;
    // resizeTable takes the moves of the low and high corners, e.g. old origin (0,0,0) and size
    // (4,4,4), with lo (-2,0,0) and hi (4,4,4), give (-2,0,0) and (0,0,0).
    grid.resizeTable(lo - oldLo, hi - oldHi);
    for (const auto& entry : regions) {
        Int3 local = indexOf(entry.first) - grid.tableRegionOrigin;
        // A recorded region that lies outside the new table is not written.
        if (!grid.isInsideTable(local)) continue;
        grid.getRegion(local)->replaceContent(entry.second.zones, entry.second.objects);
    }
    applying = false;
}

bool UndoHistory::undo(CubeBlock* clipboard) {
    if (undoSteps.empty()) {
        std::cout << "Nothing to undo" << std::endl;
        return false;
    }
    // The step is moved out before apply, then pushed onto the other deque, so its byte total
    // stays unchanged.
    Step s = std::move(undoSteps.back());
    undoSteps.pop_back();
    apply(s.regionsBefore, s.before);
    if (s.clipboardChanged && clipboard != nullptr) *clipboard = s.clipboardBefore;
    std::cout << "Undo: " << s.name << std::endl;
    redoSteps.push_back(std::move(s));
    return true;
}

bool UndoHistory::redo(CubeBlock* clipboard) {
    if (redoSteps.empty()) {
        std::cout << "Nothing to redo" << std::endl;
        return false;
    }
    Step s = std::move(redoSteps.back());
    redoSteps.pop_back();
    apply(s.regionsAfter, s.after);
    if (s.clipboardChanged && clipboard != nullptr) *clipboard = s.clipboardAfter;
    std::cout << "Redo: " << s.name << std::endl;
    undoSteps.push_back(std::move(s));
    return true;
}

void UndoHistory::clear(const std::string& reason) {
    // The console line appears only when some step was actually dropped.
    const bool hadSteps = !undoSteps.empty() || !redoSteps.empty();
    undoSteps.clear();
    redoSteps.clear();
    totalBytes = 0;
    if (hadSteps) std::cout << "Undo history cleared: " << reason << std::endl;
}
