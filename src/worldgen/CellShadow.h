// The shadow of one face, cell by cell: which parts of a rectangular cell of
// a face lie inside the union of the shadow triangles cast onto the face's
// plane, refined by splitting the cell where a shadow edge crosses it and
// emitted as flat triangles on the face. Pure computation (no world access),
// safe to run on several threads at once on different outputs.
#pragma once

#include "BasicVector.h"

#include <vector>

namespace shadows {

// A triangle in the plane of a face, in the face's (u, v) coordinates.
struct Triangle2D {
    Vector2f p[3];
};

// Even-odd crossing test of the point against the triangle's three edges.
// An edge counts when v lies in (min v, max v] of the edge, u is not right
// of the edge's rightmost end and the edge is not horizontal; a vertical
// edge then always counts, another one when u is not right of the edge's
// crossing of the line at v.
bool pointInTriangle(const Vector2f& point, const Triangle2D& triangle);

// True when the point lies inside at least one triangle.
bool pointInShadow(const Vector2f& point, const std::vector<Triangle2D>& triangles);

// Appends to list the shadowed part of the cell [minHoriz, maxHoriz] x
// [minVert, maxVert] of face (shadow direction order) whose plane lies at
// offset along the face's normal, as triangles of three 3D points on the
// plane, relative to the zone's centre. triangles holds at least every
// shadow triangle that can contain a point of the cell.
void cellShadow(std::vector<Vector3f>& list, float offset, const std::vector<Triangle2D>& triangles,
                int face, float minHoriz, float maxHoriz, float minVert, float maxVert);

}  // namespace shadows
