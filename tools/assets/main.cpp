// Generates every picture, model and sound of the game folder.
// Usage: blockscape_assets <game folder> <DejaVu font folder>
#include <cstdio>
#include <string>

#include "Assets.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <game folder> <font folder>\n", argv[0]);
        return 2;
    }
    std::string dir = std::string(argv[1]) + "/";
    std::string fonts = std::string(argv[2]) + "/";
    assets::makeFont(dir, fonts);
    assets::makeBasicImages(dir, fonts);
    assets::makeMenus(dir, fonts);
    assets::makeNaturalCubeTextures(dir);
    assets::makeBuiltCubeTextures(dir);
    assets::makeSkybox(dir);
    assets::makePlayerModel(dir);
    assets::makeCarModel(dir);
    assets::makeSounds(dir);
    assets::makeWaterAndTerrain(dir);
    assets::makeDemoAssets(dir, fonts);
    return 0;
}
