// The editor's mouse: camera zoom and turning, the "Menu" button, and the
// menu boxes with what each item does.
#include "editor/Editor3D.h"

#include "GLManager.h"
#include "Scene2D.h"
#include "Scene3D.h"
#include "editor/EditorMenuBox.h"
#include "editor/GenerationSettings.h"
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
    const char* title;
    int32_t GenerationSettings::*field;
    std::vector<std::pair<const char*, int32_t>> choices;
};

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

const SettingBox* settingBox(const std::string& title) {
    for (const SettingBox& b : settingBoxes())
        if (title == b.title) return &b;
    return nullptr;
}

// Item labels of the boxes whose items are fixed.
const std::vector<std::pair<std::string, std::vector<std::string>>>& fixedBoxes() {
    static const std::vector<std::pair<std::string, std::vector<std::string>>> boxes = {
        {"Menu",
         {"Help", "Cube aggregate types", "Script object types", "Generate landscapes",
          "Delete cubes and objects", "Shadows calculation", "Save and load"}},
        {"Help", {}},
        {"Cube aggregate types",
         {"Select a cube type", "Previous cube type [F3+PgUp]", "Next cube type [F3+PgDown]",
          "Remove last cube type [F3+r]", "Modify current cube type [F3+m]",
          "Add a new cube type [F3+q]"}},
        {"Script object types",
         {"Previous script object type [t+PgUp]", "Next script object type [t+PgDown]"}},
        {"Generate landscapes",
         {"Configure number of additional random cubes", "Configure heightmap accuracy",
          "Configure heightmap height factor", "Configure number of additional custom objects",
          "Generate one region",
          "Generate 8x8 regions, using 'world_heightmap.png' (256x256 cubes, ~400 meters) "
          "[F2+g]",
          "Generate 32x32 regions, using 'world_heightmap.png' (1024x1024 cubes, almost 2 km)"}},
        {"Generate one region",
         {"One region (32x32 cubes) [g]", "One region hillside 1 [Shift+1+g]",
          "One region hillside 2 [Shift+2+g]", "One region hillside 3 [Shift+3+g]",
          "One region hillside 4 [Shift+4+g]"}},
        {"Missing heightmap file!", {"Ok"}},
        {"Delete cubes and objects",
         {"Delete cube or object below cursor [del]",
          "Delete the nearest cube or object in region [d]",
          "Clear all cubes and objects in current region [F2+d]",
          "Clear all cubes and objects in 8x8x8 regions around cursor",
          "Clear all cubes and objects in 32x32x32 regions around cursor",
          "Clear all cubes and objects in all regions [F2+del]"}},
        {"Shadows calculation",
         {"calculate shadows current region [h]", "calculate shadows all regions [F2+h]"}},
        {"Save and load", {"Save world into world.dat [s]", "Load world from world.dat [l]"}},
    };
    return boxes;
}

}  // namespace

EditorMenuBox* Editor3D::openMenu(const std::string& title, EditorMenuBox* parent) {
    auto box = std::make_unique<EditorMenuBox>(title, parent);
    if (const SettingBox* s = settingBox(title)) {
        const int32_t current = generationSettings().*(s->field);
        for (const auto& choice : s->choices)
            box->addItem(std::string(choice.first) + (choice.second == current ? " <= " : ""));
    } else if (title == "Select a cube type") {
        for (int32_t i = 0; i < nbCubeTypes(); ++i)
            box->addItemWithIcon(std::to_string(i + 1),
                                 cubeTexturesDir + indexedWorld->getCubeType(i)->textureFaceName[0]);
    } else {
        for (const auto& fixed : fixedBoxes())
            if (fixed.first == title)
                for (const std::string& item : fixed.second) box->addItem(item);
        if (title == "Help") box->setImage("menus/editor_box.png");
    }
    openMenus.push_back(std::move(box));
    return openMenus.back().get();
}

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
    if (e.state == MOUSE_PRESSED) {
        if (e.button == 3 && cameraDistance > 0.f) cameraDistance -= 15.f;
        if (e.button == 4 && cameraDistance < 300.f) cameraDistance += 15.f;
    }
    if ((e.state == MOUSE_DRAGGED || e.state == MOUSE_MOVED) && GLManager::scene3D != nullptr)
        GLManager::scene3D->dragRotate(Int2(windowEvent.x, windowEvent.y), leftButtonHeld());
    const int spaceWidth = GLManager::scene2D != nullptr ? GLManager::scene2D->spaceSize.x() : 800;
    if (e.state == MOUSE_PRESSED && e.x > spaceWidth - 100 && e.y < 30) openMenu("Menu", nullptr);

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
    const std::string title = box->title;
    const std::string label = item < static_cast<int>(box->items.size())
                                  ? box->items[size_t(item)] : std::string();
    auto replaceWith = [&](const std::string& newTitle) {
        openMenu(newTitle, box);
        closeMenu(box);
    };
    const Vector3f here = cursorWorldPosition();

    if (title == "Menu") {
        replaceWith(label);
    } else if (title == "Cube aggregate types") {
        switch (item) {
            case 0: replaceWith("Select a cube type"); break;
            case 1:
                if (currentCubeType > 0) --currentCubeType;
                break;
            case 2:
                if (currentCubeType < nbCubeTypes() - 1) ++currentCubeType;
                break;
            case 3: removeLastCubeType(); break;
            case 4:
                if (questionStep == 0 && nbCubeTypes() > 0) startQuestions(true);
                closeMenu(box);
                break;
            case 5:
                if (questionStep == 0) startQuestions(false);
                closeMenu(box);
                break;
        }
    } else if (title == "Select a cube type") {
        if (item < nbCubeTypes()) currentCubeType = item;
    } else if (title == "Script object types") {
        if (item == 0 && currentScriptObjectType > 0) --currentScriptObjectType;
        if (item == 1 && currentScriptObjectType < nbScriptObjectTypes - 1)
            ++currentScriptObjectType;
    } else if (title == "Generate landscapes") {
        if (item <= 3) {
            openMenu(label, box);
        } else if (item == 4) {
            replaceWith("Generate one region");
        } else if (item == 5 || item == 6) {
            if (!generateFullWorld(item == 5 ? 8 : 32)) replaceWith("Missing heightmap file!");
        }
    } else if (const SettingBox* s = settingBox(title)) {
        if (item < static_cast<int>(s->choices.size()))
            generationSettings().*(s->field) = s->choices[size_t(item)].second;
        closeMenu(box);
    } else if (title == "Generate one region") {
        generateOneRegion(item);
    } else if (title == "Missing heightmap file!") {
        closeMenu(box);
    } else if (title == "Delete cubes and objects") {
        const char* names[6] = {"delete item", "delete nearest item", "clear region",
                                "clear 8x8x8 regions", "clear 32x32x32 regions",
                                "clear all regions"};
        if (item > 5) return;
        asStep(names[item], [&] {
            switch (item) {
                case 0: worldIndexator->removeItemAt(here); break;
                case 1: worldIndexator->removeNearestItem(here); break;
                case 2: worldIndexator->clearRegionAt(here); break;
                case 3: clearRegionsAroundCursor(4); break;
                case 4: clearRegionsAroundCursor(16); break;
                case 5: worldIndexator->clearAllRegions(); break;
            }
            worldIndexator->shrinkToUsedRegions();
        });
    } else if (title == "Shadows calculation") {
        computeShadows(item == 1);
    } else if (title == "Save and load") {
        if (item == 0) saveWorld();
        if (item == 1) loadWorld();
    }
}
