/*
 * Method bodies of Editor3D. A key goes first to an open texture question series, then to part
 * naming, then to a list scrolled under the pointer, and only then to the command table.
 * runCommand wraps a command in an undo step when its flags ask, shrinks the grid after
 * SHRINKS_GRID commands, and opens a failure box or closes the calling box. Ten questions (six
 * face textures, three yes/no texture flags, collidability) either add a new cube type or redefine
 * the one current at the start. Adding, removing or redefining a type and loading a world all
 * clear the undo history. Script-driven cube creation is forwarded to the owned CubeCreation
 * together with the editor's view quadrant.
 */
#include "editor/Editor3D.h"

#include "FailCheck.h"
#include "FrameClock.h"
#include "GLManager.h"
#include "platform/Platform.h"
#include "editor/EditorCommands.h"
#include "worldgen/CubeBoxFill.h"
#include "editor/EditorMenuBox.h"
#include "editor/EditorGeneration.h"
#include "editor/NameCompletion.h"
#include "world/CubeTypeManager.h"
#include "world/CustomObject.h"
#include "world/IndexedWorld.h"
#include "world/WorldIndexator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>

namespace {

// Tab, as typed: completes a texture file name.

const char* const QUESTION_LABELS[10] = {
    "Top texture: ",
    "Bottom texture: ",
    "Front texture: ",
    "Back texture: ",
    "Left texture: ",
    "Right texture: ",
    "Stretch texture to cube aggregate: ",
    "Divide texture coordinates by 10: ",
    "Set random textures coordinates: ",
    "Is collidable: ",
};

// True when platform::openRegularFile gives a handle for the path; the handle is closed at once.
bool fileReadable(const std::string& path) {
    FILE* f = platform::openRegularFile(path);
    if (!f) return false;
    std::fclose(f);
    return true;
}

}  // namespace

// The global worldIndexator must already exist here, because the history binds to it before the
// body runs. The world pointer must not be null, or the check is fatal. The cursor marker is a
// quarter of a cube.
Editor3D::Editor3D(Font* font, IndexedWorld* world)
    : textEntry(10, 0, font), indexedWorld(world), history(*worldIndexator) {
    CK_CHECK(world != NULL);
    cursorBoxSize = getSizeOneCube() * 0.25f;
}

Editor3D::~Editor3D() = default;

// Steps 1 to 10 map to QUESTION_LABELS[0] to [9]; any other step gives an empty label.
const char* Editor3D::questionLabel(int step) {
    return step >= 1 && step <= 10 ? QUESTION_LABELS[step - 1] : "";
}

const char* Editor3D::questionPrompt(int step) {
    static const char* const HINTS[10] = {
        "The picture on the top of the cubes: a file of cube_textures/. Type its name (Tab "
        "completes it) and press Enter. Escape gives up.",
        "The picture on the bottom of the cubes: a file of cube_textures/. Tab completes; "
        "Enter alone takes the name shown (the previous face's). Escape gives up.",
        "The picture on the front of the cubes: a file of cube_textures/. Tab completes; "
        "Enter alone takes the name shown (the previous face's). Escape gives up.",
        "The picture on the back of the cubes: a file of cube_textures/. Tab completes; "
        "Enter alone takes the name shown (the previous face's). Escape gives up.",
        "The picture on the left of the cubes: a file of cube_textures/. Tab completes; "
        "Enter alone takes the name shown (the previous face's). Escape gives up.",
        "The picture on the right of the cubes: a file of cube_textures/. Tab completes; "
        "Enter alone takes the name shown (the previous face's). Escape gives up.",
        "y: each face's picture is stretched once over a whole box of cubes. n: it repeats on "
        "every cube. Press y or n; Escape gives up.",
        "y: the picture is drawn 25 times larger (texture coordinates times 0.04). n: it keeps "
        "its size. Press y or n; Escape gives up.",
        "y: each box shifts its pictures by a random amount, so boxes side by side do not line "
        "up. n: every box starts its pictures at its corner. Press y or n; Escape gives up.",
        "y: the player and the camera are stopped by these cubes. n: they pass through them. "
        "Press y or n; Escape gives up.",
    };
    // Same 1 to 10 range as questionLabel.
    return step >= 1 && step <= 10 ? HINTS[step - 1] : "";
}

// When no keyboard is installed, every key counts as not held.
bool Editor3D::keyHeld(int code) {
    return GLManager::keyboard != nullptr && GLManager::keyboard->isKeyDown(code);
}

int32_t Editor3D::nbCubeTypes() const { return indexedWorld->getNbCubeType(); }

int Editor3D::cubesPerRegion() const { return worldIndexator->getCubesPerRegion(); }

// Grid coordinates are scaled by the cube size: with size 2, cube (3, -1, 0) is at (6, -2, 0).
Vector3f Editor3D::worldPositionOf(const Int3& cube) const {
    const float s = getSizeOneCube();
    return Vector3f(static_cast<float>(cube.x()) * s, static_cast<float>(cube.y()) * s,
                    static_cast<float>(cube.z()) * s);
}

// The yaw is shifted by 180, measured back from 45 and cut into 90-degree sectors. For angleY = 0:
// floor(-135 / 90) = -2, and -2 % 4 = -2 because C++ keeps the sign, so the correction gives 2.
// For angleY = -180: floor(0.5) = 0.
int Editor3D::quadrantOfYaw(float angleY) {
    const int q = static_cast<int>(std::floor((45.f - (angleY + 180.f)) / 90.f)) % 4;
    return q < 0 ? q + 4 : q;
}

// With halfRegion each unit step becomes half a region, truncated: 16 cubes per region give steps
// of 8, and 5 give trunc(2.5) = 2.
Int3 Editor3D::cursorStep(int key, bool halfRegion) const {
    Int3 step = CubeCreation::cursorStep(key, viewQuadrant);
    if (!halfRegion) return step;
    const float half = static_cast<float>(cubesPerRegion()) * 0.5f;
    for (int a = 0; a < 3; ++a)
        step[a] = static_cast<int32_t>(std::trunc(static_cast<float>(step[a]) * half));
    return step;
}

// The :: prefix calls the free function instead of this member again.
bool Editor3D::fillBoxWithCubes(const Int3& cornerA, const Int3& cornerB, int32_t cubeType) {
    return ::fillBoxWithCubes(*indexedWorld, cornerA, cornerB, cubeType);
}

// The order decides who takes the key: an open question series takes every key, then part naming,
// then Page Up/Down over a list, and only then the command table.
void Editor3D::handleKey(int key, int nbScriptObjectTypes) {
    if (questionStep >= 1) {
        questionKey(key);
        return;
    }
    if (namingPart) {
        partNameKey(key);
        return;
    }
    // Page Up and Down over a long list scroll it.
    if (scrollBoxUnderPointer(key)) return;
    commandKey(key, nbScriptObjectTypes);
}

void Editor3D::commandKey(int key, int nbScriptObjectTypes) {
    // Commands are looked up by the lowered key; keyHeld lets the lookup ask which other keys are
    // down.
    const int k = lowerKey(key);
    const EditorCommand* command = commandForKey(k, &Editor3D::keyHeld);
    if (command != nullptr) runCommand(*command, CommandCall{k, nbScriptObjectTypes});
}

bool Editor3D::runCommand(const EditorCommand& command, const CommandCall& call,
                          EditorMenuBox* fromBox) {
    // Cube-type commands are refused while questions are open: nothing runs and false is returned.
    if (command.has(EditorCommand::CUBE_TYPES) && questionStep >= 1) {
        std::cout << "Cannot " << command.name
                  << " while a cube type is being defined: answer the questions or press Escape"
                  << std::endl;
        return false;
    }
    const bool step = command.has(EditorCommand::UNDO_STEP);
    // Commands that change the clipboard keep it in their step.
    const CubeBlock* kept = command.has(EditorCommand::CLIPBOARD) ? &clipboard : nullptr;
    // beginStep and endStep bracket both the action and the grid shrink, so both land in one undo
    // step. The clipboard is passed to them only for CLIPBOARD commands.
    if (step) history.beginStep(command.name, kept);
    const bool done = command.action(*this, call);
    if (command.has(EditorCommand::SHRINKS_GRID)) worldIndexator->shrinkToUsedRegions();
    if (step) history.endStep(kept);

    // A failed command with a failure box opens that box, then closes the calling box. Otherwise
    // CLOSES_BOX closes the caller after success, or after a failure that has no failure box.
    if (!done && command.failureBox != nullptr) {
        openMenu(command.failureBox, fromBox);
        if (fromBox != nullptr) closeMenu(fromBox);
    } else if (fromBox != nullptr && command.has(EditorCommand::CLOSES_BOX)) {
        closeMenu(fromBox);
    }
    return done;
}

void Editor3D::placeScriptObject() {
    // The grid reports a position it cannot reach on the console.
    worldIndexator->addCustomObject(CustomObject(cursorWorldPosition(), currentScriptObjectType));
}

// The type to redefine is fixed here, and the texture folder is listed once, so Tab completes
// against that list for the whole series.
void Editor3D::startQuestions(bool modifyCurrent) {
    modifyCurrentType = modifyCurrent;
    modifiedType = currentCubeType;
    textEntry.text.clear();
    textEntry.caret = 0;
    textureFileNames = platform::regularFilesIn(cubeTexturesDir);
    questionStep = 1;
}

void Editor3D::questionKey(int key) {
    // Escape drops the series at any step. The answers given so far stay in the fields but are not
    // applied.
    if (key == KEY_ESCAPE) {
        questionStep = 0;
        return;
    }
    const int k = lowerKey(key);
    if (questionStep <= 6) {
        if (key == KEY_ENTER) {
            // Enter stores whatever the entry holds, even empty text. The entry is not cleared, so
            // the next face starts from this name.
            faceTextureNames[size_t(questionStep - 1)] = textEntry.text;
            advanceQuestion();
        } else if (key == KEY_TAB) {
            textEntry.text = completeName(textEntry.text, textureFileNames);
            textEntry.caret = static_cast<int32_t>(textEntry.text.size());
        } else {
            textEntry.onKey(key);
        }
    } else if (questionStep <= 9) {
        // Steps 7 to 9 fill textureFlags[0] to [2]; any key other than y or n is ignored and the
        // step stays.
        if (k == 'y' || k == 'n') {
            textureFlags[size_t(questionStep - 7)] = (k == 'n');
            advanceQuestion();
        }
    } else if (questionStep == 10) {
        // Unlike steps 7 to 9, any key ends step 10. A key other than y or n keeps the previous
        // collidable value.
        if (k == 'y') collidable = true;
        if (k == 'n') collidable = false;
        advanceQuestion();
    } else {
        // advanceQuestion ends the series when the step reaches 11, so a larger step here is
        // fatal.
        CK_CHECK(false);
    }
}

void Editor3D::advanceQuestion() {
    ++questionStep;
    // Step 11 means all ten answers are in.
    if (questionStep == 11) finishQuestions();
}

void Editor3D::finishQuestions() {
    questionStep = 0;
    // Only the three yes/no answers go into the flags; collidability is passed on its own.
    const CubeTextureFlags flags{{textureFlags[0], textureFlags[1], textureFlags[2]}};
    if (modifyCurrentType) {
        // The list may have changed since the series started.
        if (modifiedType < 0 || modifiedType >= nbCubeTypes()) {
            // Types are shown to the user numbered from 1.
            std::cout << "Cube type " << modifiedType + 1
                      << " no longer exists: nothing was redefined" << std::endl;
            return;
        }
        indexedWorld->getCubeType(modifiedType)->redefine(faceTextureNames, flags, collidable);
        // Only the regions using the type (and their neighbours) are meshed
        // again, in the background.
        worldIndexator->outdateMeshes(modifiedType);
        history.clear("cube type redefined");
        return;
    }
    // A new type needs every face file to open; one name that does not open stops the series with
    // nothing added. Redefinition returned above without this check.
    for (const std::string& name : faceTextureNames)
        if (!fileReadable(cubeTexturesDir + name)) {
            std::cout << "Could not create new cube aggregate type, missing file : " << name
                      << std::endl;
            return;
        }
    // No zone uses the new type yet: every mesh stays as it is.
    indexedWorld->addCubeType(faceTextureNames, flags, collidable);
    // The new type is appended, so it is the last index and becomes current.
    currentCubeType = nbCubeTypes() - 1;
    history.clear("cube type added");
}

void Editor3D::removeLastCubeType() {
    if (nbCubeTypes() == 0) return;
    // The index is taken before removal so that the meshes using it can be outdated afterwards.
    const int32_t removed = nbCubeTypes() - 1;
    indexedWorld->removeLastCubeType();
    // Falls back to 0 when no type is left.
    currentCubeType = nbCubeTypes() > 0 ? nbCubeTypes() - 1 : 0;
    worldIndexator->outdateMeshes(removed);
    history.clear("cube type removed");
}

bool Editor3D::saveWorld() {
    const bool saved = indexedWorld->saveWorld();
    showNote(saved ? "World saved to world.dat" : "World not saved: see the console");
    return saved;
}

void Editor3D::loadWorld() {
    indexedWorld->loadWorld();
    // The current type is reset to 0, whatever the loaded list holds.
    currentCubeType = 0;
    history.clear("world loaded");
    showNote("World loaded from world.dat");
}

void Editor3D::showNote(const std::string& text) { note.show(text, elapsedMilliseconds()); }

// Each axis runs from -halfCount to halfCount − 1 in whole regions from the cursor, so
// (2·halfCount)³ regions are cleared. With halfCount 1 that is 8 regions: the cursor's and those
// one region lower along each combination of axes. With 0, nothing is cleared.
void Editor3D::clearRegionsAroundCursor(int32_t halfCount) {
    const int32_t n = cubesPerRegion();
    for (int32_t a = -halfCount; a < halfCount; ++a)
        for (int32_t b = -halfCount; b < halfCount; ++b)
            for (int32_t c = -halfCount; c < halfCount; ++c)
                worldIndexator->clearRegionAt(
                    worldPositionOf(cursor + Int3(a * n, b * n, c * n)));
}

void Editor3D::generateOneRegion(int32_t hillside) {
    // With no cube type the generator is not called.
    if (nbCubeTypes() == 0) {
        showNote("Nothing generated: there is no cube type");
        return;
    }
    editorgen::generateOneRegion(*this, hillside);
    showNote(hillside == 0 ? std::string("Region generated")
                           : "Region generated: hillside " + std::to_string(hillside));
}

bool Editor3D::generateFullWorld(int32_t regionsPerSide) {
    if (nbCubeTypes() == 0) {
        showNote("Nothing generated: there is no cube type");
        return true;
    }
    // Only a read heightmap counts as success; any other status shows the heightmap note and
    // returns false.
    const bool read = editorgen::generateFullWorld(*this, regionsPerSide) == HeightmapStatus::read;
    const std::string size = std::to_string(regionsPerSide);
    showNote(read ? "Landscape generated: " + size + " x " + size + " regions"
                  : std::string("Landscape not generated: no usable world_heightmap.png"));
    return read;
}

void Editor3D::computeShadows(bool allRegions) {
    editorgen::computeShadows(*this, allRegions);
    showNote(allRegions ? "Shadows computed in all regions"
                        : "Shadows computed in the cursor's region");
}

void Editor3D::undo() {
    // The name is read before undo runs, while that step is still the next one.
    const std::string name = history.nextUndoName();
    showNote(history.undo(&clipboard) ? "Undone: " + name : std::string("Nothing to undo"));
}

void Editor3D::redo() {
    const std::string name = history.nextRedoName();
    showNote(history.redo(&clipboard) ? "Redone: " + name : std::string("Nothing to redo"));
}

std::string Editor3D::cursorReadout() const {
    const int32_t n = cubesPerRegion();
    // Floored division puts negative cubes in negative regions: with 16 cubes per region, cube -1
    // is in region -1 and cube 15 in region 0.
    auto regionOf = [n](int32_t c) {
        return static_cast<int32_t>(std::floor(static_cast<double>(c) / n));
    };
    auto triple = [](int32_t a, int32_t b, int32_t c) {
        return std::to_string(a) + ", " + std::to_string(b) + ", " + std::to_string(c);
    };
    return "Cursor: cube " + triple(cursor.x(), cursor.y(), cursor.z()) + "   region " +
           triple(regionOf(cursor.x()), regionOf(cursor.y()), regionOf(cursor.z()));
}

std::string Editor3D::cubeTypeReadout() const {
    const int32_t count = nbCubeTypes();
    if (count == 0) return "No cube type yet: F3+q adds one";
    // A current index outside the list shows "none" instead of reading the type.
    if (currentCubeType < 0 || currentCubeType >= count) return "Cube type: none";
    // Each texture name once, in face order.
    const CubeType* type = indexedWorld->getCubeType(currentCubeType);
    std::vector<std::string> names;
    // Repeats are dropped and first order is kept: faces grass, dirt, dirt, grass read "grass,
    // dirt".
    for (const std::string& n : type->textureFaceName)
        if (std::find(names.begin(), names.end(), n) == names.end()) names.push_back(n);
    std::string text = "Cube type " + std::to_string(currentCubeType + 1) + " / " +
                       std::to_string(count) + ":";
    // The first name follows the colon after a space; later names follow a comma.
    for (size_t i = 0; i < names.size(); ++i) text += (i == 0 ? " " : ", ") + names[i];
    return text;
}

std::string Editor3D::scriptObjectReadout(int nbScriptObjectTypes) const {
    // Script object types are shown from 0, unlike cube types.
    if (nbScriptObjectTypes <= 0) return "Script object type: none (the game defines none)";
    return "Script object type " + std::to_string(currentScriptObjectType) + " (0 to " +
           std::to_string(nbScriptObjectTypes - 1) + ")";
}

// Script-driven cube creation.
void Editor3D::startCreation(const Vector3f& worldPosition) {
    // Ignored while a creation already runs.
    creation.startCreation(worldPosition);
}

bool Editor3D::pollCreation(Int3& start, Int3& end) { return creation.pollCreation(start, end); }

// The editor's current view quadrant decides which grid axis each arrow key moves the creation
// corner along.
bool Editor3D::creationKey(int key) { return creation.creationKey(key, viewQuadrant); }

bool Editor3D::creationMouse(const MouseEvent& event) { return creation.creationMouse(event); }

void Editor3D::drawCreation() { creation.drawCreation(); }
