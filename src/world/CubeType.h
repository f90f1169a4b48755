// The material of a box of cubes: a texture per face (and a shadowed copy
// of each), how the texture is laid over a zone, and whether the cubes stop
// movement. Face textures are sprites, loaded only while a zone of the type
// is meshed near the camera and handed back when no visited zone uses it.
// Relies on the sprite manager (GLManager::spriteManager) for textures and
// on the world file reader and writer for its record.
#pragma once

#include <array>
#include <string>

class Sprite;
class WorldFileReader;
class WorldFileWriter;

// Face order of a cube, used by cube types, zones, the world file and the
// editor.
enum CubeFace { FACE_TOP = 0, FACE_BOTTOM, FACE_FRONT, FACE_BACK, FACE_LEFT, FACE_RIGHT };

using CubeFaceNames = std::array<std::string, 6>;
// repeatTexture, keepTextureScale, fixedTextureOffset, in that order.
using CubeTextureFlags = std::array<bool, 3>;

// Folders of the face images, relative to the working directory.
inline constexpr const char* cubeTexturesDir = "cube_textures/";
inline constexpr const char* cubeShadowedTexturesDir = "cube_shadowed_textures/";

// Image of the static shadow triangles (no folder).
inline constexpr const char* cubeShadowTextureName = "black_semi_transparent.png";

class CubeType {
public:
    CubeType(const CubeFaceNames& names, const CubeTextureFlags& flags, bool parCollidable);
    // Reads one cube type record of the world file.
    explicit CubeType(WorldFileReader& in);
    // Frees the face textures, then hands back textureShadow.
    ~CubeType();
    CubeType(const CubeType&) = delete;
    CubeType& operator=(const CubeType&) = delete;

    void write(WorldFileWriter& out) const;

    // Makes sure both sets of face sprites exist (all six or none).
    void loadTextures();
    // Hands both sets of face sprites back; nothing when not loaded.
    void freeTextures();
    // New names, flags and collidable; the new textures are loaded at once.
    void redefine(const CubeFaceNames& names, const CubeTextureFlags& flags,
                  bool parCollidable);

    bool texturesLoaded() const { return textureFace[0] != nullptr; }
    // GL texture of a face, shadowed or not (loads the textures first).
    unsigned int faceTexture(int face, bool shadowed);
    // GL texture of the shadow image.
    unsigned int shadowTexture();

    bool inUse = false;
    bool previewed = false;
    CubeFaceNames textureFaceName;
    Sprite* textureFace[6] = {};
    Sprite* textureFaceShadowed[6] = {};
    bool repeatTexture = true;
    bool keepTextureScale = true;
    bool fixedTextureOffset = true;
    // The shadow sprite lives as long as the type. A type made without a
    // window (world tools) gets it on its first texture load instead.
    Sprite* textureShadow = nullptr;
    bool collidable = true;

private:
    void createShadowSprite();
};
