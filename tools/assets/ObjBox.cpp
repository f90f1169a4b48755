// The box writer the car and the demo's models are built from.
#include <cstdio>

#include "Assets.h"

namespace assets {

// base counts vertices already written, so the 1-based face indices reach this box's corners; it
// advances by 8.
void writeObjBox(FILE* f, int& base, float x0, float y0, float z0, float x1, float y1, float z1) {
    const float c[8][3] = {{x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1},
                           {x0, y1, z0}, {x1, y1, z0}, {x1, y1, z1}, {x0, y1, z1}};
    for (const auto& v : c) std::fprintf(f, "v %.3f %.3f %.3f\n", v[0], v[1], v[2]);
    // Every corner uses texture coordinate 1, which must exist in the file.
    const int q[6][4] = {{1, 2, 3, 4}, {8, 7, 6, 5}, {4, 3, 7, 8},
                         {2, 1, 5, 6}, {1, 4, 8, 5}, {3, 2, 6, 7}};
    for (const auto& face : q)
        std::fprintf(f, "f %d/1 %d/1 %d/1 %d/1\n", base + face[0], base + face[1],
                     base + face[2], base + face[3]);
    base += 8;
}

}  // namespace assets
