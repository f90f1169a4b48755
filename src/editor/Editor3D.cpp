#include "editor/Editor3D.h"

#include "FailCheck.h"
#include "GLManager.h"
#include "editor/EditorCommands.h"
#include "worldgen/CubeBoxFill.h"
#include "editor/EditorMenuBox.h"
#include "editor/EditorGeneration.h"
#include "world/CubeTypeManager.h"
#include "world/CustomObject.h"
#include "world/IndexedWorld.h"
#include "world/WorldIndexator.h"

#include <cmath>
#include <cstdio>
#include <iostream>

namespace {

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

bool fileReadable(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}

}  // namespace

Editor3D::Editor3D(Font* font, IndexedWorld* world)
    : textEntry(10, 0, font), indexedWorld(world), history(*worldIndexator) {
    CK_CHECK(world != NULL);
    cursorBoxSize = getSizeOneCube() * 0.25f;
}

Editor3D::~Editor3D() = default;

const char* Editor3D::questionLabel(int step) {
    return step >= 1 && step <= 10 ? QUESTION_LABELS[step - 1] : "";
}

const char* Editor3D::questionPrompt(int step) {
    if (step >= 1 && step <= 6) return "Enter texture filename and then press enter.";
    if (step >= 7 && step <= 9) return "Do you want texture repeat? Press 'y' for yes or 'n' for no.";
    if (step == 10) return "Is collidable? Press 'y' for yes or 'n' for no.";
    return "";
}

bool Editor3D::keyHeld(int code) {
    return GLManager::keyboard != nullptr && GLManager::keyboard->isKeyDown(code);
}

int32_t Editor3D::nbCubeTypes() const { return indexedWorld->getNbCubeType(); }

int Editor3D::cubesPerRegion() const { return worldIndexator->getCubesPerRegion(); }

Vector3f Editor3D::worldPositionOf(const Int3& cube) const {
    const float s = getSizeOneCube();
    return Vector3f(static_cast<float>(cube.x()) * s, static_cast<float>(cube.y()) * s,
                    static_cast<float>(cube.z()) * s);
}

int Editor3D::quadrantOfYaw(float angleY) {
    const int q = static_cast<int>(std::floor((45.f - (angleY + 180.f)) / 90.f)) % 4;
    return q < 0 ? q + 4 : q;
}

Int3 Editor3D::cursorStep(int key, bool halfRegion) const {
    Int3 step = CubeCreation::cursorStep(key, viewQuadrant);
    if (!halfRegion) return step;
    const float half = static_cast<float>(cubesPerRegion()) * 0.5f;
    for (int a = 0; a < 3; ++a)
        step[a] = static_cast<int32_t>(std::trunc(static_cast<float>(step[a]) * half));
    return step;
}

bool Editor3D::fillBoxWithCubes(const Int3& cornerA, const Int3& cornerB, int32_t cubeType) {
    return ::fillBoxWithCubes(*indexedWorld, cornerA, cornerB, cubeType);
}

void Editor3D::handleKey(int key, int nbScriptObjectTypes) {
    if (questionStep >= 1) {
        questionKey(key);
        return;
    }
    commandKey(key, nbScriptObjectTypes);
}

void Editor3D::commandKey(int key, int nbScriptObjectTypes) {
    const int k = lowerKey(key);
    const EditorCommand* command = commandForKey(k, &Editor3D::keyHeld);
    if (command != nullptr) runCommand(*command, CommandCall{k, nbScriptObjectTypes});
}

bool Editor3D::runCommand(const EditorCommand& command, const CommandCall& call,
                          EditorMenuBox* fromBox) {
    if (command.has(EditorCommand::CUBE_TYPES) && questionStep >= 1) {
        std::cout << "Cannot " << command.name
                  << " while a cube type is being defined: answer the questions or press Escape"
                  << std::endl;
        return false;
    }
    const bool step = command.has(EditorCommand::UNDO_STEP);
    if (step) history.beginStep(command.name);
    const bool done = command.action(*this, call);
    if (command.has(EditorCommand::SHRINKS_GRID)) worldIndexator->shrinkToUsedRegions();
    if (step) history.endStep();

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

void Editor3D::startQuestions(bool modifyCurrent) {
    modifyCurrentType = modifyCurrent;
    modifiedType = currentCubeType;
    textEntry.text.clear();
    textEntry.caret = 0;
    questionStep = 1;
}

void Editor3D::questionKey(int key) {
    if (key == KEY_ESCAPE) {
        questionStep = 0;
        return;
    }
    const int k = lowerKey(key);
    if (questionStep <= 6) {
        if (key == KEY_ENTER) {
            faceTextureNames[size_t(questionStep - 1)] = textEntry.text;
            advanceQuestion();
        } else {
            textEntry.onKey(key);
        }
    } else if (questionStep <= 9) {
        if (k == 'y' || k == 'n') {
            textureFlags[size_t(questionStep - 7)] = (k == 'n');
            advanceQuestion();
        }
    } else if (questionStep == 10) {
        if (k == 'y') collidable = true;
        if (k == 'n') collidable = false;
        advanceQuestion();
    } else {
        CK_CHECK(false);
    }
}

void Editor3D::advanceQuestion() {
    ++questionStep;
    if (questionStep == 11) finishQuestions();
}

void Editor3D::finishQuestions() {
    questionStep = 0;
    const CubeTextureFlags flags{{textureFlags[0], textureFlags[1], textureFlags[2]}};
    if (modifyCurrentType) {
        // The list may have changed since the series started.
        if (modifiedType < 0 || modifiedType >= nbCubeTypes()) {
            std::cout << "Cube type " << modifiedType + 1
                      << " no longer exists: nothing was redefined" << std::endl;
            return;
        }
        indexedWorld->getCubeType(modifiedType)->redefine(faceTextureNames, flags, collidable);
        worldIndexator->discardAllMeshes();
        history.clear("cube type redefined");
        return;
    }
    for (const std::string& name : faceTextureNames)
        if (!fileReadable(cubeTexturesDir + name)) {
            std::cout << "Could not create new cube aggregate type, missing file : " << name
                      << std::endl;
            return;
        }
    indexedWorld->addCubeType(faceTextureNames, flags, collidable);
    currentCubeType = nbCubeTypes() - 1;
    worldIndexator->discardAllMeshes();
    history.clear("cube type added");
}

void Editor3D::removeLastCubeType() {
    if (nbCubeTypes() == 0) return;
    indexedWorld->removeLastCubeType();
    currentCubeType = nbCubeTypes() > 0 ? nbCubeTypes() - 1 : 0;
    worldIndexator->discardAllMeshes();
    history.clear("cube type removed");
}

bool Editor3D::saveWorld() { return indexedWorld->saveWorld(); }

void Editor3D::loadWorld() {
    indexedWorld->loadWorld();
    currentCubeType = 0;
    history.clear("world loaded");
}

void Editor3D::clearRegionsAroundCursor(int32_t halfCount) {
    const int32_t n = cubesPerRegion();
    for (int32_t a = -halfCount; a < halfCount; ++a)
        for (int32_t b = -halfCount; b < halfCount; ++b)
            for (int32_t c = -halfCount; c < halfCount; ++c)
                worldIndexator->clearRegionAt(
                    worldPositionOf(cursor + Int3(a * n, b * n, c * n)));
}

void Editor3D::generateOneRegion(int32_t hillside) {
    if (nbCubeTypes() == 0) return;
    editorgen::generateOneRegion(*this, hillside);
}

bool Editor3D::generateFullWorld(int32_t regionsPerSide) {
    if (nbCubeTypes() == 0) return true;
    return editorgen::generateFullWorld(*this, regionsPerSide) == HeightmapStatus::read;
}

void Editor3D::computeShadows(bool allRegions) { editorgen::computeShadows(*this, allRegions); }

void Editor3D::undo() { history.undo(); }

void Editor3D::redo() { history.redo(); }

// Script-driven cube creation.
void Editor3D::startCreation(const Vector3f& worldPosition) {
    creation.startCreation(worldPosition);
}

bool Editor3D::pollCreation(Int3& start, Int3& end) { return creation.pollCreation(start, end); }

bool Editor3D::creationKey(int key) { return creation.creationKey(key, viewQuadrant); }

bool Editor3D::creationMouse(const MouseEvent& event) { return creation.creationMouse(event); }

void Editor3D::drawCreation() { creation.drawCreation(); }
