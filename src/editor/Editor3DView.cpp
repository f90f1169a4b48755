// What the editor shows: the orbit camera around the cursor, the red wire
// boxes of the cursor and the selection, and the 2D overlay (the "Menu"
// button, the open boxes, the current types or the question series).
#include "editor/Editor3D.h"

#include "Camera.h"
#include "DeviceManager.h"
#include "FailCheck.h"
#include "Font.h"
#include "GLManager.h"
#include "Image.h"
#include "Scene2D.h"
#include "Scene3D.h"
#include "Sprite.h"
#include "editor/EditorMenuBox.h"
#include "world/CubeType.h"
#include "world/IndexedWorld.h"

#include <GL/gl.h>

#include <string>

bool Editor3D::leftButtonHeld() const { return mouseState.buttons[0]; }

void Editor3D::updateCamera() {
    Scene3D& scene = *GLManager::scene3D;
    if (leftButtonHeld()) {
        viewQuadrant = quadrantOfYaw(scene.camera->angleY);
        cameraRotation[1] = static_cast<float>(viewQuadrant) * 90.f + 180.f;
    } else {
        scene.smoothRotateTowards(-cameraRotation[0], -cameraRotation[1], -cameraRotation[2]);
    }
    scene.placeCameraAround(cursorWorldPosition(), cameraDistance);
}

void Editor3D::drawCursor() {
    const Vector3f start = worldPositionOf(selectionStart);
    CubeCreation::drawWireCorners(cursorWorldPosition(), selectionActive ? &start : nullptr,
                                  cursorBoxSize);
}

void Editor3D::drawOverlay(Font& font, int nbScriptObjectTypes) {
    Scene2D& scene = *GLManager::scene2D;
    const int W = scene.spaceSize.x(), H = scene.spaceSize.y();

    glDisable(GL_TEXTURE_2D);
    glColor4ub(0, 0, 0, 128);
    scene.drawRect(Int2(W - 100, 0), Int2(W, 30), true);
    glColor4ub(255, 255, 255, 255);
    glEnable(GL_TEXTURE_2D);
    font.drawText(1.f, 1.f, "Menu", W - 100, 0);

    for (auto& box : openMenus) {
        box->draw(font);
        glColor4ub(255, 255, 255, 255);
        glEnable(GL_TEXTURE_2D);
    }

    if (questionStep == 0) {
        font.drawText(1.f, 1.f,
                      std::to_string(currentScriptObjectType) + " / " +
                          std::to_string(nbScriptObjectTypes),
                      10, H - 50);
        const int32_t count = nbCubeTypes();
        if (count > 0) {
            CK_CHECK(currentCubeType >= 0 && currentCubeType < indexedWorld->getNbCubeType());
            for (int32_t i = 0; i < count; ++i) {
                CubeType* t = indexedWorld->getCubeType(i);
                t->inUse = true;
                t->previewed = false;
            }
            CubeType* type = indexedWorld->getCubeType(currentCubeType);
            type->previewed = true;
            type->loadTextures();
            for (int face = 0; face < 6; ++face) {
                Sprite* s = type->textureFace[face];
                if (s == nullptr) continue;
                const Vector2f scale = s->scale;
                const Int2 position = s->position;
                s->scale = Vector2f(50.f / static_cast<float>(s->images[0]->width),
                                    50.f / static_cast<float>(s->images[0]->height));
                s->position = Int2(10, 60 + 60 * face);
                s->draw();
                s->scale = scale;
                s->position = position;
            }
            font.drawText(1.f, 1.f,
                          std::to_string(currentCubeType + 1) + " / " + std::to_string(count), 10,
                          10);
        }
        return;
    }

    // The question series: answered steps, then the current one.
    const int line = font.lineHeight();
    int y = line;
    for (int step = 1; step < questionStep; ++step, y += line) {
        std::string answer;
        if (step <= 6) answer = faceTextureNames[size_t(step - 1)];
        else if (step <= 9) answer = textureFlags[size_t(step - 7)] ? "no" : "yes";
        font.drawText(1.f, 1.f, std::string(questionLabel(step)) + answer, 10, y);
    }
    const Int2 end = font.drawText(1.f, 1.f, questionLabel(questionStep), 10, y);
    if (questionStep <= 6) {
        textEntry.x = end.x();
        textEntry.y = y;
        textEntry.draw(1.f);
    }
    font.drawText(1.f, 1.f, questionPrompt(questionStep), 10, H - 30);
}
