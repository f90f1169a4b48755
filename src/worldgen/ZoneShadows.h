// The static shadows of one zone: for each of its six faces, the triangles
// of the face that the surrounding zones hide from one point light, and
// whether the face is turned away from the light altogether. Works on
// snapshots of the zones' boxes, so that many zones can be computed on
// worker threads while the world itself is only touched by the frame thread.
// Relies on CellShadow and CubeZone.
#pragma once

#include "BasicVector.h"

#include <vector>

class CubeZone;

namespace shadows {

// A zone as the shadow computation sees it: its box, and whether points
// inside it count as inside (its cube type exists and is collidable).
struct ShadowBox {
    Vector3f centre;
    Vector3f size;
    bool solid = false;

    // Takes the zone's box and type (frame thread only: it looks the type up).
    static ShadowBox of(const CubeZone& zone);
    // The zone's own point test: solid and p in the closed box.
    bool containsPoint(const Vector3f& p) const;
};

// The shadow data of one zone, indexed by shadow direction (-X, +X, -Y,
// +Y, -Z, +Z): triangles (three points each, relative to the centre, on the
// face's plane) and the fully shadowed flags.
struct ZoneShadows {
    std::vector<Vector3f> triangles[6];
    bool fullyShadowed[6] = {false, false, false, false, false, false};
};

// Computes the shadows of zone from the occluders (which may hold zone
// itself, by address; it is skipped as an occluder but not by the final
// filter) lit from light.
void computeZoneShadows(const ShadowBox& zone, const std::vector<const ShadowBox*>& occluders,
                        const Vector3f& light, ZoneShadows& out);

}  // namespace shadows
