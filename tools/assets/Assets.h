// The asset families of the game folder. Each function writes its files
// under `dir` (the game folder, ending with '/'); `fonts` is the folder of
// the DejaVu TrueType fonts. All output is deterministic.
#pragma once

#include <cstdio>
#include <string>

namespace assets {

constexpr float kPi = 3.14159265f;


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
// One axis-aligned box as six outward OBJ quads; `base` counts the
// vertices written so far. Every corner uses the one texture coordinate.
void writeObjBox(FILE* f, int& base, float x0, float y0, float z0, float x1, float y1, float z1);

void makeDemoAssets(const std::string& dir, const std::string& fonts);

}  // namespace assets
