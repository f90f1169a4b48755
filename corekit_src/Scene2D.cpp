/*
 * Sets up a 2D space with an orthographic projection whose y axis grows downward from the
 * top-left, and draws textured rectangles, quads, outlines and bitmap text into it in immediate
 * mode. apply loads the projection and recomputes scale as spaceSize divided by windowSize.
 * setWindowSize and beginOverlayPass both go through apply. toSpace uses that scale to turn window
 * pixels into space units whenever the space does not follow the window. The draw calls assume the
 * projection from apply is current, and they leave the matrix mode at GL_MODELVIEW.
 */
#include "Scene2D.h"

#include "FailCheck.h"
#include "Saturate.h"
#include "platform/Platform.h"

#include <GL/glew.h>
#include <GL/glu.h>

void Scene2D::apply() {
    // A zero width or height would make the scale below divide by zero.
    CK_CHECK(windowSize.x() != 0 && windowSize.y() != 0);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Bottom is spaceSize.y() and top is 0, which flips y. For example, a 640x480 space in a
    // 1280x960 window gives a scale of (0.5, 0.5).
    gluOrtho2D(0.0, spaceSize.x(), spaceSize.y(), 0.0);
    scale = Vector2f(static_cast<float>(spaceSize.x()) / static_cast<float>(windowSize.x()),
                     static_cast<float>(spaceSize.y()) / static_cast<float>(windowSize.y()));
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void Scene2D::beginOverlayPass() {
    apply();
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    // Because y is flipped, the corner order used by drawTexturedRect and drawRect winds clockwise
    // on screen. Those shapes are therefore back faces, and culling front faces keeps them.
    glCullFace(GL_FRONT);
}

void Scene2D::setWindowSize(const Int2& size) {
    windowSize = size;
    if (followWindowSize) spaceSize = windowSize;
    apply();
}

Int2 Scene2D::toSpace(const Int2& p) const {
    // Points are truncated toward zero. With a scale of 0.5, window (101, 51) becomes (50, 25).
    if (followWindowSize) return p;
    return Int2(static_cast<int>(static_cast<float>(p.x()) * scale.x()),
                static_cast<int>(static_cast<float>(p.y()) * scale.y()));
}

void Scene2D::drawTexturedRect(unsigned texture, int x, int y, int width, int height, float uA,
                               float vA, float uB, float vB) {
    // The far corner in 64 bits: a rectangle placed near the end of the
    // 32-bit range stays there instead of wrapping around.
    const int right = saturateToInt32(int64_t(x) + width);
    const int bottom = saturateToInt32(int64_t(y) + height);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glMatrixMode(GL_MODELVIEW);
    glBegin(GL_POLYGON);
    // (uB, vB) goes to the far corner (right, bottom) and (uA, vA) to (x, y).
    glTexCoord2f(uB, vB);
    glVertex2i(right, bottom);
    glTexCoord2f(uA, vB);
    glVertex2i(x, bottom);
    glTexCoord2f(uA, vA);
    glVertex2i(x, y);
    glTexCoord2f(uB, vA);
    glVertex2i(right, y);
    glEnd();
}

void Scene2D::drawTexturedQuad(const Int2& c0, const Int2& c1, const Int2& c2, const Int2& c3,
                               unsigned texture, bool flipH, bool flipV) {
    // A flip swaps the ends of one texture axis. Unflipped, c0 takes (1, 1) and c2 takes (0, 0);
    // with flipH, c0 takes (0, 1) instead.
    const float h = flipH ? 1.f : 0.f;
    const float v = flipV ? 1.f : 0.f;
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glMatrixMode(GL_MODELVIEW);
    glBegin(GL_POLYGON);
    glTexCoord2f(1.f - h, 1.f - v);
    glVertex2i(c0.x(), c0.y());
    glTexCoord2f(h, 1.f - v);
    glVertex2i(c1.x(), c1.y());
    glTexCoord2f(h, v);
    glVertex2i(c2.x(), c2.y());
    glTexCoord2f(1.f - h, v);
    glVertex2i(c3.x(), c3.y());
    glEnd();
}

void Scene2D::drawRect(const Int2& a, const Int2& b, bool filled) {
    glDisable(GL_TEXTURE_2D);
    glMatrixMode(GL_MODELVIEW);
    // a and b are opposite corners, and the same four vertices give either a filled quad or a
    // closed outline.
    glBegin(filled ? GL_QUADS : GL_LINE_LOOP);
    glVertex2i(b.x(), b.y());
    glVertex2i(a.x(), b.y());
    glVertex2i(a.x(), a.y());
    glVertex2i(b.x(), a.y());
    glEnd();
}

void Scene2D::drawBitmapText(const std::string& text, int x, int y) {
    glDisable(GL_TEXTURE_2D);
    glRasterPos2i(x, y);
    platform::drawBitmapText(text);
}
