// The editor's mouse: camera zoom and turning, the "Menu" button, and the
// menu boxes: which boxes open which, and which command of the table each
// item runs.
#include "editor/Editor3D.h"

#include "FailCheck.h"
#include "GLManager.h"
#include "Scene2D.h"
#include "Scene3D.h"
#include "editor/EditorCommands.h"
#include "editor/EditorMenuBox.h"
#include "world/PartFile.h"
#include "worldgen/GenerationSettings.h"
#include "world/CubeType.h"
#include "world/IndexedWorld.h"
#include "world/WorldIndexator.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

// The four boxes that set a generation setting, with their choices.
struct SettingBox {
    // Must equal the box's title exactly, since settingBox finds the box by its title.
    const char* title;
    // The GenerationSettings member that a choice writes to and that openMenu reads to mark the
    // current choice.
    int32_t GenerationSettings::*field;
    // Each choice's label and the value it stores; "From 0 to 250" stores 250.
    std::vector<std::pair<const char*, int32_t>> choices;
};

// Built once, on the first call. The order of the choices is the item index that menuAction reads.
const std::vector<SettingBox>& settingBoxes() {
    static const std::vector<SettingBox> boxes = {
        {"Configure number of additional random cubes",
         &GenerationSettings::nbAdditionalRandomCubes,
         {{"None", 0},
          {"From 0 to 20", 20},
          {"From 0 to 50", 50},
          {"From 0 to 100", 100},
          {"From 0 to 250", 250},
          {"From 0 to 600", 600},
          {"From 0 to 1000", 1000}}},
        {"Configure heightmap accuracy",
         &GenerationSettings::heightmapAccuracy,
         {{"Subdivision 1 cube: very accurate", 1},
          {"Subdivision 2 cubes", 2},
          {"Subdivision 4 cubes", 4},
          {"Subdivision 8 cubes", 8}}},
        {"Configure heightmap height factor",
         &GenerationSettings::heightFactor,
         {{"x1 (small)", 1}, {"x2 (medium)", 2}, {"x4 (big)", 4}}},
        {"Configure number of additional custom objects",
         &GenerationSettings::nbAdditionalCustomObjects,
         {{"None", 0}, {"From 0 to 5", 5}, {"From 0 to 20", 20}, {"From 0 to 100", 100}}},
    };
    return boxes;
}

// Exact title match; null for every box that is not a setting box.
const SettingBox* settingBox(const std::string& title) {
    for (const SettingBox& b : settingBoxes())
        if (title == b.title) return &b;
    return nullptr;
}

// An item of a fixed box: another box it opens, or a command of the table.
struct MenuEntry {
    enum Kind { REPLACE, CHILD, COMMAND };
    Kind kind;
    const char* target;  // the box's title or the command's name
};

MenuEntry box(const char* title) { return {MenuEntry::REPLACE, title}; }
MenuEntry child(const char* title) { return {MenuEntry::CHILD, title}; }
MenuEntry command(const char* name) { return {MenuEntry::COMMAND, name}; }

// The boxes whose items are fixed. A box item replaces the box with the
// one it names; a child item opens its box beside and keeps this one.
const std::vector<std::pair<std::string, std::vector<MenuEntry>>>& fixedBoxes() {
    // An item's position in its list is the index menuAction receives, so reordering an entry
    // changes what that row does. Command names are looked up in the command table by string.
    // Boxes listed with no entries get their content from openMenu.
    static const std::vector<std::pair<std::string, std::vector<MenuEntry>>> boxes = {
        {"Menu",
         {box("Help"), box("Cube aggregate types"), box("Script object types"),
          box("Generate landscapes"), box("Delete cubes and objects"),
          box("Shadows calculation"), box("Save and load"), box("Selections and parts")}},
        {"Help", {}},
        {"Help: selections and parts", {}},
        {"Selections and parts",
         {box("Help: selections and parts"), command("mark first selection corner"),
          command("mark second selection corner"), command("clear selection"), command("copy"),
          command("cut"), command("paste"), command("turn clipboard"),
          command("mirror clipboard along x"), command("mirror clipboard along z"),
          command("stack selection"), command("replace in selection"),
          command("hollow selection"), command("walls of selection"),
          command("delete selection"), command("save part"), command("load part")}},
        {"Cube aggregate types",
         {box("Select a cube type"), command("previous cube type"), command("next cube type"),
          command("remove last cube type"), command("modify cube type"),
          command("add cube type")}},
        {"Script object types",
         {command("previous script object type"), command("next script object type")}},
        {"Generate landscapes",
         {child("Configure number of additional random cubes"),
          child("Configure heightmap accuracy"), child("Configure heightmap height factor"),
          child("Configure number of additional custom objects"), box("Generate one region"),
          command("generate landscape"), command("generate large landscape")}},
        {"Generate one region",
         {command("generate one region"), command("generate hillside 1"),
          command("generate hillside 2"), command("generate hillside 3"),
          command("generate hillside 4")}},
        {"Delete cubes and objects",
         {command("delete item"), command("delete nearest item"), command("clear region"),
          command("clear 8x8x8 regions"), command("clear 32x32x32 regions"),
          command("clear all regions")}},
        {"Shadows calculation",
         {command("shadows of one region"), command("shadows of all regions")}},
        {"Save and load", {command("save world"), command("load world")}},
    };
    return boxes;
}

// Null for titles not listed here, such as the setting boxes, the cube type list or the part list.
const std::vector<MenuEntry>* fixedBox(const std::string& title) {
    for (const auto& b : fixedBoxes())
        if (b.first == title) return &b.second;
    return nullptr;
}

// The label of an entry: the command's menu label, or the box's title.
std::string labelOf(const MenuEntry& entry) {
    if (entry.kind != MenuEntry::COMMAND) return entry.target;
    const EditorCommand* c = findEditorCommand(entry.target);
    // A command name missing from the table, or a command with no menu label, fails this check the
    // first time its box is opened.
    CK_CHECK_MSG(c != nullptr && c->menuLabel != nullptr,
                 std::string("The menu names an unknown command: ") + entry.target);
    return menuItemLabel(*c);
}

}  // namespace

// Settings, fixed boxes, the cube type list and the part list are tested in this order. Items are
// built at opening time, so an open box shows the values it had then. The current setting gets "
// <= " after its label: with a height factor of 2, the row reads "x2 (medium) <= ". Any other
// title opens an empty box. openMenus owns the box; the returned pointer lasts until closeMenu or
// closeUnpinnedMenus removes it.
EditorMenuBox* Editor3D::openMenu(const std::string& title, EditorMenuBox* parent) {
    auto box = std::make_unique<EditorMenuBox>(title, parent);
    if (const SettingBox* s = settingBox(title)) {
        const int32_t current = generationSettings().*(s->field);
        for (const auto& choice : s->choices)
            box->addItem(std::string(choice.first) + (choice.second == current ? " <= " : ""));
    } else if (title == "Select a cube type") {
        // The labels number types from 1, but the item index is the type index that menuAction
        // sets. Each row's icon is the texture of the type's first face.
        for (int32_t i = 0; i < nbCubeTypes(); ++i)
            box->addItemWithIcon(std::to_string(i + 1),
                                 cubeTexturesDir + indexedWorld->getCubeType(i)->textureFaceName[0]);
    } else if (const std::vector<MenuEntry>* entries = fixedBox(title)) {
        for (const MenuEntry& entry : *entries) box->addItem(labelOf(entry));
        if (title == "Help" || title == "Help: selections and parts") {
            box->setImage("menus/editor_box.png");
            // editorHelpRows gets true only for the selections-and-parts help.
            box->setTextRows(editorHelpRows(title != "Help"));
        }
    } else if (title == "Missing heightmap file!") {
        box->addItem("Ok");
    } else if (title == "Load a part") {
        for (const std::string& name : partfile::names()) box->addItem(name);
    }
    openMenus.push_back(std::move(box));
    return openMenus.back().get();
}

void Editor3D::closeUnpinnedMenus() {
    openMenus.erase(std::remove_if(openMenus.begin(), openMenus.end(),
                                   [](const std::unique_ptr<EditorMenuBox>& b) { return !b->pinned; }),
                    openMenus.end());
}

// The boxes are searched in opening order, so where boxes overlap, the oldest one takes the point.
EditorMenuBox* Editor3D::boxAt(int x, int y) const {
    for (const auto& box : openMenus)
        if (box->contains(x, y)) return box.get();
    return nullptr;
}

bool Editor3D::scrollBoxUnderPointer(int key) {
    // While t, T or F3 is held, the key is left for its other uses.
    if (key != KEY_PAGE_UP && key != KEY_PAGE_DOWN) return false;
    if (keyHeld('t') || keyHeld('T') || keyHeld(KEY_F3)) return false;
    EditorMenuBox* box = boxAt(mouseState.spaceX, mouseState.spaceY);
    if (box == nullptr || box->visibleCount() >= static_cast<int>(box->items.size())) return false;
    // One row less than a page stays in view across the scroll: with 10 visible rows, the list
    // moves 9. The max keeps a 1-row box moving by 1.
    const int page = std::max(1, box->visibleCount() - 1);
    box->scroll(key == KEY_PAGE_DOWN ? page : -page);
    return true;
}

// A pointer that is not in the list changes nothing. Erasing destroys the box, so the caller's
// pointer dangles afterwards.
void Editor3D::closeMenu(EditorMenuBox* box) {
    for (auto it = openMenus.begin(); it != openMenus.end(); ++it)
        if (it->get() == box) {
            openMenus.erase(it);
            return;
        }
}

void Editor3D::handleMouse(const MouseEvent& windowEvent, int nbScriptObjectTypes) {
    // Boxes and the button live in 2D coordinates.
    MouseEvent e = windowEvent;
    if (GLManager::scene2D != nullptr) {
        const Int2 p = GLManager::scene2D->toSpace(Int2(e.x, e.y));
        e.x = p.x();
        e.y = p.y();
    }
    // Buttons 3 and 4 are the wheel. Over a box, the wheel scrolls and the event ends there.
    if (e.state == MOUSE_PRESSED && (e.button == 3 || e.button == 4)) {
        // The wheel over a box scrolls its list; elsewhere it zooms.
        if (EditorMenuBox* box = boxAt(e.x, e.y)) {
            box->scroll(e.button == 4 ? 1 : -1);
            return;
        }
        // The bound is tested before the step. From the starting 30, steps of 15 reach exactly 0
        // and 300 and then stop.
        if (e.button == 3 && cameraDistance > 0.f) cameraDistance -= 15.f;
        if (e.button == 4 && cameraDistance < 300.f) cameraDistance += 15.f;
    }
    // Turning uses the window coordinates, not the converted 2D ones.
    if ((e.state == MOUSE_DRAGGED || e.state == MOUSE_MOVED) && GLManager::scene3D != nullptr)
        GLManager::scene3D->dragRotate(Int2(windowEvent.x, windowEvent.y), leftButtonHeld());
    // Without a 2D scene, the button is placed as if the space were 800 wide.
    const int spaceWidth = GLManager::scene2D != nullptr ? GLManager::scene2D->spaceSize.x() : 800;
    // The "Menu" button covers the rightmost 100 units of the top 30 rows of the 2D space.
    if (e.state == MOUSE_PRESSED && e.x > spaceWidth - 100 && e.y < 30) {
        // A fresh main box in place of the boxes left open (those the user
        // moved stay).
        closeUnpinnedMenus();
        openMenu("Menu", nullptr);
        return;
    }

    // Only the first box that the event hits gets it. Returning right after the hit matters:
    // closeMenu and menuAction can change openMenus while it is being walked. A result that is
    // neither CLOSE nor an item index still ends the event there.
    for (size_t i = 0; i < openMenus.size(); ++i) {
        EditorMenuBox* box = openMenus[i].get();
        const int r = box->hitTest(e);
        if (r == EditorMenuBox::NOT_HIT) continue;
        if (r == EditorMenuBox::CLOSE) closeMenu(box);
        else if (r >= 0) menuAction(box, r, nbScriptObjectTypes);
        return;
    }
}

void Editor3D::menuAction(EditorMenuBox* box, int item, int nbScriptObjectTypes) {
    // A copy, because the box may be destroyed by closeMenu before the branches finish.
    const std::string title = box->title;
    if (const std::vector<MenuEntry>* entries = fixedBox(title)) {
        if (item < 0 || item >= static_cast<int>(entries->size())) return;
        const MenuEntry& entry = (*entries)[size_t(item)];
        switch (entry.kind) {
            case MenuEntry::REPLACE:
            case MenuEntry::CHILD:
                // The box it came from closes, unless the user moved it.
                openMenu(entry.target, box);
                if (!box->pinned) closeMenu(box);
                break;
            case MenuEntry::COMMAND:
                // The name was checked by labelOf when this box opened, so the lookup finds a
                // command.
                runCommand(*findEditorCommand(entry.target), CommandCall{0, nbScriptObjectTypes},
                           box);
                break;
        }
    } else if (const SettingBox* s = settingBox(title)) {
        // Stores the chosen value and closes the setting box; the box it came from is not
        // reopened.
        if (item < static_cast<int>(s->choices.size()))
            generationSettings().*(s->field) = s->choices[size_t(item)].second;
        closeMenu(box);
    } else if (title == "Select a cube type") {
        // This box stays open, so several types can be picked in turn.
        if (item < nbCubeTypes()) currentCubeType = item;
    } else if (title == "Missing heightmap file!") {
        closeMenu(box);
    } else if (title == "Load a part") {
        if (item < 0 || item >= static_cast<int>(box->items.size())) return;
        const std::string name = box->items[size_t(item)];
        // A failed load, which loadPart reports itself, leaves the list open to try another part.
        if (loadPart(name)) closeMenu(box);
    }
}
