// The editor's undo and redo. Every editor command that changes the world
// runs as one step: between beginStep and endStep the history watches the
// region grid (as its change observer) and keeps a copy of each region the
// first time it is about to change, plus the grid's bounds. At the end of
// the step it copies the same regions again as they became. Undo puts the
// first copies and bounds back, redo the second ones; a step never holds
// more than the regions it touched. The history is bounded in steps and in
// bytes, dropping the oldest steps first. A step may also carry a
// clipboard block: given at beginStep and endStep, it is kept as it was
// and as it became when the step changed it, and undo and redo hand it
// back, so copying, turning or mirroring the clipboard is a step too.
// Relies on WorldIndexator, WorldRegion and CubeBlock; knows nothing of the
// commands themselves.
#pragma once

#include "BasicVector.h"
#include "world/CubeBlock.h"
#include "world/CubeZone.h"
#include "world/CustomObject.h"
#include "world/WorldIndexator.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <tuple>
#include <vector>

class UndoHistory : public WorldChangeObserver {
public:
    static constexpr size_t DEFAULT_MAX_STEPS = 128;
    static constexpr size_t DEFAULT_MAX_BYTES = size_t(256) << 20;

    // Installs itself as the grid's change observer; removes itself when
    // destroyed.
    explicit UndoHistory(WorldIndexator& grid, size_t maxSteps = DEFAULT_MAX_STEPS,
                         size_t maxBytes = DEFAULT_MAX_BYTES);
    ~UndoHistory() override;
    UndoHistory(const UndoHistory&) = delete;
    UndoHistory& operator=(const UndoHistory&) = delete;

    // A step named for the console ("fill", "clear region"...). Steps do
    // not nest: a begin inside a step is ignored, and so is its end.
    // clipboard, when given, is the block the step may change; the same
    // block is given to endStep.
    void beginStep(const std::string& name, const CubeBlock* clipboard = nullptr);
    // Ends the step; a step that changed neither the world nor the
    // clipboard is not kept. Keeping one drops everything that could be
    // redone.
    void endStep(const CubeBlock* clipboard = nullptr);

    // Undo or redo one step, with a console line; false (and a console
    // line) when there is nothing to do. A step that changed the clipboard
    // puts it back into clipboard (left as it is when null).
    bool undo(CubeBlock* clipboard = nullptr);
    bool redo(CubeBlock* clipboard = nullptr);
    // Forgets every step, with a console line naming the reason.
    void clear(const std::string& reason);

    size_t undoCount() const { return undoSteps.size(); }
    size_t redoCount() const { return redoSteps.size(); }
    // Names of the steps undo and redo would take back (empty: none).
    std::string nextUndoName() const { return undoSteps.empty() ? "" : undoSteps.back().name; }
    std::string nextRedoName() const { return redoSteps.empty() ? "" : redoSteps.back().name; }
    size_t bytesHeld() const { return totalBytes; }

    // WorldChangeObserver.
    void regionWillChange(const Int3& localIndex) override;
    void allRegionsWillChange() override;
    void tableWillResize() override {}

private:
    using Key = std::tuple<int32_t, int32_t, int32_t>;
    struct Content {
        std::vector<CubeZone> zones;
        std::vector<CustomObject> objects;
    };
    struct Bounds {
        Int3 origin;
        Int3 size;
    };
    struct Step {
        std::string name;
        Bounds before, after;
        std::map<Key, Content> regionsBefore, regionsAfter;
        // The clipboard before and after, kept when the step changed it.
        bool clipboardChanged = false;
        CubeBlock clipboardBefore, clipboardAfter;
        size_t bytes = 0;
    };

    Content contentAt(const Int3& absoluteIndex);
    void remember(const Int3& absoluteIndex);
    // Puts regions and bounds back, without recording anything.
    void apply(const std::map<Key, Content>& regions, const Bounds& bounds);
    void dropOldestUntilWithinBounds();
    static size_t bytesOf(const Content& c);

    WorldIndexator& grid;
    size_t maxSteps;
    size_t maxBytes;
    std::deque<Step> undoSteps;
    std::deque<Step> redoSteps;
    size_t totalBytes = 0;
    bool recording = false;
    bool applying = false;
    Step current;
};
