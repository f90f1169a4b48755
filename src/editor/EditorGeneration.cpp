#include "editor/EditorGeneration.h"

#include "editor/Editor3D.h"
#include "editor/LandscapeGenerator.h"
#include "editor/ShadowCalculator.h"
#include "world/IndexedWorld.h"

namespace editorgen {

namespace {

// The ground body takes the current cube type and its top layer the next
// one; when the current type is the last, the top layer takes it too (a
// type that does not exist would leave the top layer unseen and unsolid).
landscape::GenerationTypes typesOf(Editor3D& editor) {
    landscape::GenerationTypes types;
    types.groundType = editor.currentCubeType;
    types.topType = editor.currentCubeType + 1 < editor.indexedWorld->getNbCubeType()
                        ? editor.currentCubeType + 1
                        : editor.currentCubeType;
    types.objectType = editor.currentScriptObjectType;
    return types;
}

}  // namespace

void generateOneRegion(Editor3D& editor, int32_t hillside) {
    landscape::generateOneRegion(*editor.indexedWorld, editor.cursor, hillside, typesOf(editor));
}

bool generateFullWorld(Editor3D& editor, int32_t regionsPerSide) {
    return landscape::generateFullWorld(*editor.indexedWorld, editor.cursor, regionsPerSide,
                                        typesOf(editor));
}

void computeShadows(Editor3D& editor, bool allRegions) {
    if (allRegions) shadows::computeAllShadows(*editor.indexedWorld);
    else shadows::computeCursorRegionShadows(*editor.indexedWorld, editor.cursor);
}

}  // namespace editorgen
