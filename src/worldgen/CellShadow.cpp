#include "worldgen/CellShadow.h"

#include "FailCheck.h"

#include <algorithm>
#include <cmath>

namespace shadows {

namespace {

// Corners of a cell, inset by this much so that a corner on a shadow edge
// shared by two cells is decided once.
constexpr float CORNER_INSET = 0.001f;
// Cells narrower than this are emitted once their corners are known...
constexpr float SMALL_CELL = 10.f;
// ...and cells narrower than this are emitted whatever their corners.
constexpr float TINY_CELL = 1.f;
// The shadow boundary on a cell edge is found to within this distance.
constexpr float BOUNDARY_PRECISION = 0.1f;

// The point on the segment from a (in shadow) to b (lit) where the shadow
// ends, by bisection.
Vector2f boundaryPoint(Vector2f a, Vector2f b, const std::vector<Triangle2D>& triangles) {
    for (;;) {
        Vector2f m((a.x() + b.x()) * 0.5f, (a.y() + b.y()) * 0.5f);
        if (std::fabs(b.x() - a.x()) < BOUNDARY_PRECISION &&
            std::fabs(b.y() - a.y()) < BOUNDARY_PRECISION)
            return m;
        if (pointInShadow(m, triangles)) a = m;
        else b = m;
    }
}

// A point of the face plane: the (u, v) corner with the plane offset along
// the face's normal.
Vector3f onPlane(int face, float offset, const Vector2f& c) {
    switch (face / 2) {
    case 0: return Vector3f(offset, c.x(), c.y());
    case 1: return Vector3f(c.x(), offset, c.y());
    default: return Vector3f(c.x(), c.y(), offset);
    }
}

void addTriangle(std::vector<Vector3f>& list, int face, float offset, const Vector2f& a,
                 const Vector2f& b, const Vector2f& c) {
    list.push_back(onPlane(face, offset, a));
    list.push_back(onPlane(face, offset, b));
    list.push_back(onPlane(face, offset, c));
}

// Emits a cell whose shadowed corners are known. C0 (low u, low v), C1
// (high u, low v), C2 (low u, high v), C3 (high u, high v).
void emitCell(std::vector<Vector3f>& list, float offset, const std::vector<Triangle2D>& triangles,
              int face, Vector2f C[4], const bool inside[4], int nbPointsInside, bool small) {
    if (small && nbPointsInside == 1) {
        // The shadowed corner and the shadow's ends on its two edges, in
        // both windings so that it shows from either side.
        int s = 0;
        while (!inside[s]) ++s;
        // Neighbours of each corner along u and along v.
        static const int alongU[4] = {1, 0, 3, 2};
        static const int alongV[4] = {2, 3, 0, 1};
        int nu = alongU[s], nv = alongV[s];
        C[nu] = boundaryPoint(C[s], C[nu], triangles);
        C[nv] = boundaryPoint(C[s], C[nv], triangles);
        switch (s) {
        case 0:
            addTriangle(list, face, offset, C[0], C[2], C[1]);
            addTriangle(list, face, offset, C[1], C[2], C[0]);
            break;
        case 1:
            addTriangle(list, face, offset, C[0], C[3], C[1]);
            addTriangle(list, face, offset, C[1], C[3], C[0]);
            break;
        case 2:
            addTriangle(list, face, offset, C[0], C[2], C[3]);
            addTriangle(list, face, offset, C[3], C[2], C[0]);
            break;
        default:
            addTriangle(list, face, offset, C[1], C[2], C[3]);
            addTriangle(list, face, offset, C[3], C[2], C[1]);
            break;
        }
        return;
    }
    if (small && nbPointsInside == 2) {
        // A whole edge in shadow: the two lit corners move onto the shadow's
        // end, each along the edge from its shadowed neighbour.
        if (inside[0] && inside[1]) {
            C[2] = boundaryPoint(C[0], C[2], triangles);
            C[3] = boundaryPoint(C[1], C[3], triangles);
        } else if (inside[2] && inside[3]) {
            C[0] = boundaryPoint(C[2], C[0], triangles);
            C[1] = boundaryPoint(C[3], C[1], triangles);
        } else if (inside[0] && inside[2]) {
            C[1] = boundaryPoint(C[0], C[1], triangles);
            C[3] = boundaryPoint(C[2], C[3], triangles);
        } else if (inside[1] && inside[3]) {
            C[0] = boundaryPoint(C[1], C[0], triangles);
            C[2] = boundaryPoint(C[3], C[2], triangles);
        }
    }
    // The quad as two triangles, wound to face outward.
    if (face == 0 || face == 3 || face == 4) {
        addTriangle(list, face, offset, C[0], C[3], C[1]);
        addTriangle(list, face, offset, C[0], C[2], C[3]);
    } else {
        addTriangle(list, face, offset, C[1], C[3], C[0]);
        addTriangle(list, face, offset, C[3], C[2], C[0]);
    }
}

}  // namespace

bool pointInTriangle(const Vector2f& point, const Triangle2D& triangle) {
    const float u = point.x(), v = point.y();
    int crossings = 0;
    for (int e = 0; e < 3; ++e) {
        const Vector2f& a = triangle.p[e];
        const Vector2f& b = triangle.p[e == 2 ? 0 : e + 1];
        const float ua = a.x(), va = a.y(), ub = b.x(), vb = b.y();
        if (v > std::min(va, vb) && v <= std::max(va, vb) && u <= std::max(ua, ub) && va != vb) {
            if (ua == ub || u <= ua + (v - va) * (ub - ua) / (vb - va)) ++crossings;
        }
    }
    return (crossings & 1) != 0;
}

bool pointInShadow(const Vector2f& point, const std::vector<Triangle2D>& triangles) {
    for (const Triangle2D& t : triangles)
        if (pointInTriangle(point, t)) return true;
    return false;
}

void cellShadow(std::vector<Vector3f>& list, float offset, const std::vector<Triangle2D>& triangles,
                int face, float minHoriz, float maxHoriz, float minVert, float maxVert) {
    CK_CHECK(minHoriz < maxHoriz && minVert < maxVert);
    Vector2f C[4] = {Vector2f(minHoriz + CORNER_INSET, minVert + CORNER_INSET),
                     Vector2f(maxHoriz - CORNER_INSET, minVert + CORNER_INSET),
                     Vector2f(minHoriz + CORNER_INSET, maxVert - CORNER_INSET),
                     Vector2f(maxHoriz - CORNER_INSET, maxVert - CORNER_INSET)};
    const float width = maxHoriz - minHoriz, height = maxVert - minVert;
    const bool small = width < SMALL_CELL || height < SMALL_CELL;
    const bool tiny = width < TINY_CELL || height < TINY_CELL;

    bool inside[4] = {false, false, false, false};
    int nbPointsInside = 0;
    for (const Triangle2D& t : triangles) {
        for (int k = 0; k < 4; ++k)
            if (!inside[k] && pointInTriangle(C[k], t)) {
                inside[k] = true;
                ++nbPointsInside;
            }
        if (nbPointsInside == 4) break;
    }

    if (nbPointsInside == 0) return;
    if (nbPointsInside == 4 || (small && (nbPointsInside != 3 || tiny))) {
        emitCell(list, offset, triangles, face, C, inside, nbPointsInside, small);
        return;
    }
    const float midHoriz = (minHoriz + maxHoriz) * 0.5f, midVert = (minVert + maxVert) * 0.5f;
    cellShadow(list, offset, triangles, face, minHoriz, midHoriz, minVert, midVert);
    cellShadow(list, offset, triangles, face, midHoriz, maxHoriz, minVert, midVert);
    cellShadow(list, offset, triangles, face, minHoriz, midHoriz, midVert, maxVert);
    cellShadow(list, offset, triangles, face, midHoriz, maxHoriz, midVert, maxVert);
}

}  // namespace shadows
