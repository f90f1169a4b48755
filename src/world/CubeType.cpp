/*
 * Builds cube types either from names and flags or from a world file record, writes that record
 * back, and manages the type's sprites through the global sprite manager. The shadow sprite is
 * made at construction when a sprite manager exists, and otherwise on the first texture load. The
 * twelve face sprites are created together by loadTextures and released together by freeTextures,
 * so textureFace[0] stands for the whole set. faceTexture and shadowTexture load before answering,
 * so callers need no earlier load, but they do need the sprite manager.
 */
#include "world/CubeType.h"

#include "FailCheck.h"
#include "GLManager.h"
#include "Sprite.h"
#include "SpriteManager.h"
#include "world/WorldFileReader.h"
#include "world/WorldFileWriter.h"

#include <iostream>

namespace {
// Field names passed to the reader for its messages, in the CubeFace order top, bottom, front,
// back, left, right.
const char* const faceNameField[6] = {"top face name",  "bottom face name", "front face name",
                                      "back face name", "left face name",   "right face name"};
}

CubeType::CubeType(const CubeFaceNames& names, const CubeTextureFlags& flags,
                   bool parCollidable)
    : textureFaceName(names),
      repeatTexture(flags[0]),
      keepTextureScale(flags[1]),
      fixedTextureOffset(flags[2]),
      collidable(parCollidable) {
    createShadowSprite();
}

// Record layout, mirrored by write: for each face an int32 length followed by that many name
// bytes, then four flag bytes where any nonzero value reads as true.
CubeType::CubeType(WorldFileReader& in) {
    for (int i = 0; i < 6; ++i) {
        int32_t length = in.readInt32(faceNameField[i]);
        textureFaceName[i] = in.readText(length, faceNameField[i]);
    }
    repeatTexture = in.readUInt8("repeatTexture") != 0;
    keepTextureScale = in.readUInt8("keepTextureScale") != 0;
    fixedTextureOffset = in.readUInt8("fixedTextureOffset") != 0;
    collidable = in.readUInt8("collidable") != 0;
    createShadowSprite();
}

CubeType::~CubeType() {
    freeTextures();
    // A type made without a window never had its shadow sprite.
    if (GLManager::spriteManager != nullptr) {
        CK_CHECK(textureShadow != NULL);
        GLManager::spriteManager->deleteSprite(textureShadow);
        textureShadow = nullptr;
    }
}

// The null test makes repeated calls do nothing, so loadTextures and redefine can call this every
// time.
void CubeType::createShadowSprite() {
    if (GLManager::spriteManager != nullptr && textureShadow == nullptr)
        textureShadow = GLManager::spriteManager->createSprite(cubeShadowTextureName, 1);
}

void CubeType::write(WorldFileWriter& out) const {
    for (int i = 0; i < 6; ++i) {
        // The length is a byte count, so the reader takes back exactly the bytes written, whatever
        // the name holds.
        out.writeInt32(static_cast<int32_t>(textureFaceName[i].size()));
        out.writeBytes(textureFaceName[i].data(), textureFaceName[i].size());
    }
    out.writeUInt8(repeatTexture ? 1 : 0);
    out.writeUInt8(keepTextureScale ? 1 : 0);
    out.writeUInt8(fixedTextureOffset ? 1 : 0);
    out.writeUInt8(collidable ? 1 : 0);
}

void CubeType::loadTextures() {
    createShadowSprite();
    // All six faces of both sets are made in one pass, so the first face sprite alone tells
    // whether the set is loaded.
    if (textureFace[0] != nullptr) return;
    CK_CHECK_MSG(GLManager::spriteManager != NULL, "cube textures need the window");
    for (int i = 0; i < 6; ++i) {
        CK_CHECK(textureFace[i] == NULL);
        CK_CHECK(textureFaceShadowed[i] == NULL);
        textureFace[i] =
            GLManager::spriteManager->createSprite(cubeTexturesDir + textureFaceName[i], 1);
        textureFaceShadowed[i] = GLManager::spriteManager->createSprite(
            cubeShadowedTexturesDir + textureFaceName[i], 1);
    }
}

void CubeType::freeTextures() {
    if (textureFace[0] == nullptr) return;
    std::cout << "Free unused texture for CubeType ..." << std::endl;
    for (int i = 0; i < 6; ++i) {
        CK_CHECK(textureFace[i] != NULL);
        CK_CHECK(textureFaceShadowed[i] != NULL);
        GLManager::spriteManager->deleteSprite(textureFace[i]);
        GLManager::spriteManager->deleteSprite(textureFaceShadowed[i]);
        textureFace[i] = nullptr;
        textureFaceShadowed[i] = nullptr;
    }
    std::cout << " ... free unused texture done" << std::endl;
}

void CubeType::redefine(const CubeFaceNames& names, const CubeTextureFlags& flags,
                        bool parCollidable) {
    // Every sprite is dropped so that the next load uses the new names. The face textures come
    // back at once only when a sprite manager exists; otherwise they wait for the first load.
    if (textureShadow != nullptr) {
        GLManager::spriteManager->deleteSprite(textureShadow);
        textureShadow = nullptr;
    }
    freeTextures();
    textureFaceName = names;
    repeatTexture = flags[0];
    keepTextureScale = flags[1];
    fixedTextureOffset = flags[2];
    collidable = parCollidable;
    createShadowSprite();
    if (GLManager::spriteManager != nullptr) loadTextures();
}

// face follows the CubeFace order; shadowed selects the sprite from the shadowed-texture folder
// instead of the plain one.
unsigned int CubeType::faceTexture(int face, bool shadowed) {
    loadTextures();
    Sprite* s = shadowed ? textureFaceShadowed[face] : textureFace[face];
    return s->getTextureId();
}

unsigned int CubeType::shadowTexture() {
    loadTextures();
    return textureShadow->getTextureId();
}
