// The sky of the world scene: a box of six face pictures drawn from inside,
// centred on the camera, as large as the far clipping distance allows.
// Faces come from sprites of the sprite manager (handed back on deletion).
// Relies on the sprite manager, the 3D scene's camera and OpenGL.
#pragma once

#include "BasicVector.h"

class Sprite;

class Skybox {
public:
    // Loads "skybox/bottom.png", "top", "left", "right", "front", "back".
    explicit Skybox(float parSize);
    ~Skybox();
    Skybox(const Skybox&) = delete;
    Skybox& operator=(const Skybox&) = delete;

    // Draws the box around the camera position under the scene's view.
    void draw();

    Sprite* sprites[6] = {};
    unsigned textures[6] = {};
    Vector3f size;
};
