#include "world/Skybox.h"

#include "Camera.h"
#include "GLManager.h"
#include "Scene3D.h"
#include "Sprite.h"
#include "SpriteManager.h"

#include <GL/glew.h>

Skybox::Skybox(float parSize) : size(parSize, parSize, parSize) {
    static const char* const faceFiles[6] = {"skybox/bottom.png", "skybox/top.png",
                                             "skybox/left.png",   "skybox/right.png",
                                             "skybox/front.png",  "skybox/back.png"};
    for (int i = 0; i < 6; ++i) {
        sprites[i] = GLManager::spriteManager->createSprite(faceFiles[i], 1);
        textures[i] = sprites[i]->getTextureId();
        // Clamped, not repeated: with repeat, filtering at a face's edge mixes
        // in the opposite edge (ground into sky) and draws the cube's edges.
        glBindTexture(GL_TEXTURE_2D, textures[i]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
}

Skybox::~Skybox() {
    for (Sprite*& sprite : sprites) {
        GLManager::spriteManager->deleteSprite(sprite);
        sprite = nullptr;
    }
}

void Skybox::draw() {
    glColor4ub(GLManager::currentColour.r, GLManager::currentColour.g, GLManager::currentColour.b,
               GLManager::currentColour.a);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadMatrixf(GLManager::scene3D->viewMatrix);
    // Centred on the viewer, so the sky never comes nearer.
    const Vector3f& eye = GLManager::scene3D->camera->position;
    glTranslatef(eye.x(), eye.y(), eye.z());
    // Behind everything: the box leaves the depth buffer as it was, or land
    // and sea beyond its faces (half the far distance away) would be hidden.
    glDepthMask(GL_FALSE);
    drawBox(textures, true, size, Vector3f(1.f, 1.f, 1.f));
    glDepthMask(GL_TRUE);
    glPopMatrix();
}
