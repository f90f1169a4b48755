// Finding the cube a ray meets first: the ray walks the region grid region
// by region in the order it crosses them (a 3D DDA), and in each region it
// is tested against the boxes of that region's zones only, so a pick costs
// the regions on the ray, not the world. Also the rays of the 3D view: from
// the eye through a point of the window, from the view matrix and the
// perspective of the scene.
// Relies on WorldIndexator, WorldRegion and CubeZone.
#pragma once

#include "BasicVector.h"

class WorldIndexator;

// A picked cube, the face the ray entered it through (an outward normal of
// -1, 0 or 1 on each axis) and the distance along the ray.
struct CubePick {
    Int3 cube;
    Int3 normal;
    float distance = 0.f;
};

class CubePicker {
public:
    CubePicker(const WorldIndexator& grid, float sizeOneCube) : grid(grid), cube(sizeOneCube) {}

    // The first cube of any existing type that the ray from origin along
    // direction enters within maxDistance. The cube holding the origin is
    // not met; the ray enters the cubes after it.
    bool pick(const Vector3f& origin, const Vector3f& direction, float maxDistance,
              CubePick& out) const;

    // The eye position of a view matrix (column-major, world to eye).
    static Vector3f eyeOf(const float viewMatrix[16]);
    // The world direction (unit length) from the eye through the point
    // (x, y) of a view width x height (origin top left), for a perspective
    // of fieldOfView degrees vertically and the aspect ratio.
    static Vector3f directionThrough(const float viewMatrix[16], float fieldOfView, float aspect,
                                     float x, float y, float width, float height);

private:
    const WorldIndexator& grid;
    float cube;
};
