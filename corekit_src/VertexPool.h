// Shared vertex buffers for many small meshes. Geometry lives in pages, one
// pair of buffers (positions, texture coordinates) per page, each page
// holding one kind of geometry: one texture, quads or triangles, drawn with
// the rest or last. A mesh takes a range of a page; a frame names the ranges
// it wants drawn and then draws each page with one glMultiDrawArrays call,
// so its draw calls follow the pages, not the meshes and their textures.
// Pages are drawn opaque first and last ones after, each group in texture
// order. Freed ranges are used again (first fit, joined with free ranges
// beside them). Relies on OpenGL 1.4 and ARB vertex buffer objects (through
// GLEW).
#pragma once

#include "BasicVector.h"

#include <cstdint>
#include <map>
#include <vector>

class VertexPool {
public:
    struct Range {
        int32_t page = -1;
        int32_t first = 0;
        int32_t count = 0;
    };

    // Pages hold this many vertices (a larger piece gets a page of its size).
    explicit VertexPool(int32_t pageVertices = 1 << 16);
    ~VertexPool();
    VertexPool(const VertexPool&) = delete;
    VertexPool& operator=(const VertexPool&) = delete;

    // Whether the current GL context can hold pools.
    static bool supported();

    // Copies count vertices into a page of their kind.
    Range add(unsigned int texture, bool quads, bool drawLast, const Vector3f* positions,
              const Vector2f* texCoords, int32_t count);
    void release(const Range& range);
    // The range is drawn by the next drawWanted.
    void want(const Range& range);
    // Draws the wanted ranges and forgets them; returns the draw calls made.
    int drawWanted();

    int32_t pageCount() const { return static_cast<int32_t>(pages.size()); }
    // Vertices held in ranges.
    int64_t usedVertices() const { return used; }

private:
    struct Page {
        unsigned int texture = 0;
        bool quads = false, last = false;
        int32_t capacity = 0;
        unsigned int positions = 0, texCoords = 0;
        // Free ranges: first vertex -> count.
        std::map<int32_t, int32_t> freeRanges;
        std::vector<int32_t> firsts, counts;
    };
    int32_t newPage(unsigned int texture, bool quads, bool last, int32_t capacity);
    // Takes count vertices from the page's free ranges; -1 when none fits.
    static int32_t take(Page& page, int32_t count);

    int32_t pageVertices;
    std::vector<Page> pages;
    // Page indices in drawing order.
    std::vector<int32_t> drawOrder;
    int64_t used = 0;
};
