#include "worldgen/StripDecomposition.h"

#include "FailCheck.h"

#include <cstddef>

namespace landscape {

namespace {

// Cube coordinates of the cells of a square: cell c of n spans
// [edge(c), edge(c + 1)) around the square's centre.
struct CellEdges {
    int32_t centre;
    int32_t range;
    int32_t half;
    int32_t count;
    int32_t edge(int32_t c) const { return centre + (c * range) / count - half; }
};

// Runs of equal height along one direction. The outer loop walks lines of
// cells (columns for vertical strips, rows for horizontal ones), the inner
// loop the cells of a line; a run grows its far edge along the inner axis.
void buildRuns(const SquareGeneration& square, bool vertical, std::vector<Int3>& posBeg,
               std::vector<Int3>& posEnd) {
    const int32_t width = square.sizeHeightmap.width();
    const int32_t height = square.sizeHeightmap.height();
    const int32_t half = square.rangeGeneration / 2;
    const CellEdges xs{square.position.x(), square.rangeGeneration, half, width};
    const CellEdges zs{square.position.z(), square.rangeGeneration, half, height};
    const int32_t y = square.position.y();
    auto heightAt = [&](int32_t c, int32_t r) {
        return int32_t(square.heights[size_t(r) * size_t(width) + size_t(c)]);
    };

    const int32_t lines = vertical ? width : height;
    const int32_t cells = vertical ? height : width;
    for (int32_t line = 0; line < lines; ++line) {
        Int3 runBeg, runEnd;
        int32_t runHeight = -1;
        for (int32_t cell = 0; cell < cells; ++cell) {
            int32_t c = vertical ? line : cell;
            int32_t r = vertical ? cell : line;
            int32_t h = heightAt(c, r);
            Int3 beg(xs.edge(c), y, zs.edge(r));
            Int3 end(xs.edge(c + 1), y + h, zs.edge(r + 1));
            if (runHeight == h) {
                if (vertical) runEnd.setZ(end.z());
                else runEnd.setX(end.x());
                continue;
            }
            if (runHeight >= 0) {
                posBeg.push_back(runBeg);
                posEnd.push_back(runEnd);
            }
            runBeg = beg;
            runEnd = end;
            runHeight = h;
        }
        if (runHeight >= 0) {
            if (vertical) {
                int32_t shouldBeX = xs.edge(line + 1);
                CK_CHECK(shouldBeX == runEnd.x());
            }
            posBeg.push_back(runBeg);
            posEnd.push_back(runEnd);
        }
    }
}

}  // namespace

std::vector<GroundBox> heightmapStrips(const SquareGeneration& square) {
    std::vector<Int3> posBegCubesVert, posEndCubesVert, posBegCubesHoriz, posEndCubesHoriz;
    buildRuns(square, true, posBegCubesVert, posEndCubesVert);
    buildRuns(square, false, posBegCubesHoriz, posEndCubesHoriz);
    CK_CHECK(posBegCubesVert.size() == posEndCubesVert.size());
    CK_CHECK(posBegCubesHoriz.size() == posEndCubesHoriz.size());

    const bool useVertical = posBegCubesVert.size() < posBegCubesHoriz.size();
    const std::vector<Int3>& beg = useVertical ? posBegCubesVert : posBegCubesHoriz;
    const std::vector<Int3>& end = useVertical ? posEndCubesVert : posEndCubesHoriz;
    std::vector<GroundBox> strips(beg.size());
    for (size_t i = 0; i < beg.size(); ++i) strips[i] = GroundBox{beg[i], end[i]};
    return strips;
}

}  // namespace landscape
