/*
 * Holds the editor's command table and the lookups built on it. Each entry pairs a name, trigger
 * keys, held keys of which any one must be down, a menu label, flag bits, a handler taking the
 * editor and the call, a help text and a last text. commandForKey scans the entries in table order
 * and returns the first one listing the key whose held list is empty or has a key down. So an
 * entry needing a held key must come before an entry with the same key and no held key. Key names,
 * menu labels and help rows are all derived from these same entries, so what the menus and help
 * show follows the dispatch.
 */
#include "editor/EditorCommands.h"

#include "KeyboardManager.h"
#include "editor/Editor3D.h"
#include "world/IndexedWorld.h"
#include "world/WorldIndexator.h"

#include <algorithm>

// editorHelpRows compares help texts to this constant by pointer. An entry must use this very
// constant, not another "" literal, to join the previous help row.
const char* const SAME_HELP_LINE = "";

namespace {

using C = EditorCommand;

// Both cases count, so t works with Shift or Caps Lock.
const std::vector<int> T_HELD = {'t', 'T'};
// The order matters: commandKeysText compares whole lists against this one and looks for the four
// arrows at its start.
const std::vector<int> ARROWS_AND_PAGES = {KEY_RIGHT, KEY_LEFT,    KEY_UP,
                                           KEY_DOWN,  KEY_PAGE_UP, KEY_PAGE_DOWN};

int32_t nbCubeTypes(Editor3D& e) { return e.indexedWorld->getNbCubeType(); }

// Does nothing with no cube types. The first press records the cursor as a corner; the second
// fills only if the box spans all three axes, then ends the fill either way. Start (0,0,0) with
// cursor (3,0,2) shares y, so nothing is filled.
bool fillBox(Editor3D& e, const CommandCall&) {
    if (nbCubeTypes(e) == 0) return true;
    if (!e.selectionActive) {
        e.selectionStart = e.cursor;
        e.selectionActive = true;
        return true;
    }
    // A box flat along an axis holds no cube: the selection just ends.
    if (e.selectionStart.x() != e.cursor.x() && e.selectionStart.y() != e.cursor.y() &&
        e.selectionStart.z() != e.cursor.z())
        e.fillBoxWithCubes(e.selectionStart, e.cursor, e.currentCubeType);
    e.selectionActive = false;
    return true;
}

bool deleteItem(Editor3D& e, const CommandCall&) {
    worldIndexator->removeItemAt(e.cursorWorldPosition());
    return true;
}

bool deleteNearestItem(Editor3D& e, const CommandCall&) {
    worldIndexator->removeNearestItem(e.cursorWorldPosition());
    return true;
}

bool clearRegion(Editor3D& e, const CommandCall&) {
    worldIndexator->clearRegionAt(e.cursorWorldPosition());
    return true;
}

// Half the side in regions: the table passes 4 for the 8x8x8 entry and 16 for the 32x32x32 one.
template <int32_t HALF_COUNT>
bool clearRegionsAround(Editor3D& e, const CommandCall&) {
    e.clearRegionsAroundCursor(HALF_COUNT);
    return true;
}

bool clearAllRegions(Editor3D&, const CommandCall&) {
    worldIndexator->clearAllRegions();
    return true;
}

// 1 to 4 picks a hillside; the plain region entry passes 0.
template <int32_t HILLSIDE>
bool generateRegion(Editor3D& e, const CommandCall&) {
    e.generateOneRegion(HILLSIDE);
    return true;
}

// The only handler whose result is not always true: it passes on generateFullWorld's result.
template <int32_t REGIONS_PER_SIDE>
bool generateLandscape(Editor3D& e, const CommandCall&) {
    return e.generateFullWorld(REGIONS_PER_SIDE);
}

bool shadowsOfRegion(Editor3D& e, const CommandCall&) {
    e.computeShadows(false);
    return true;
}

bool shadowsOfAllRegions(Editor3D& e, const CommandCall&) {
    e.computeShadows(true);
    return true;
}

bool addCubeType(Editor3D& e, const CommandCall&) {
    e.startQuestions(false);
    return true;
}

// Needs at least one type to modify; otherwise nothing happens.
bool modifyCubeType(Editor3D& e, const CommandCall&) {
    if (nbCubeTypes(e) > 0) e.startQuestions(true);
    return true;
}

bool removeLastCubeType(Editor3D& e, const CommandCall&) {
    e.removeLastCubeType();
    return true;
}

bool previousCubeType(Editor3D& e, const CommandCall&) {
    if (e.currentCubeType > 0) --e.currentCubeType;
    return true;
}

// Stays in 0..count−1. With no types, count − 1 is −1 and the index does not move.
bool nextCubeType(Editor3D& e, const CommandCall&) {
    if (e.currentCubeType < nbCubeTypes(e) - 1) ++e.currentCubeType;
    return true;
}

bool previousScriptObjectType(Editor3D& e, const CommandCall&) {
    if (e.currentScriptObjectType > 0) --e.currentScriptObjectType;
    return true;
}

// The upper bound comes from the call, not from the editor.
bool nextScriptObjectType(Editor3D& e, const CommandCall& call) {
    if (e.currentScriptObjectType < call.nbScriptObjectTypes - 1) ++e.currentScriptObjectType;
    return true;
}

bool placeScriptObject(Editor3D& e, const CommandCall&) {
    e.placeScriptObject();
    return true;
}

bool moveCursor(Editor3D& e, const CommandCall& call) {
    // The step depends on the key, and is larger with F2 held (the help calls it half a region).
    e.cursor = e.cursor + e.cursorStep(call.key, Editor3D::keyHeld(KEY_F2));
    return true;
}

bool cursorToOrigin(Editor3D& e, const CommandCall&) {
    e.cursor = Int3(0, 0, 0);
    return true;
}

bool saveWorld(Editor3D& e, const CommandCall&) {
    e.saveWorld();
    return true;
}

bool loadWorld(Editor3D& e, const CommandCall&) {
    e.loadWorld();
    return true;
}

bool undo(Editor3D& e, const CommandCall&) {
    e.undo();
    return true;
}

bool redo(Editor3D& e, const CommandCall&) {
    e.redo();
    return true;
}

template <bool SECOND>
bool markSelectionCorner(Editor3D& e, const CommandCall&) {
    e.markSelectionCorner(SECOND);
    return true;
}

bool clearSelection(Editor3D& e, const CommandCall&) {
    e.clearSelection();
    return true;
}

template <bool GROW>
bool shiftSelection(Editor3D& e, const CommandCall& call) {
    e.shiftSelection(call.key, GROW);
    return true;
}

// A menu call carries key 0, which is mapped to KEY_UP.
bool moveSelectionContent(Editor3D& e, const CommandCall& call) {
    // From a menu: one cube away from the camera.
    e.moveSelectionContent(call.key != 0 ? call.key : KEY_UP);
    return true;
}

// An editor action taking nothing.
template <void (Editor3D::*ACTION)()>
bool run(Editor3D& e, const CommandCall&) {
    (e.*ACTION)();
    return true;
}

// The table passes 0 for the x mirror and 2 for the z mirror.
template <int AXIS>
bool mirrorClipboard(Editor3D& e, const CommandCall&) {
    e.mirrorClipboard(AXIS);
    return true;
}

bool stackSelection(Editor3D& e, const CommandCall&) {
    // A held digit 2 to 9 stacks that many copies.
    int times = 1;
    // Scanning runs from 9 down to 2 and the last match wins, so the smallest held digit counts:
    // with 3 and 7 held, three copies are stacked.
    for (int digit = 9; digit >= 2; --digit)
        if (Editor3D::keyHeld('0' + digit)) times = digit;
    e.stackSelection(times);
    return true;
}

bool openPartList(Editor3D& e, const CommandCall&) {
    e.openPartList();
    return true;
}

const char* const MISSING_HEIGHTMAP = "Missing heightmap file!";

// Dispatch order matters only between commands sharing a key: the one
// needing a held key comes first. Otherwise the order is the help's.
std::vector<EditorCommand> makeTable() {
    // Entries with no keys, such as the region clearings and the large landscape, are never
    // returned by commandForKey and are left out of the help; only findEditorCommand, by name,
    // returns them.
    return {
        {"fill", {' '}, {}, nullptr, C::UNDO_STEP, fillBox,
         "mark a corner, then fill the box", nullptr},

        {"clear region", {'d'}, {KEY_F2}, "Clear all cubes and objects in current region",
         C::UNDO_STEP | C::SHRINKS_GRID, clearRegion, "clear the cursor's region", nullptr},
        {"delete nearest item", {'d'}, {}, "Delete the nearest cube or object in region",
         C::UNDO_STEP | C::SHRINKS_GRID, deleteNearestItem, "delete the nearest item in the region",
         nullptr},
        {"clear all regions", {KEY_DELETE}, {KEY_F2}, "Clear all cubes and objects in all regions",
         C::UNDO_STEP | C::SHRINKS_GRID, clearAllRegions, "clear every region", nullptr},
        {"delete item", {KEY_DELETE}, {}, "Delete cube or object below cursor",
         C::UNDO_STEP | C::SHRINKS_GRID, deleteItem, "delete the item at the cursor", nullptr},
        {"clear 8x8x8 regions", {}, {}, "Clear all cubes and objects in 8x8x8 regions around cursor",
         C::UNDO_STEP | C::SHRINKS_GRID, clearRegionsAround<4>, nullptr, nullptr},
        {"clear 32x32x32 regions", {}, {},
         "Clear all cubes and objects in 32x32x32 regions around cursor",
         C::UNDO_STEP | C::SHRINKS_GRID, clearRegionsAround<16>, nullptr, nullptr},

        {"generate landscape", {'g'}, {KEY_F2},
         "Generate 8x8 regions, using 'world_heightmap.png' (256x256 cubes, ~400 meters)",
         C::UNDO_STEP, generateLandscape<8>, "landscape from world_heightmap.png",
         MISSING_HEIGHTMAP},
        {"generate large landscape", {}, {},
         "Generate 32x32 regions, using 'world_heightmap.png' (1024x1024 cubes, almost 2 km)",
         C::UNDO_STEP, generateLandscape<32>, nullptr, MISSING_HEIGHTMAP},
        // The first held digit key picks the hillside, or the symbol Shift
        // makes of it on a common keyboard.
        {"generate hillside 1", {'g'}, {'1', '!'}, "One region hillside 1",
         C::UNDO_STEP, generateRegion<1>, nullptr, nullptr},
        {"generate hillside 2", {'g'}, {'2', '@'}, "One region hillside 2",
         C::UNDO_STEP, generateRegion<2>, nullptr, nullptr},
        {"generate hillside 3", {'g'}, {'3', '#'}, "One region hillside 3",
         C::UNDO_STEP, generateRegion<3>, nullptr, nullptr},
        {"generate hillside 4", {'g'}, {'4', '$'}, "One region hillside 4",
         C::UNDO_STEP, generateRegion<4>, nullptr, nullptr},
        {"generate one region", {'g'}, {}, "One region (32x32 cubes)", C::UNDO_STEP,
         generateRegion<0>, "generate a region (1..4 held: a hillside)", nullptr},

        {"shadows of all regions", {'h'}, {KEY_F2}, "calculate shadows all regions",
         C::UNDO_STEP, shadowsOfAllRegions, "shadows: all regions / the cursor's", nullptr},
        {"shadows of one region", {'h'}, {}, "calculate shadows current region",
         C::UNDO_STEP, shadowsOfRegion, SAME_HELP_LINE, nullptr},

        {"add cube type", {'q'}, {KEY_F3}, "Add a new cube type",
         C::CUBE_TYPES | C::CLOSES_BOX, addCubeType, "new cube type (questions)", nullptr},
        {"modify cube type", {'m'}, {KEY_F3}, "Modify current cube type",
         C::CUBE_TYPES | C::CLOSES_BOX, modifyCubeType, "change the current cube type", nullptr},
        {"remove last cube type", {'r'}, {KEY_F3}, "Remove last cube type", C::CUBE_TYPES,
         removeLastCubeType, "remove the last cube type", nullptr},
        // The script object type keys come before the cube type keys: with
        // both t and KEY_F3 held, Page Up chooses the script object type.
        {"previous script object type", {KEY_PAGE_DOWN}, T_HELD,
         "Previous script object type", 0, previousScriptObjectType,
         "choose the script object type", nullptr},
        {"next script object type", {KEY_PAGE_UP}, T_HELD, "Next script object type",
         0, nextScriptObjectType, SAME_HELP_LINE, nullptr},
        {"previous cube type", {KEY_PAGE_DOWN}, {KEY_F3}, "Previous cube type", 0,
         previousCubeType, "choose the cube type", nullptr},
        {"next cube type", {KEY_PAGE_UP}, {KEY_F3}, "Next cube type", 0, nextCubeType,
         SAME_HELP_LINE, nullptr},
        {"place script object", {'x'}, {}, nullptr, C::UNDO_STEP, placeScriptObject,
         "place a script object", nullptr},

        // Selections and the clipboard (the help's second page). The
        // arrow commands with a held F key come before the cursor's.
        {"mark first selection corner", {'b'}, {}, "Mark the selection's first corner at the cursor",
         C::BLOCKS, markSelectionCorner<false>, "selection: corners / clear",
         nullptr},
        {"mark second selection corner", {'n'}, {},
         "Mark the selection's second corner at the cursor", C::BLOCKS,
         markSelectionCorner<true>, SAME_HELP_LINE, nullptr},
        {"clear selection", {KEY_CTRL_D}, {}, "Clear the selection", C::BLOCKS, clearSelection,
         SAME_HELP_LINE, nullptr},
        {"move selection", ARROWS_AND_PAGES, {KEY_F4}, nullptr, C::BLOCKS, shiftSelection<false>,
         "move the selection", nullptr},
        {"grow selection", ARROWS_AND_PAGES, {KEY_F6}, nullptr, C::BLOCKS, shiftSelection<true>,
         "grow it (its second corner)", nullptr},
        {"move selected cubes", ARROWS_AND_PAGES, {KEY_F7}, nullptr,
         C::BLOCKS | C::UNDO_STEP | C::SHRINKS_GRID, moveSelectionContent,
         "move its cubes and objects", nullptr},
        {"copy", {KEY_CTRL_C}, {}, "Copy the selection",
         C::BLOCKS | C::UNDO_STEP | C::CLIPBOARD,
         run<&Editor3D::copySelection>, "copy / cut / paste at cursor", nullptr},
        {"cut", {KEY_CTRL_X}, {}, "Cut the selection",
         C::BLOCKS | C::UNDO_STEP | C::SHRINKS_GRID | C::CLIPBOARD,
         run<&Editor3D::cutSelection>, SAME_HELP_LINE, nullptr},
        {"paste", {KEY_CTRL_V}, {}, "Paste the clipboard at the cursor", C::BLOCKS | C::UNDO_STEP,
         run<&Editor3D::pasteClipboard>, SAME_HELP_LINE, nullptr},
        {"turn clipboard", {KEY_CTRL_R}, {}, "Turn the clipboard a quarter",
         C::BLOCKS | C::UNDO_STEP | C::CLIPBOARD,
         run<&Editor3D::turnClipboard>, "turn the clipboard", nullptr},
        {"mirror clipboard along z", {KEY_CTRL_F}, {KEY_F2}, "Mirror the clipboard along z",
         C::BLOCKS | C::UNDO_STEP | C::CLIPBOARD, mirrorClipboard<2>, "mirror it along z / x",
         nullptr},
        {"mirror clipboard along x", {KEY_CTRL_F}, {}, "Mirror the clipboard along x",
         C::BLOCKS | C::UNDO_STEP | C::CLIPBOARD,
         mirrorClipboard<0>, SAME_HELP_LINE, nullptr},
        {"stack selection", {KEY_CTRL_T}, {}, "Stack the selection toward the view",
         C::BLOCKS | C::UNDO_STEP, stackSelection, "stack it ahead (2..9 held: more)",
         nullptr},
        {"replace in selection", {KEY_CTRL_E}, {},
         "Replace the cursor's cube type by the current one in the selection",
         C::BLOCKS | C::UNDO_STEP, run<&Editor3D::replaceInSelection>,
         "cursor's cube type to current", nullptr},
        {"hollow selection", {KEY_CTRL_O}, {}, "Hollow the selection",
         C::BLOCKS | C::UNDO_STEP | C::SHRINKS_GRID, run<&Editor3D::hollowSelection>,
         "hollow / walls / empty it", nullptr},
        {"walls of selection", {KEY_CTRL_W}, {}, "Build walls on the selection's sides",
         C::BLOCKS | C::UNDO_STEP, run<&Editor3D::wallsOfSelection>, SAME_HELP_LINE, nullptr},
        {"delete selection", {KEY_BACKSPACE}, {}, "Delete the selection",
         C::BLOCKS | C::UNDO_STEP | C::SHRINKS_GRID, run<&Editor3D::deleteSelection>,
         SAME_HELP_LINE, nullptr},
        {"save part", {KEY_CTRL_S}, {}, "Save the clipboard as a part", C::BLOCKS | C::CLOSES_BOX,
         run<&Editor3D::startPartNaming>, "save clipboard as part / load",
         nullptr},
        {"load part", {KEY_CTRL_L}, {}, "Load a part into the clipboard",
         C::BLOCKS | C::CUBE_TYPES | C::CLOSES_BOX, openPartList, SAME_HELP_LINE, nullptr},

        {"move cursor", ARROWS_AND_PAGES, {}, nullptr, 0, moveCursor,
         "move the cursor; F2 held: half a region", nullptr},
        {"cursor to origin", {'i'}, {}, nullptr, 0, cursorToOrigin, "cursor back to the origin",
         nullptr},

        {"save world", {'s'}, {}, "Save world into world.dat", 0, saveWorld,
         "save / load world.dat", nullptr},
        {"load world", {'l'}, {}, "Load world from world.dat", C::CUBE_TYPES, loadWorld,
         SAME_HELP_LINE, nullptr},
        {"undo", {KEY_CTRL_Z}, {}, nullptr, 0, undo, "undo the last change", nullptr},
        {"redo", {KEY_CTRL_Y, KEY_CTRL_SHIFT_Z}, {}, nullptr, 0, redo, "redo", nullptr},
    };
}

}  // namespace

// The switch runs first, so a code it names, such as 9 for Tab, is not read as a Ctrl letter.
// Codes 1 to 26 then read as Ctrl letters (19 gives "Ctrl+S"), then F keys, then printable ASCII
// as itself ('h' gives "h"). Anything else reads as "#" and its number.
std::string editorKeyName(int key) {
    switch (key) {
        case ' ': return "Space";
        case KEY_DELETE: return "Del";
        case KEY_PAGE_UP: return "PgUp";
        case KEY_PAGE_DOWN: return "PgDn";
        case KEY_RIGHT: return "Right";
        case KEY_LEFT: return "Left";
        case KEY_UP: return "Up";
        case KEY_DOWN: return "Down";
        case KEY_CTRL_Y: return "Ctrl+Y";
        case KEY_CTRL_Z: return "Ctrl+Z";
        case KEY_CTRL_SHIFT_Z: return "Ctrl+Shift+Z";
        case KEY_BACKSPACE: return "Backspace";
        case KEY_ENTER: return "Enter";
        case 9: return "Tab";
        default: break;
    }
    // Ctrl with a letter types the letter's control character.
    if (key >= 1 && key <= 26) return std::string("Ctrl+") + static_cast<char>('A' + key - 1);
    if (key >= KEY_F1 && key <= KEY_F12) return "F" + std::to_string(key - KEY_F1 + 1);
    if (key > ' ' && key < 127) return std::string(1, static_cast<char>(key));
    return "#" + std::to_string(key);
}

namespace {

// The help's extra rows, for what is not a command of the table.
const std::pair<const char*, const char*> MOUSE_ROWS[] = {
    {"Mouse drag", "turn the view; wheel: zoom"},
    {"a", "enter / leave the editor"},
};

}  // namespace

const std::vector<EditorCommand>& editorCommands() {
    // Built once on the first call; the returned reference stays valid for the program's life.
    static const std::vector<EditorCommand> table = makeTable();
    return table;
}

// Linear search by exact name; returns nullptr when no entry has that name.
const EditorCommand* findEditorCommand(const std::string& name) {
    for (const EditorCommand& c : editorCommands())
        if (name == c.name) return &c;
    return nullptr;
}

// With 'd' and F2 held this returns "clear region"; with 'd' alone it returns "delete nearest
// item". With both t and F3 held, Page Up reaches the script object entry first.
const EditorCommand* commandForKey(int key, bool (*isHeld)(int code)) {
    for (const EditorCommand& c : editorCommands()) {
        if (std::find(c.keys.begin(), c.keys.end(), key) == c.keys.end()) continue;
        if (c.held.empty() || std::any_of(c.held.begin(), c.held.end(), isHeld)) return &c;
    }
    return nullptr;
}

// Only the first held key is shown, in front of every key. Held F3 with Page Up gives "F3+PgUp". A
// held key with the arrows and pages gives e.g. "F4+Arrows/PgUp/PgDn". Without a held key, move
// cursor gives "Arrows / PgUp / PgDn" and redo gives "Ctrl+Y / Ctrl+Shift+Z".
std::string commandKeysText(const EditorCommand& command) {
    const std::string held = command.held.empty() ? "" : editorKeyName(command.held[0]) + "+";
    std::vector<int> keys = command.keys;
    std::string text;
    auto add = [&](const std::string& name) { text += (text.empty() ? "" : " / ") + held + name; };
    // The four arrows read as one.
    const std::vector<int> arrows = {KEY_RIGHT, KEY_LEFT, KEY_UP, KEY_DOWN};
    // With a held key, the arrows and pages read as one group after it.
    if (!held.empty() && keys == ARROWS_AND_PAGES) return held + "Arrows/PgUp/PgDn";
    // search returns keys.begin() only when the four arrows open the list in this order; the
    // matched four are then replaced by the single word "Arrows".
    if (std::search(keys.begin(), keys.end(), arrows.begin(), arrows.end()) == keys.begin()) {
        add("Arrows");
        keys.erase(keys.begin(), keys.begin() + 4);
    }
    for (int k : keys) add(editorKeyName(k));
    return text;
}

// Returns empty when there is no menu label, the label alone when there are no keys, and otherwise
// the label with its keys in brackets, e.g. "copy / cut / paste at cursor [Ctrl+C]".
std::string menuItemLabel(const EditorCommand& command) {
    if (command.menuLabel == nullptr) return std::string();
    if (command.keys.empty()) return command.menuLabel;
    return std::string(command.menuLabel) + " [" + commandKeysText(command) + "]";
}

// The BLOCKS flag splits the help into two pages. Entries without help or keys are skipped. A
// SAME_HELP_LINE entry adds its keys to the last row's key column, so the two shadow entries make
// the single row "F2+h / h".
std::vector<std::pair<std::string, std::string>> editorHelpRows(bool blocksPage) {
    std::vector<std::pair<std::string, std::string>> rows;
    for (const EditorCommand& c : editorCommands()) {
        if (c.help == nullptr || c.keys.empty() || c.has(EditorCommand::BLOCKS) != blocksPage)
            continue;
        if (c.help == SAME_HELP_LINE && !rows.empty())
            rows.back().first += " / " + commandKeysText(c);
        else
            rows.emplace_back(commandKeysText(c), c.help);
    }
    // The mouse and editor-toggle rows go only at the end of the first page.
    if (!blocksPage)
        for (const auto& row : MOUSE_ROWS) rows.emplace_back(row.first, row.second);
    return rows;
}
