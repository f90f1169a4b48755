#include "editor/EditorGeneration.h"

#include "editor/Editor3D.h"
#include "editor/ProgressDisplay.h"
#include "world/IndexedWorld.h"
#include "worldgen/LandscapeGenerator.h"
#include "worldgen/ShadowCalculator.h"

#include <algorithm>
#include <iostream>
#include <memory>
#include <string>

namespace editorgen {

namespace {

const char* const HEIGHTMAP_FILE = "world_heightmap.png";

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

// The window's progress display, opened with the first step a computation
// reports: one that does nothing (no heightmap, a cursor outside the grid)
// leaves the window's events alone, as it did before any display existed.
class DisplayFromFirstStep {
public:
    explicit DisplayFromFirstStep(const char* parCaption) : caption(parCaption) {}
    ProgressCallback callback() {
        return [this](int64_t done, int64_t total) {
            if (!display) display.reset(new ProgressDisplay(caption));
            display->show(done, total);
        };
    }

private:
    const char* caption;
    std::unique_ptr<ProgressDisplay> display;
};

int shadowThreads(const Editor3D& editor) {
    return shadows::shadowThreadCount(editor.configuredShadowThreads);
}

}  // namespace

void generateOneRegion(Editor3D& editor, int32_t hillside) {
    landscape::generateOneRegion(*editor.indexedWorld, editor.cursor, hillside, typesOf(editor));
}

HeightmapStatus generateFullWorld(Editor3D& editor, int32_t regionsPerSide) {
    Heightmap heightmap;
    std::string problem;
    const HeightmapStatus status = readHeightmap(HEIGHTMAP_FILE, heightmap, problem);
    DisplayFromFirstStep display("Generate random full world ...");
    landscape::generateFullWorld(*editor.indexedWorld, editor.cursor, regionsPerSide,
                                 typesOf(editor), heightmap, display.callback());
    // A missing file is the box alone; a damaged one is worth a line.
    if (status == HeightmapStatus::damaged)
        std::cout << "Landscape not generated: " << problem << std::endl;
    return status;
}

void computeShadows(Editor3D& editor, bool allRegions) {
    DisplayFromFirstStep display("Calculating shadows ... please wait ...");
    if (allRegions)
        shadows::computeAllShadows(*editor.indexedWorld, shadowThreads(editor), display.callback());
    else
        shadows::computeCursorRegionShadows(*editor.indexedWorld, editor.cursor, shadowThreads(editor),
                                            display.callback());
}

}  // namespace editorgen
