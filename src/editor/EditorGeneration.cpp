#include "editor/EditorGeneration.h"

#include "editor/Editor3D.h"
#include "world/IndexedWorld.h"

namespace editorgen {

void generateOneRegion(Editor3D& editor, int32_t hillside) {
    (void)editor;
    (void)hillside;
}

bool generateFullWorld(Editor3D& editor, int32_t regionsPerSide) {
    (void)editor;
    (void)regionsPerSide;
    return true;
}

void computeShadows(Editor3D& editor, bool allRegions) {
    (void)editor;
    (void)allRegions;
}

}  // namespace editorgen
