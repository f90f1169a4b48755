// An axis-aligned box of whole cubes of one cube type, drawn as one box of
// six quads whatever the number of cubes in it. Holds the static shadow data
// computed by the editor (triangles drawn over the faces, or whole faces
// switched to the shadowed texture). Adds its visible faces to a region mesh
// (faces covered by one collidable neighbour of the same region are left
// out) and answers the point and segment tests of collision.
// Relies on the cube type list (cubeTypeManager), VBOSet and gameRand().
#pragma once

#include "BasicVector.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class VBOSet;
class WorldFileReader;
class WorldFileWriter;

// Edge length of one cube in world units (worldSettings().sizeOneCube, read
// from the configuration on first use).
float getSizeOneCube();

// Static shadow data are indexed by outward direction in this order.
enum ShadowFace {
    SHADOW_NEG_X = 0,
    SHADOW_POS_X,
    SHADOW_NEG_Y,
    SHADOW_POS_Y,
    SHADOW_NEG_Z,
    SHADOW_POS_Z
};
// Shadow index of each drawn face (Top, Bottom, Front, Back, Left, Right).
constexpr int shadowIndexOfFace[6] = {SHADOW_POS_Y, SHADOW_NEG_Y, SHADOW_POS_Z,
                                      SHADOW_NEG_Z, SHADOW_NEG_X, SHADOW_POS_X};

// How a cube type lays its texture over a zone (the three texture flags of
// the type).
struct CubeTextureLayout {
    bool repeatTexture = true;
    bool keepTextureScale = true;
    bool fixedTextureOffset = true;
};

// The six faces of a zone, corner by corner in drawing order, in world
// units, with texture coordinates after the random shift and the flip.
struct CubeZoneFaces {
    Vector3f corners[6][4];
    Vector2f texCoords[6][4];
};

// The shadow triangle lists of one zone, by shadow direction.
struct ZoneShadowLists {
    std::vector<Vector3f> triangles[6];
};

class CubeZone {
public:
    CubeZone() = default;
    CubeZone(const Vector3f& parSize, const Vector3f& parPosition, int32_t parId);
    // Copies own their shadow triangles (a deep copy); moves take them.
    CubeZone(const CubeZone& other);
    CubeZone& operator=(const CubeZone& other);
    CubeZone(CubeZone&&) noexcept = default;
    CubeZone& operator=(CubeZone&&) noexcept = default;

    // Adds the visible faces and the shadow triangles to mesh; neighbours
    // are the zones of the same region (this zone among them).
    void appendToMesh(VBOSet& mesh, const std::vector<CubeZone>& neighbours) const;
    // Geometry and texture coordinates of the six faces for the zone's type
    // (draws the random shift when the type asks for it).
    void computeFaces(CubeZoneFaces& faces) const;
    // The same from explicit texture settings; shiftDraws holds the six
    // random draws (0..32767, v then u for each pair of faces) when
    // fixedTextureOffset is false, and is not read otherwise.
    void computeFaces(CubeZoneFaces& faces, float sizeOneCube, const CubeTextureLayout& layout,
                      const int shiftDraws[6]) const;
    // True when face f is covered entirely by one neighbour.
    bool isFaceHidden(int face, const CubeZoneFaces& faces,
                      const std::vector<CubeZone>& neighbours) const;

    // p inside the closed box and the type collidable.
    bool containsPoint(const Vector3f& p) const;
    // Walks from `from` toward `to` in unit steps and writes the first point
    // inside the zone to hit. Only segments toward +X are walked, and the
    // walk stops once it has passed both `to` and the far side of the box.
    bool firstHitOnSegment(const Vector3f& from, const Vector3f& to, Vector3f& hit) const;

    void write(WorldFileWriter& out) const;
    // Reads one zone record into z (a record without shadow data);
    // a negative cube type index is reported as damage.
    static void read(WorldFileReader& in, CubeZone& z);
    // Bytes of the record in the world file.
    size_t fileBytes() const { return shadowLists ? fileBytesWithShadows() : 56; }

    bool hasValidType() const;

    // The static shadow data of one face (shadow direction order): its
    // triangles (three points each, relative to position) and its fully
    // shadowed flag. Shadow computation and tests go through these.
    const std::vector<Vector3f>& shadowTriangles(int face) const {
        return shadowLists ? shadowLists->triangles[face] : noShadowTriangles;
    }
    void setShadowTriangles(int face, std::vector<Vector3f> points);
    bool hasShadowTriangles() const { return shadowLists != nullptr; }
    // Memory held for the shadow triangles, outside the record.
    size_t shadowBytes() const;
    bool isFaceFullyShadowed(int face) const { return faceFullyShadowed[face]; }
    void setFaceFullyShadowed(int face, bool shadowed) { faceFullyShadowed[face] = shadowed; }

    int32_t id = 0;
    Vector3f position;
    Vector3f size;
    uint32_t reserved = 0;

private:
    // Null while every face has an empty triangle list.
    std::unique_ptr<ZoneShadowLists> shadowLists;
    static const std::vector<Vector3f> noShadowTriangles;
    size_t fileBytesWithShadows() const;

public:
    bool faceFullyShadowed[6] = {false, false, false, false, false, false};
};

// Type, position, size, reserved field, the shadow pointer and six flags.
static_assert(sizeof(CubeZone) <= 64, "a zone record stays within 64 bytes");
