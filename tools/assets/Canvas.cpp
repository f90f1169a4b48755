/*
 * Implements the float RGBA canvas that the asset tools draw on, with straight (not premultiplied)
 * colours in a row-major vector that blend composites onto. Every shape is drawn by passing
 * fillShape a pixel box and a signed distance function, negative inside, which it turns into a
 * one-pixel anti-aliased coverage before blending. fillRoundRect, strokeRoundRect and fillPolygon
 * only build that function and its padded box. blur works on premultiplied values and converts
 * back afterwards. savePng rounds channels to bytes, and writePng creates the parent folders and
 * ends the process on any write failure.
 */
#include "Canvas.h"

#include <png.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace assets {

// Each 0..255 channel is divided by 255, so rgb255(255, 128, 0) gives (1, 0.502, 0).
RGBA rgb255(int r, int g, int b, int a) {
    return RGBA(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
}

RGBA mix(const RGBA& a, const RGBA& b, float t) {
    return RGBA(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                a.a + (b.a - a.a) * t);
}

// Alpha is left as it is, and the colour may go above 1 until toByte clamps it on saving.
RGBA scaled(const RGBA& c, float k) { return RGBA(c.r * k, c.g * k, c.b * k, c.a); }

float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// Hermite easing of the clamped ratio; e0 > e1 gives a falling edge: smoothstep(34, 28, 31) has t
// = (31 - 34) / (28 - 34) = 0.5 and returns 0.5.
float smoothstep(float e0, float e1, float v) {
    float t = clamp01((v - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// The size_t cast comes before the multiply, so the pixel count is computed in size_t rather than
// int.
Canvas::Canvas(int width, int height, RGBA fill) : w(width), h(height), px(size_t(width) * height, fill) {}

// Source-over compositing in straight alpha: the output alpha is sa + da(1 - sa), and the colour
// is weighted by both alphas and then divided by it. Half-covered white over opaque black gives oa
// = 1 and r = 0.5. Pixels off the canvas are ignored.
void Canvas::blend(int x, int y, const RGBA& c, float coverage) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    float sa = clamp01(c.a * coverage);
    if (sa <= 0) return;
    RGBA& d = at(x, y);
    float oa = sa + d.a * (1 - sa);
    if (oa <= 0) {
        d = RGBA();
        return;
    }
    d.r = (c.r * sa + d.r * d.a * (1 - sa)) / oa;
    d.g = (c.g * sa + d.g * d.a * (1 - sa)) / oa;
    d.b = (c.b * sa + d.b * d.a * (1 - sa)) / oa;
    d.a = oa;
}

// The box is clipped to the canvas, and each pixel centre is sampled. Coverage is 0.5 - distance,
// clamped, so a centre on the outline gets half, one 0.5 inside gets full and one 0.5 outside gets
// none. A constant -1, as the loading screen's band uses, fills the whole box.
void Canvas::fillShape(int x0, int y0, int x1, int y1, const DistanceFn& dist, const ColourFn& colour) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, w - 1);
    y1 = std::min(y1, h - 1);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            float cx = x + 0.5f, cy = y + 0.5f;
            float cover = clamp01(0.5f - dist(cx, cy));
            if (cover > 0) blend(x, y, colour(cx, cy), cover);
        }
    }
}

// The half extents are shrunk by the radius, the box distance is taken, and the radius is
// subtracted. For a 0..20 square with radius 3, (10, 10) gives -7 - 3 = -10, and (25, 10) gives qx
// = 8, so 8 - 3 = 5 outside.
float roundRectDistance(float x, float y, float x0, float y0, float x1, float y1, float radius) {
    float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
    float hx = (x1 - x0) * 0.5f - radius, hy = (y1 - y0) * 0.5f - radius;
    float qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

void Canvas::fillRoundRect(float x0, float y0, float x1, float y1, float radius, const ColourFn& colour) {
    // The box is widened by a pixel on each side so the anti-aliased rim is not clipped.
    fillShape(int(std::floor(x0)) - 1, int(std::floor(y0)) - 1, int(std::ceil(x1)) + 1,
              int(std::ceil(y1)) + 1,
              [=](float x, float y) { return roundRectDistance(x, y, x0, y0, x1, y1, radius); }, colour);
}

void Canvas::fillRoundRect(float x0, float y0, float x1, float y1, float radius, const RGBA& colour) {
    fillRoundRect(x0, y0, x1, y1, radius, [&](float, float) { return colour; });
}

void Canvas::strokeRoundRect(float x0, float y0, float x1, float y1, float radius, float thickness,
                             const RGBA& colour) {
    fillShape(int(std::floor(x0)) - 1, int(std::floor(y0)) - 1, int(std::ceil(x1)) + 1,
              int(std::ceil(y1)) + 1,
              [=](float x, float y) {
                  float d = roundRectDistance(x, y, x0, y0, x1, y1, radius);
                  // The result is negative only for -thickness <= d <= 0, so the stroke lies
                  // wholly inside the outline. With thickness 2, d = -1 is the middle of the band
                  // and d = 0 is its outer edge at half coverage.
                  return std::fabs(d + thickness * 0.5f) - thickness * 0.5f;
              },
              [&](float, float) { return colour; });
}

// xy holds x, y pairs. The distance is to the nearest edge, its sign comes from an even-odd
// crossing count, and grow pushes the outline outward by that many pixels.
void Canvas::fillPolygon(const std::vector<float>& xy, const RGBA& colour, float grow) {
    size_t n = xy.size() / 2;
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (size_t i = 0; i < n; ++i) {
        minX = std::min(minX, xy[2 * i]);
        maxX = std::max(maxX, xy[2 * i]);
        minY = std::min(minY, xy[2 * i + 1]);
        maxY = std::max(maxY, xy[2 * i + 1]);
    }
    auto dist = [&](float x, float y) {
        float best = 1e9f;
        bool inside = false;
        // j trails i, so the closing edge from the last point to the first is included.
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            float ax = xy[2 * j], ay = xy[2 * j + 1], bx = xy[2 * i], by = xy[2 * i + 1];
            float ex = bx - ax, ey = by - ay;
            float len2 = ex * ex + ey * ey;
            float t = len2 > 0 ? clamp01(((x - ax) * ex + (y - ay) * ey) / len2) : 0;
            float dx = x - (ax + t * ex), dy = y - (ay + t * ey);
            best = std::min(best, dx * dx + dy * dy);
            // Counts crossings of a ray toward +x. The straddle test guarantees ay != by, so the
            // division by ey never sees zero.
            if ((ay > y) != (by > y) && x < ax + (y - ay) * ex / ey) inside = !inside;
        }
        float d = std::sqrt(best);
        return (inside ? -d : d) - grow;
    };
    fillShape(int(minX - grow) - 2, int(minY - grow) - 2, int(maxX + grow) + 2, int(maxY + grow) + 2, dist,
              [&](float, float) { return colour; });
}

// opacity is passed as coverage, and parts of src that fall off this canvas are dropped by blend.
void Canvas::draw(const Canvas& src, int dx, int dy, float opacity) {
    for (int y = 0; y < src.h; ++y)
        for (int x = 0; x < src.w; ++x) blend(x + dx, y + dy, src.at(x, y), opacity);
}

// Separable box blur of width 2 * radius + 1. Each pass runs the columns, then the rows, and
// several passes smooth the result further.
void Canvas::blur(int radius, int passes) {
    // Premultiply so transparent pixels do not darken their neighbours.
    for (RGBA& p : px) {
        p.r *= p.a;
        p.g *= p.a;
        p.b *= p.a;
    }
    std::vector<RGBA> tmp(px.size());
    int span = 2 * radius + 1;
    for (int pass = 0; pass < passes; ++pass) {
        for (int horizontal = 0; horizontal < 2; ++horizontal) {
            int lines = horizontal ? h : w, len = horizontal ? w : h;
            for (int l = 0; l < lines; ++l) {
                for (int i = 0; i < len; ++i) {
                    RGBA s(0, 0, 0, 0);
                    for (int k = -radius; k <= radius; ++k) {
                        // Reads past the ends repeat the border pixel. With radius 1, pixel 0
                        // averages px[0], px[0] and px[1].
                        int j = std::clamp(i + k, 0, len - 1);
                        const RGBA& p = horizontal ? px[size_t(l) * w + j] : px[size_t(j) * w + l];
                        s.r += p.r;
                        s.g += p.g;
                        s.b += p.b;
                        s.a += p.a;
                    }
                    RGBA& o = horizontal ? tmp[size_t(l) * w + i] : tmp[size_t(i) * w + l];
                    o = RGBA(s.r / span, s.g / span, s.b / span, s.a / span);
                }
            }
            // After the swap, tmp is the next source; its old contents are fully overwritten in
            // the next direction.
            px.swap(tmp);
        }
    }
    // Fully transparent pixels keep their premultiplied zeros, which avoids a division by zero.
    for (RGBA& p : px) {
        if (p.a > 0) {
            p.r /= p.a;
            p.g /= p.a;
            p.b /= p.a;
        }
    }
}

void makeParentDirs(const std::string& path) {
    // Creates each prefix that ends before a '/'. Starting at 1 skips the empty name before a
    // leading '/', and errors such as an existing folder are ignored.
    for (size_t i = 1; i < path.size(); ++i)
        if (path[i] == '/') mkdir(path.substr(0, i).c_str(), 0755);
}

static unsigned char toByte(float v) {
    // Rounds to the nearest byte, so 0.5 gives 127.5 and then 128.
    return static_cast<unsigned char>(std::lround(clamp01(v) * 255.0f));
}

// pixels must hold height rows of width * channels bytes with no padding.
void writePng(const std::string& path, int width, int height, int channels,
              const std::vector<unsigned char>& pixels) {
    makeParentDirs(path);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "assets: cannot write %s\n", path.c_str());
        std::exit(1);
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // setjmp returns non-zero when libpng jumps back after an error, so creation failures and
    // write errors reach the same exit.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        std::fprintf(stderr, "assets: libpng failed on %s\n", path.c_str());
        std::exit(1);
    }
    png_init_io(png, f);
    png_set_compression_level(png, 9);
    // Eight bits per channel. Any channel count other than 4 is written as RGB.
    png_set_IHDR(png, info, width, height, 8, channels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, const_cast<unsigned char*>(&pixels[size_t(y) * width * channels]));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

void Canvas::savePng(const std::string& path, bool withAlpha) const {
    // Without alpha only r, g and b are written, and transparency is dropped.
    int channels = withAlpha ? 4 : 3;
    std::vector<unsigned char> bytes(size_t(w) * h * channels);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const RGBA& p = at(x, y);
            unsigned char* o = &bytes[(size_t(y) * w + x) * channels];
            o[0] = toByte(p.r);
            o[1] = toByte(p.g);
            o[2] = toByte(p.b);
            if (withAlpha) o[3] = toByte(p.a);
        }
    }
    writePng(path, w, h, channels, bytes);
}

}  // namespace assets
