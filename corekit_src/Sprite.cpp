#include "Sprite.h"

#include "FailCheck.h"
#include "GLManager.h"
#include "Image.h"
#include "Scene2D.h"

#include <cmath>
#include <cstring>

float fastInverseSqrt(float q) {
    uint32_t bits;
    std::memcpy(&bits, &q, sizeof bits);
    const uint32_t guessBits = 0x5F3759DFu - (bits >> 1);
    float y;
    std::memcpy(&y, &guessBits, sizeof y);
    return y * (1.5f - 0.5f * q * y * y);
}

Sprite::Sprite(const std::vector<Image*>& parImages, int hotSpotAlignment) : images(parImages) {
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
    return Int2(static_cast<int32_t>(images[0]->width * scale.x()),
                static_cast<int32_t>(images[0]->height * scale.y()));
}

void Sprite::fitInto(int width, int height) {
    const float sy = float(height) / float(images[0]->height);
    const float sx = float(width) / float(images[0]->width);
    const float s = sy < sx ? sy : sx;
    scale = Vector2f(s, s);
}

void Sprite::computeCorners() {
    const Int2 s = scaledSize();
    const Int2& p = position;
    const Int2& h = hotSpot;
    const float theta = rotation * 3.1415927f / 180.0f;
    corners[0] = Int2(p.x() + s.x() - h.x(), p.y() + s.y() - h.y());
    corners[1] = Int2(p.x() - h.x(), p.y() + s.y() - h.y());
    corners[2] = Int2(p.x() - h.x(), p.y() - h.y());
    corners[3] = Int2(p.x() + s.x() - h.x(), p.y() - h.y());
    // Each corner turns about the hot spot; its distance comes from the fast
    // inverse square root, a little long on purpose.
    for (Int2& c : corners) {
        const float dx = float(c.x() - p.x());
        const float dy = float(c.y() - p.y());
        const float angle = std::atan2(dy, dx) + theta;
        const float length = 1.0f / fastInverseSqrt(dx * dx + dy * dy);
        c = Int2(p.x() + static_cast<int32_t>(std::lround(std::cos(angle) * length)),
                 p.y() + static_cast<int32_t>(std::lround(std::sin(angle) * length)));
    }
}

unsigned int Sprite::getTextureId() const { return images[currentImage]->textureId; }

void Sprite::draw() {
    CK_CHECK(currentImage >= 0 && size_t(currentImage) < images.size());
    CK_CHECK(images[currentImage]!= NULL);
    computeCorners();
    GLManager::scene2D->drawTexturedQuad(corners[0], corners[1], corners[2], corners[3],
                                         images[currentImage]->textureId, flipHorizontal,
                                         flipVertical);
}
