/*
 * Draws one image of a sprite as a rotated, scaled textured quad. The hot spot, chosen by
 * alignment, is the point placed at position and the pivot of the rotation. computeCorners builds
 * the four corners in 64 bits and turns them about the hot spot with saturating conversions. draw
 * then passes the corners to Scene2D with the current image's texture.
 */
#include "Sprite.h"

#include "FailCheck.h"
#include "GLManager.h"
#include "Image.h"
#include "Saturate.h"
#include "Scene2D.h"

#include <cmath>
#include <cstring>

float fastInverseSqrt(float q) {
    uint32_t bits;
    // memcpy reinterprets the float's bits without breaking aliasing rules. The bit-level guess is
    // then refined by one Newton step, y(1.5 − 0.5·q·y²).
    std::memcpy(&bits, &q, sizeof bits);
    const uint32_t guessBits = 0x5F3759DFu - (bits >> 1);
    float y;
    std::memcpy(&y, &guessBits, sizeof y);
    return y * (1.5f - 0.5f * q * y * y);
}

Sprite::Sprite(const std::vector<Image*>& parImages, int hotSpotAlignment) : images(parImages) {
    // The first image fixes the size used for the hot spot; a 32x20 image centred gives (16, 10).
    CK_CHECK(images.size() >= 1);
    const int w = images[0]->width;
    const int h = images[0]->height;
    switch (hotSpotAlignment) {
    case HOTSPOT_TOP_LEFT: hotSpot = Int2(0, 0); break;
    case HOTSPOT_CENTER: hotSpot = Int2(w / 2, h / 2); break;
    case HOTSPOT_BOTTOM_RIGHT: hotSpot = Int2(w, h); break;
    case HOTSPOT_LEFT_MIDDLE: hotSpot = Int2(0, h / 2); break;
    case HOTSPOT_RIGHT_MIDDLE: hotSpot = Int2(w, h / 2); break;
    default: CK_FAIL_MSG("Sprite::Sprite : unknown value of hotSpotAlignment");
    }
}

Int2 Sprite::scaledSize() const {
    const float w = images[0]->width * scale.x();
    const float h = images[0]->height * scale.y();
    return Int2(saturateFloatToInt32(w), saturateFloatToInt32(h));
}

void Sprite::fitInto(int width, int height) {
    const float sy = float(height) / float(images[0]->height);
    const float sx = float(width) / float(images[0]->width);
    // The smaller factor keeps the aspect ratio. A 100x50 image fitted into 200x200 gives sx = 2
    // and sy = 4, so the scale is 2.
    const float s = sy < sx ? sy : sx;
    scale = Vector2f(s, s);
}

void Sprite::computeCorners() {
    const Int2 s = scaledSize();
    // In 64 bits: a position near the end of the 32-bit range plus the size
    // would overflow.
    const int64_t px = position.x(), py = position.y();
    const int64_t left = px - hotSpot.x(), top = py - hotSpot.y();
    const int64_t right = left + s.x(), bottom = top + s.y();
    // The order bottom-right, bottom-left, top-left, top-right matches drawTexturedQuad, which
    // gives c0 the texture corner (1, 1).
    const int64_t unturned[4][2] = {{right, bottom}, {left, bottom}, {left, top}, {right, top}};
    const float theta = rotation * 3.1415927f / 180.0f;
    // Each corner turns about the hot spot; its distance comes from the fast
    // inverse square root, a little long on purpose.
    for (int i = 0; i < 4; ++i) {
        const float dx = float(unturned[i][0] - px);
        const float dy = float(unturned[i][1] - py);
        // Each corner's polar angle about the hot spot, plus the rotation converted from degrees.
        const float angle = std::atan2(dy, dx) + theta;
        const float length = 1.0f / fastInverseSqrt(dx * dx + dy * dy);
        corners[i] = Int2(
            saturateToInt32(px + saturateFloatToInt32(std::round(std::cos(angle) * length))),
            saturateToInt32(py + saturateFloatToInt32(std::round(std::sin(angle) * length))));
    }
}

unsigned int Sprite::getTextureId() const { return images[currentImage]->textureId; }

void Sprite::draw() {
    // currentImage must index an existing, non-null image.
    CK_CHECK(currentImage >= 0 && size_t(currentImage) < images.size());
    CK_CHECK(images[currentImage]!= NULL);
    computeCorners();
    GLManager::scene2D->drawTexturedQuad(corners[0], corners[1], corners[2], corners[3],
                                         images[currentImage]->textureId, flipHorizontal,
                                         flipVertical);
}
