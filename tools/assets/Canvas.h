// An RGBA picture in floating point with the few drawing operations the asset
// generator needs: source-over blending of anti-aliased shapes given as
// signed distances, gradients, blur, and writing 8-bit PNG files (libpng).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace assets {

struct RGBA {
    float r = 0, g = 0, b = 0, a = 0;
    RGBA() = default;
    RGBA(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
};

// Colour from 0..255 components.
RGBA rgb255(int r, int g, int b, int a = 255);
RGBA mix(const RGBA& a, const RGBA& b, float t);
RGBA scaled(const RGBA& c, float k);  // colour times k, alpha kept

class Canvas {
public:
    Canvas(int width, int height, RGBA fill = RGBA(0, 0, 0, 0));

    int width() const { return w; }
    int height() const { return h; }
    RGBA& at(int x, int y) { return px[static_cast<size_t>(y) * w + x]; }
    const RGBA& at(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }

    // Source-over blend of colour c with extra coverage (0..1) at one pixel.
    void blend(int x, int y, const RGBA& c, float coverage = 1.0f);

    // Fills where the signed distance (negative inside, in pixels) says so,
    // with one pixel of anti-aliasing; colour may depend on the position.
    using DistanceFn = std::function<float(float x, float y)>;
    using ColourFn = std::function<RGBA(float x, float y)>;
    void fillShape(int x0, int y0, int x1, int y1, const DistanceFn& dist, const ColourFn& colour);
    void fillRoundRect(float x0, float y0, float x1, float y1, float radius, const ColourFn& colour);
    void fillRoundRect(float x0, float y0, float x1, float y1, float radius, const RGBA& colour);
    // Outline of width `thickness` inside the rounded rectangle's edge.
    void strokeRoundRect(float x0, float y0, float x1, float y1, float radius, float thickness,
                         const RGBA& colour);
    // A closed polygon (even-odd inside test) with anti-aliased edges, grown
    // outward by `grow` pixels (negative shrinks it).
    void fillPolygon(const std::vector<float>& xy, const RGBA& colour, float grow = 0.0f);

    // Blends another canvas on top at an offset.
    void draw(const Canvas& src, int dx, int dy, float opacity = 1.0f);
    // Box blur of all four channels (premultiplied), `passes` times.
    void blur(int radius, int passes);

    // Writes 8-bit RGBA, or RGB when withAlpha is false. Ends the program
    // with a message when the file cannot be written.
    void savePng(const std::string& path, bool withAlpha) const;

private:
    int w, h;
    std::vector<RGBA> px;
};

// Writes raw 8-bit pixels (3 or 4 channels, rows top first) as a PNG.
void writePng(const std::string& path, int width, int height, int channels,
              const std::vector<unsigned char>& pixels);

// Signed distance to a rounded rectangle (negative inside).
float roundRectDistance(float x, float y, float x0, float y0, float x1, float y1, float radius);
float clamp01(float v);
float smoothstep(float e0, float e1, float v);

// Creates every folder of a file path (like mkdir -p on its directory).
void makeParentDirs(const std::string& path);

}  // namespace assets
