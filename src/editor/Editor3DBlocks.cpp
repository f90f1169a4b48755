// The editor's selection and clipboard: marking, moving and growing the
// selection, and the operations on it (copy, cut, paste, turning and
// mirroring the clipboard, stacking, moving the content, replacing a cube
// type, hollowing, walls, deleting). Each operation that changes the world
// runs as one command of the table, so it is one undo step; the world work
// itself is WorldBlocks'. A paste or stack of many cubes shows the progress
// display over the view while it runs.
#include "editor/Editor3D.h"

#include "editor/ProgressDisplay.h"
#include "worldgen/WorldBlocks.h"
#include "world/IndexedWorld.h"
#include "world/WorldCubes.h"
#include "world/WorldIndexator.h"

#include <memory>
#include <string>

namespace {

// Joins the three components with " x ", so Int3(3, 1, 2) reads "3 x 1 x 2"; the readouts and
// every note about a box size use it.
std::string sizeText(const Int3& s) {
    return std::to_string(s.x()) + " x " + std::to_string(s.y()) + " x " + std::to_string(s.z());
}

}  // namespace

// The size comes from the BlockSelection, so the readout follows the corners as soon as either one
// moves.
std::string Editor3D::selectionReadout() const {
    if (!selection.marked) return "Selection: none (b, n mark its corners)";
    return "Selection: " + sizeText(selection.size()) + " cubes";
}

// The first mark sets both corners to the cursor, whichever key was pressed. From then on, each
// press moves only the corner it names, so b and n can be pressed in any order and pressed again.
void Editor3D::markSelectionCorner(bool second) {
    if (!selection.marked) {
        selection.marked = true;
        selection.first = selection.second = cursor;
    } else if (second) {
        selection.second = cursor;
    } else {
        selection.first = cursor;
    }
    showNote("Selection: " + sizeText(selection.size()) + " cubes");
}

void Editor3D::clearSelection() {
    selection.marked = false;
    showNote("Selection cleared");
}

// This changes only the corners and never the world. It does nothing without a selection. The step
// is the cursor key's step in the current view quadrant, without the half-region jump. Growing
// moves only the second corner, so the box stretches or shrinks; otherwise both corners move and
// the size stays the same.
void Editor3D::shiftSelection(int key, bool grow) {
    if (!selection.marked) return;
    const Int3 step = cursorStep(key, false);
    selection.second = selection.second + step;
    if (!grow) selection.first = selection.first + step;
}

// Each operation that reads the world calls this first and returns at once when it is false. The
// cube count is checked against CubeBlock::MAX_CELLS before anything is read, so an oversized box
// is refused without touching the world.
bool Editor3D::needSelection() {
    if (!selection.marked) {
        showNote("No selection: b and n mark its corners");
        return false;
    }
    if (selection.cubes() > CubeBlock::MAX_CELLS) {
        showNote("The selection is too large: at most " + std::to_string(CubeBlock::MAX_CELLS) +
                 " cubes");
        return false;
    }
    return true;
}

// A display of its own is made only when the caller passed none and the block holds more than
// LARGE_BLOCK_CUBES cells. A 50 x 50 x 50 paste (125000 cells) gets one; a 40 x 40 x 40 paste
// (64000 cells) does not. That display is destroyed when this returns.
bool Editor3D::placeBlock(const CubeBlock& block, const Int3& low, const std::string& what,
                          ProgressDisplay* display) {
    WorldBlocks blocks(*indexedWorld);
    std::string why;
    // Many cubes: the window shows the progress over the view meanwhile.
    std::unique_ptr<ProgressDisplay> own;
    if (display == nullptr && block.cellCount() > LARGE_BLOCK_CUBES) {
        own.reset(new ProgressDisplay(what + ": " + sizeText(block.size()) + " cubes",
                                      ProgressDisplay::Backdrop::OVER_VIEW));
        display = own.get();
        display->show(0, 1);
    }
    // When the caller supplies the display (as the stack does), write gets an empty callback and
    // the caller advances the display between blocks.
    const ProgressCallback progress = own ? own->callback() : ProgressCallback();
    // On failure, write fills why, and the note names the operation, for example "Paste refused:
    // ...".
    if (blocks.write(block, low, why, progress)) return true;
    showNote(what + " refused: " + why);
    return false;
}

// The clipboard is replaced whole; the world is untouched.
void Editor3D::copySelection() {
    if (!needSelection()) return;
    clipboard = WorldBlocks(*indexedWorld).read(selection.low(), selection.size());
    showNote("Copied " + sizeText(clipboard.size()) + " cubes");
}

// The cubes are read before the box is cleared; the other order would leave only empty cells on
// the clipboard.
void Editor3D::cutSelection() {
    if (!needSelection()) return;
    WorldBlocks blocks(*indexedWorld);
    clipboard = blocks.read(selection.low(), selection.size());
    blocks.clear(selection.low(), selection.size());
    showNote("Cut " + sizeText(clipboard.size()) + " cubes");
}

// The clipboard's lower corner goes to the cursor. On a refusal, placeBlock has already shown its
// note, so only success adds one here.
void Editor3D::pasteClipboard() {
    if (clipboard.empty()) {
        showNote("Nothing to paste: copy a selection or load a part first");
        return;
    }
    if (placeBlock(clipboard, cursor, "Paste"))
        showNote("Pasted " + sizeText(clipboard.size()) + " cubes at the cursor");
}

void Editor3D::turnClipboard() {
    if (clipboard.empty()) {
        showNote("Nothing to turn: the clipboard is empty");
        return;
    }
    // The note gives the size after turning, which is what the next paste will fill.
    clipboard = clipboard.turned();
    showNote("Clipboard turned a quarter: " + sizeText(clipboard.size()) + " cubes");
}

void Editor3D::mirrorClipboard(int axis) {
    if (clipboard.empty()) {
        showNote("Nothing to mirror: the clipboard is empty");
        return;
    }
    clipboard = clipboard.mirrored(axis);
    // The note names x for axis 0 and z for any other value.
    showNote(std::string("Clipboard mirrored along ") + (axis == 0 ? "x" : "z"));
}

// The step the up cursor key takes in the current quadrant, so it changes as the camera turns.
Int3 Editor3D::facingStep() const { return cursorStep(KEY_UP, false); }

// The selection is read once, and each copy is shifted by the facing step times the size, so the
// copies touch end to end. With a facing step of (0, 0, 1) and a 4 x 3 x 5 selection, the copies
// start at low + (0, 0, 5), low + (0, 0, 10) and so on. The first refused copy stops the loop;
// copies already placed stay. The success note appears only when every copy was placed.
void Editor3D::stackSelection(int times) {
    if (!needSelection()) return;
    const CubeBlock block = WorldBlocks(*indexedWorld).read(selection.low(), selection.size());
    const Int3 dir = facingStep();
    const Int3 size = selection.size();
    const Int3 shift(dir.x() * size.x(), dir.y() * size.y(), dir.z() * size.z());
    Int3 at = selection.low();
    int done = 0;
    // Many cubes in all: one progress display over the view, copy by copy.
    std::unique_ptr<ProgressDisplay> display;
    // The total decides: 1000 cells times 200 copies is 200000, over LARGE_BLOCK_CUBES, even
    // though each copy is small. Passing this display on keeps placeBlock from opening one per
    // copy.
    if (block.cellCount() * times > LARGE_BLOCK_CUBES) {
        display.reset(new ProgressDisplay("Stack: " + std::to_string(times) + " copies of " +
                                              sizeText(size) + " cubes",
                                          ProgressDisplay::Backdrop::OVER_VIEW));
        display->show(0, times);
    }
    for (int i = 0; i < times; ++i) {
        at = at + shift;
        if (!placeBlock(block, at, "Stack", display.get())) break;
        ++done;
        if (display) display->show(done, times);
    }
    if (done == times)
        showNote("Stacked " + std::to_string(done) + (done == 1 ? " copy" : " copies") +
                 " of the selection");
}

// The target box is checked before anything changes, so a refused move leaves the world and the
// selection as they were. The source is cleared before the write, so cells shared by the old and
// new box end up holding the moved content. The write's result is not looked at because canHold
// already passed. Both corners then take the same step.
void Editor3D::moveSelectionContent(int key) {
    if (!needSelection()) return;
    const Int3 step = cursorStep(key, false);
    WorldBlocks blocks(*indexedWorld);
    std::string why;
    if (!blocks.canHold(selection.low() + step, selection.size(), why)) {
        showNote("Move refused: " + why);
        return;
    }
    const CubeBlock block = blocks.read(selection.low(), selection.size());
    blocks.clear(selection.low(), selection.size());
    blocks.write(block, selection.low() + step, why);
    selection.first = selection.first + step;
    selection.second = selection.second + step;
}

void Editor3D::replaceInSelection() {
    if (!needSelection()) return;
    const int32_t from = WorldCubes(*worldIndexator, getSizeOneCube()).cubeAt(cursor);
    // A negative type from cubeAt means the cursor cell is empty, so there is no type to replace.
    if (from < 0) {
        showNote("Nothing replaced: no cube at the cursor to take the type from");
        return;
    }
    WorldBlocks blocks(*indexedWorld);
    CubeBlock block = blocks.read(selection.low(), selection.size());
    int64_t replaced = 0;
    // Counts and rewrites in the copy only; the world changes later, in a single placeBlock.
    for (int32_t& t : block.cells)
        if (t == from) {
            t = currentCubeType;
            ++replaced;
        }
    // Nothing is written when no cell matched or when the two types are the same. In that second
    // case, the note reports 0 even though cells matched. The note numbers types from 1, so type
    // index 0 is shown as type 1.
    if (replaced > 0 && from != currentCubeType) placeBlock(block, selection.low(), "Replace");
    showNote("Replaced " + std::to_string(from != currentCubeType ? replaced : 0) +
             " cubes of type " + std::to_string(from + 1) + " by type " +
             std::to_string(currentCubeType + 1));
}

void Editor3D::hollowSelection() {
    if (!needSelection()) return;
    WorldBlocks blocks(*indexedWorld);
    const Int3 low = selection.low(), size = selection.size();
    // One cube more around, so cubes on the selection's sides are judged by
    // the world beyond it too.
    const CubeBlock around = blocks.read(low - Int3(1, 1, 1), size + Int3(2, 2, 2));
    CubeBlock block = blocks.read(low, size);
    // Either read coming back empty ends the operation with no note.
    if (block.empty() || around.empty()) return;
    int64_t removed = 0;
    static const Int3 sides[6] = {Int3(1, 0, 0), Int3(-1, 0, 0), Int3(0, 1, 0),
                                  Int3(0, -1, 0), Int3(0, 0, 1), Int3(0, 0, -1)};
    // Cubes are judged against the world as it was (around), not against the block being edited.
    // Taking one out therefore never exposes its neighbours in the same pass. A free-standing
    // solid 3 x 3 x 3 loses only its centre cube, since each of the other 26 has air on at least
    // one side.
    for (int32_t z = 0; z < size.z(); ++z)
        for (int32_t y = 0; y < size.y(); ++y)
            for (int32_t x = 0; x < size.x(); ++x) {
                const Int3 c(x, y, z);
                if (block.at(c) == CubeBlock::NONE) continue;
                bool buried = true;
                for (const Int3& d : sides)
                    if (around.at(c + Int3(1, 1, 1) + d) == CubeBlock::NONE) buried = false;
                if (!buried) continue;
                block.set(c, CubeBlock::NONE);
                ++removed;
            }
    if (removed > 0) placeBlock(block, low, "Hollow");
    showNote("Hollowed: " + std::to_string(removed) + " cubes taken out");
}

// The block starts as a fresh CubeBlock of the selection's size. Only the cells on the x and z
// edges are set, at every height, so the floor and ceiling inside stay as constructed. A 4 x 2 x 3
// selection gets 10 wall cells per layer, 20 in all. The earlier check stops this when there is no
// cube type to build with.
void Editor3D::wallsOfSelection() {
    if (!needSelection()) return;
    if (nbCubeTypes() == 0) {
        showNote("No walls: there is no cube type");
        return;
    }
    const Int3 size = selection.size();
    CubeBlock walls(size);
    if (walls.empty()) return;
    for (int32_t z = 0; z < size.z(); ++z)
        for (int32_t y = 0; y < size.y(); ++y)
            for (int32_t x = 0; x < size.x(); ++x)
                if (x == 0 || z == 0 || x == size.x() - 1 || z == size.z() - 1)
                    walls.set(Int3(x, y, z), currentCubeType);
    std::string why;
    if (!WorldBlocks(*indexedWorld).writeFilled(walls, selection.low(), why))
        showNote("Walls refused: " + why);
    else
        showNote("Walls built around the selection");
}

// Only the cubes are cleared; the selection stays marked for the next operation.
void Editor3D::deleteSelection() {
    if (!needSelection()) return;
    WorldBlocks(*indexedWorld).clear(selection.low(), selection.size());
    showNote("Selection emptied: " + sizeText(selection.size()) + " cubes");
}
