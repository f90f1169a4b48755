// The asset families of the game folder. Each function writes its files
// under `dir` (the game folder, ending with '/'); `fonts` is the folder of
// the DejaVu TrueType fonts. All output is deterministic.
#pragma once

#include <string>

namespace assets {

void makeFont(const std::string& dir, const std::string& fonts);
void makeBasicImages(const std::string& dir, const std::string& fonts);
void makeMenus(const std::string& dir, const std::string& fonts);
void makeNaturalCubeTextures(const std::string& dir);
void makeBuiltCubeTextures(const std::string& dir);
void makeSkybox(const std::string& dir);
void makePlayerModel(const std::string& dir);
void makePlayerSkin(const std::string& path);
void makeCarModel(const std::string& dir);
void makeSounds(const std::string& dir);
void makeWaterAndTerrain(const std::string& dir);
void makeDemoAssets(const std::string& dir, const std::string& fonts);

}  // namespace assets
