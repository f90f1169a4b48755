// A 2D picture on the screen: one image (shared through the SpriteManager),
// a position, a hot spot, a scale, a rotation about the hot spot and two
// flips. Also the engine's general texture holder: cube faces, the skybox,
// water and model materials bind the texture of a sprite's image.
// Sprites are made and deleted only by the SpriteManager. Drawing goes
// through Scene2D::drawTexturedQuad.
// Relies on Image and Scene2D.
#pragma once

#include "BasicVector.h"

#include <cstdint>
#include <vector>

class Image;

// Hot-spot alignments: which point of the picture sits at the position.
enum HotSpotAlignment {
    HOTSPOT_TOP_LEFT = 1,
    HOTSPOT_CENTER = 2,
    HOTSPOT_BOTTOM_RIGHT = 3,
    HOTSPOT_LEFT_MIDDLE = 4,
    HOTSPOT_RIGHT_MIDDLE = 5
};

// The fast inverse square root (one refinement step). Sprite corners use
// its slightly long result on purpose: a corner 1024 pixels from the hot
// spot lands at 1026.
float fastInverseSqrt(float q);

class Sprite {
public:
    // images must hold at least one image; alignment is 1 to 5.
    Sprite(const std::vector<Image*>& parImages, int hotSpotAlignment);

    // Computes the corners and draws the picture.
    void draw();
    // Uniform scale so that the picture fits into width x height.
    void fitInto(int width, int height);
    // (truncate(width x scale.x), truncate(height x scale.y)) of the first image.
    Int2 scaledSize() const;
    // Fills corners from position, hot spot, scale and rotation.
    void computeCorners();
    // OpenGL texture of the image drawn.
    unsigned int getTextureId() const;

    std::vector<Image*> images;
    Int2 position{0, 0};
    Int2 hotSpot{0, 0};
    bool flipHorizontal = false;
    bool flipVertical = false;
    Vector2f scale{1.0f, 1.0f};
    float rotation = 0.0f;  // degrees, about the hot spot
    int32_t currentImage = 0;
    // Screen corners of the last draw: bottom-right, bottom-left, top-left,
    // top-right (before rotation).
    Int2 corners[4];
};
