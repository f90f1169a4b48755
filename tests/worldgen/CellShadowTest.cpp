// The cell-by-cell shadow of a face: the point-in-triangle rule on edges
// and vertices, and how a cell is emitted whole, cut at the shadow's edge
// or split.
#include "worldgen/CellShadow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using shadows::Triangle2D;

TEST(CellShadow, PointInTriangleOnEdgesAndVertices) {
    // Lower edges and left edges are outside, upper and right ones inside,
    // so two triangles sharing an edge never both hold a point on it.
    const Triangle2D lower{{Vector2f(0, 0), Vector2f(10, 0), Vector2f(0, 10)}};
    const Triangle2D upper{{Vector2f(0, 0), Vector2f(10, 10), Vector2f(0, 10)}};
    const struct {
        const char* name;
        const Triangle2D& triangle;
        Vector2f point;
        bool inside;
    } cases[] = {
        {"inside", lower, Vector2f(1, 1), true},
        {"right of it", lower, Vector2f(20, 1), false},
        {"below it", lower, Vector2f(1, -1), false},
        {"vertex (0, 0)", lower, Vector2f(0, 0), false},
        {"vertex (10, 0)", lower, Vector2f(10, 0), false},
        {"vertex (0, 10)", lower, Vector2f(0, 10), false},
        {"on the bottom edge", lower, Vector2f(5, 0), false},
        {"on the left edge", lower, Vector2f(0, 5), false},
        {"on the slanted right edge", lower, Vector2f(5, 5), true},
        {"just inside the left edge", lower, Vector2f(0.5f, 5), true},
        {"on the top edge", upper, Vector2f(5, 10), true},
        {"vertex (10, 10)", upper, Vector2f(10, 10), true},
        {"on the slanted lower edge", upper, Vector2f(5, 5), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shadows::pointInTriangle(c.point, c.triangle), c.inside) << c.name;
}

namespace {

// A big triangle covering the half plane u + v < limit around the cell.
Triangle2D belowDiagonal(float limit) {
    return Triangle2D{{Vector2f(-100, -100), Vector2f(limit + 100, -100),
                       Vector2f(-100, limit + 100)}};
}

// A big triangle pair covering u < limit.
std::vector<Triangle2D> leftOf(float limit) {
    return {Triangle2D{{Vector2f(-100, -100), Vector2f(limit, -100), Vector2f(limit, 100)}},
            Triangle2D{{Vector2f(-100, -100), Vector2f(limit, 100), Vector2f(-100, 100)}}};
}

float area(const std::vector<Vector3f>& list) {
    float sum = 0;
    for (size_t i = 0; i + 3 <= list.size(); i += 3) {
        const Vector3f &a = list[i], &b = list[i + 1], &c = list[i + 2];
        sum += std::fabs((b.x() - a.x()) * (c.z() - a.z()) - (c.x() - a.x()) * (b.z() - a.z())) / 2;
    }
    return sum;
}

}  // namespace

TEST(CellShadow, CellsAreEmittedWholeCutOrSplit) {
    const struct {
        const char* name;
        std::vector<Triangle2D> triangles;
        float minU, maxU, minV, maxV;
        size_t points;
        float area;
    } cases[] = {
        {"lit", leftOf(-20), 0, 10, 0, 10, 0, 0},
        {"fully shadowed: one quad", leftOf(20), 0, 10, 0, 10, 6, 99.96f},
        // Split once into 5 x 5 cells; the two on the left are cut at u = 3.
        {"shadow edge across", leftOf(3), 0, 10, 0, 10, 12, 29.98f},
        // A small cell with one corner in shadow: the corner's triangle, twice.
        {"one corner", {belowDiagonal(2)}, 0, 5, 0, 5, 6, 4.f},
    };
    for (const auto& c : cases) {
        std::vector<Vector3f> list;
        shadows::cellShadow(list, 2.5f, c.triangles, 3, c.minU, c.maxU, c.minV, c.maxV);
        EXPECT_EQ(list.size(), c.points) << c.name;
        EXPECT_NEAR(area(list), c.area, 0.1f) << c.name;
        for (const Vector3f& p : list) EXPECT_EQ(p.y(), 2.5f) << c.name << ": on the plane";
    }
}

TEST(CellShadow, QuadsAreWoundByFace) {
    // u and v map to (y, z), (x, z) and (x, y) for the faces of x, y and z.
    const struct {
        int face;
        Vector3f first[3];
    } cases[] = {
        {0, {Vector3f(-1, 0.001f, 0.001f), Vector3f(-1, 9.999f, 9.999f), Vector3f(-1, 9.999f, 0.001f)}},
        {1, {Vector3f(1, 9.999f, 0.001f), Vector3f(1, 9.999f, 9.999f), Vector3f(1, 0.001f, 0.001f)}},
        {2, {Vector3f(9.999f, -1, 0.001f), Vector3f(9.999f, -1, 9.999f), Vector3f(0.001f, -1, 0.001f)}},
        {3, {Vector3f(0.001f, 1, 0.001f), Vector3f(9.999f, 1, 9.999f), Vector3f(9.999f, 1, 0.001f)}},
        {4, {Vector3f(0.001f, 0.001f, -1), Vector3f(9.999f, 9.999f, -1), Vector3f(9.999f, 0.001f, -1)}},
        {5, {Vector3f(9.999f, 0.001f, 1), Vector3f(9.999f, 9.999f, 1), Vector3f(0.001f, 0.001f, 1)}},
    };
    for (const auto& c : cases) {
        std::vector<Vector3f> list;
        shadows::cellShadow(list, c.face % 2 == 0 ? -1.f : 1.f, leftOf(20), c.face, 0, 10, 0, 10);
        ASSERT_EQ(list.size(), size_t(6));
        for (int k = 0; k < 3; ++k)
            for (int a = 0; a < 3; ++a)
                EXPECT_FLOAT_EQ(list[size_t(k)][a], c.first[k][a]) << "face " << c.face;
    }
}

TEST(CellShadow, OneShadowedCornerGivesItsTriangleInBothWindings) {
    std::vector<Vector3f> list;
    shadows::cellShadow(list, 0.f, {belowDiagonal(2)}, 3, 0, 5, 0, 5);
    ASSERT_EQ(list.size(), size_t(6));
    // (C0, C2', C1') then (C1', C2', C0), the moved corners near the edge.
    const Vector2f expected[6] = {Vector2f(0, 0), Vector2f(0, 2), Vector2f(2, 0),
                                  Vector2f(2, 0), Vector2f(0, 2), Vector2f(0, 0)};
    for (int k = 0; k < 6; ++k) {
        EXPECT_NEAR(list[size_t(k)].x(), expected[k].x(), 0.1f) << k;
        EXPECT_NEAR(list[size_t(k)].z(), expected[k].y(), 0.1f) << k;
    }
}
