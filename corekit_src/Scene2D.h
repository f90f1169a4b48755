// The 2D drawing space for menus, sprites and text: an orthographic
// projection with the origin at the top-left and y growing downward, and the
// immediate-mode primitives that draw into it. One record per process, owned
// by GLManager. Relies on OpenGL/GLU and the platform window's bitmap font.
#pragma once

#include "BasicVector.h"

#include <string>

class Scene2D {
public:
    Scene2D() = default;

    // Sets the orthographic projection for spaceSize and recomputes scale.
    void apply();
    // Starts a pass of 2D drawing over the 3D picture: applies the
    // projection, turns lighting and depth testing off, fills both faces
    // and culls front faces.
    void beginOverlayPass();
    // Records a new window size (the space follows it when asked to) and
    // applies the projection.
    void setWindowSize(const Int2& size);
    // Window pixels to 2D-space units.
    Int2 toSpace(const Int2& windowPoint) const;

    void drawTexturedRect(unsigned texture, int x, int y, int width, int height, float uA,
                          float vA, float uB, float vB);
    void drawTexturedQuad(const Int2& c0, const Int2& c1, const Int2& c2, const Int2& c3,
                          unsigned texture, bool flipH, bool flipV);
    void drawRect(const Int2& a, const Int2& b, bool filled);
    void drawBitmapText(const std::string& text, int x, int y);

    Int2 windowSize{640, 480};
    Int2 spaceSize{640, 480};
    Vector2f scale{1.f, 1.f};
    bool followWindowSize = true;
};
