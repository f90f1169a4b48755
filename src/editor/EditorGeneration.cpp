#include "editor/EditorGeneration.h"

#include "editor/Editor3D.h"
#include "worldgen/LandscapeGenerator.h"
#include "worldgen/ShadowCalculator.h"
#include "world/IndexedWorld.h"

#include <algorithm>

namespace editorgen {

namespace {

// The current cube type for the ground, the next one for its top layer
// (the current one again when it is the last, so that no zone names a type
// that does not exist), the current script object type for objects.
landscape::GenerationTypes typesOf(Editor3D& editor) {
    landscape::GenerationTypes types;
    const int32_t last = editor.indexedWorld->getNbCubeType() - 1;
    types.groundType = editor.currentCubeType;
    types.topType = std::min(editor.currentCubeType + 1, last);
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
    if (allRegions)
        shadows::computeAllShadows(*editor.indexedWorld);
    else
        shadows::computeCursorRegionShadows(*editor.indexedWorld, editor.cursor);
}

}  // namespace editorgen
