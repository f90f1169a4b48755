/*
 * Defines a zone: an axis-aligned box of one cube type, centred on position with edge lengths
 * size, plus optional shadow data. It turns the box into six textured quads, skips faces that one
 * neighbouring zone covers, and appends the rest, together with any static shadow triangles, to a
 * mesh. It also answers point and segment collision tests and reads and writes the zone's world
 * file record. Every type lookup goes through the global cubeTypeManager by id, which marks that
 * type in use.
 */
#include "world/CubeZone.h"

#include "world/CubeFaceTables.h"
#include "world/CubeTypeManager.h"
#include "FailCheck.h"
#include "GameRandom.h"
#include "VBOSet.h"
#include "world/WorldFileReader.h"
#include "world/WorldFileWriter.h"
#include "world/WorldSettings.h"

#include <cmath>

// Zone sizes are in world units, and this is the edge of one cube: with 0.5, a zone of size 4
// spans 8 cubes. It fails when the settings hold no positive size.
float getSizeOneCube() {
    const float size = worldSettings().sizeOneCube;
    CK_CHECK_MSG(size > 0.f, "the cube size is set when the world is made");
    return size;
}

namespace {

const char* const shadowListField = "zone shadow list";

}  // namespace

CubeZone::CubeZone(const Vector3f& parSize, const Vector3f& parPosition, int32_t parId)
    : id(parId), position(parPosition), size(parSize) {}

const std::vector<Vector3f> CubeZone::noShadowTriangles;

// Deep copy: each copy owns its shadow lists, so changing one zone's triangles leaves the other's
// alone.
CubeZone::CubeZone(const CubeZone& other)
    : id(other.id),
      position(other.position),
      size(other.size),
      reserved(other.reserved),
      shadowLists(other.shadowLists ? new ZoneShadowLists(*other.shadowLists) : nullptr) {
    for (int i = 0; i < 6; ++i) faceFullyShadowed[i] = other.faceFullyShadowed[i];
}

CubeZone& CubeZone::operator=(const CubeZone& other) {
    if (this != &other) {
        CubeZone copy(other);
        *this = std::move(copy);
    }
    return *this;
}

// Keeps shadowLists either null or holding at least one non-empty list. An empty list on a zone
// without data allocates nothing, and emptying the last list frees the block, so write and
// shadowBytes then see a zone with no shadow data.
void CubeZone::setShadowTriangles(int face, std::vector<Vector3f> points) {
    if (!shadowLists) {
        if (points.empty()) return;
        shadowLists.reset(new ZoneShadowLists());
    }
    shadowLists->triangles[face] = std::move(points);
    // Back to no shadow data at all once every list is empty.
    for (const std::vector<Vector3f>& list : shadowLists->triangles)
        if (!list.empty()) return;
    shadowLists.reset();
}

// Heap bytes held by the shadow data, counted by capacity, so reserved but unused room counts too;
// it is 0 when there is no data.
size_t CubeZone::shadowBytes() const {
    if (!shadowLists) return 0;
    size_t n = sizeof(ZoneShadowLists);
    for (const std::vector<Vector3f>& list : shadowLists->triangles)
        n += list.capacity() * sizeof(Vector3f);
    return n;
}

// True only for an id inside the manager's current list. A zone keeps its id when later types are
// removed, so this is checked before each lookup.
bool CubeZone::hasValidType() const {
    return id >= 0 && cubeTypeManager != nullptr && id < cubeTypeManager->getNbCubeType();
}

// Random draws are taken only when the offset is not fixed, so fixed-offset zones consume nothing
// from gameRand and mesh identically every time.
void CubeZone::computeFaces(CubeZoneFaces& faces) const {
    CubeType* type = cubeTypeManager->getCubeType(id);
    CubeTextureLayout layout{type->repeatTexture, type->keepTextureScale, type->fixedTextureOffset};
    int draws[6] = {0, 0, 0, 0, 0, 0};
    if (!layout.fixedTextureOffset)
        for (int& d : draws) d = gameRand();
    computeFaces(faces, getSizeOneCube(), layout, draws);
}

void CubeZone::computeFaces(CubeZoneFaces& faces, float cube, const CubeTextureLayout& layout,
                            const int shiftDraws[6]) const {
    // Texture repeats along each axis are the zone's extent in cubes: size.x 3 with cube 0.5 gives
    // sx 6. Without repeatTexture one image spans the face. Without keepTextureScale the count is
    // scaled by 0.04, so 6 becomes 0.24.
    float sx = size.x() / cube, sy = size.y() / cube, sz = size.z() / cube;
    if (!layout.repeatTexture) sx = sy = sz = 1.f;
    if (!layout.keepTextureScale) {
        sx *= 0.04f;
        sy *= 0.04f;
        sz *= 0.04f;
    }

    // One (u, v) shift per pair of opposite faces, v drawn before u.
    float shiftU[3] = {0.f, 0.f, 0.f}, shiftV[3] = {0.f, 0.f, 0.f};
    // Opposite faces share a shift taken from draws 2*pair and 2*pair+1. Each draw is divided by
    // 32767 and scaled by the repeat count of its texture axis: for top and bottom, u runs over x
    // and v over z; for front and back, over x and y; for left and right, over z and y.
    if (!layout.fixedTextureOffset) {
        const float uScale[3] = {sx, sx, sz};
        const float vScale[3] = {sz, sy, sy};
        for (int pair = 0; pair < 3; ++pair) {
            shiftV[pair] = vScale[pair] * static_cast<float>(shiftDraws[2 * pair]) / 32767.f;
            shiftU[pair] = uScale[pair] * static_cast<float>(shiftDraws[2 * pair + 1]) / 32767.f;
        }
    }

    // Corners are given relative to the centre in face order, and each uv row places its corner on
    // the texture, so a face spans sx by sz, sx by sy or sz by sy repeats before position is
    // added.
    float hx = size.x() * 0.5f, hy = size.y() * 0.5f, hz = size.z() * 0.5f;
    const Vector3f corners[6][4] = {
        {{-hx, hy, -hz}, {-hx, hy, hz}, {hx, hy, hz}, {hx, hy, -hz}},
        {{-hx, -hy, -hz}, {hx, -hy, -hz}, {hx, -hy, hz}, {-hx, -hy, hz}},
        {{-hx, -hy, hz}, {hx, -hy, hz}, {hx, hy, hz}, {-hx, hy, hz}},
        {{-hx, hy, -hz}, {hx, hy, -hz}, {hx, -hy, -hz}, {-hx, -hy, -hz}},
        {{-hx, -hy, -hz}, {-hx, -hy, hz}, {-hx, hy, hz}, {-hx, hy, -hz}},
        {{hx, -hy, -hz}, {hx, hy, -hz}, {hx, hy, hz}, {hx, -hy, hz}}};
    const Vector2f uv[6][4] = {{{0, sz}, {0, 0}, {sx, 0}, {sx, sz}},
                               {{0, 0}, {sx, 0}, {sx, sz}, {0, sz}},
                               {{0, 0}, {sx, 0}, {sx, sy}, {0, sy}},
                               {{sx, sy}, {0, sy}, {0, 0}, {sx, 0}},
                               {{0, 0}, {sz, 0}, {sz, sy}, {0, sy}},
                               {{sz, 0}, {sz, sy}, {0, sy}, {0, 0}}};
    for (int f = 0; f < 6; ++f) {
        int pair = f / 2;
        for (int c = 0; c < 4; ++c) {
            faces.corners[f][c] = corners[f][c] + position;
            float u = uv[f][c].x() + shiftU[pair];
            float v = uv[f][c].y() + shiftV[pair];
            faces.texCoords[f][c] = Vector2f(u, 1.f - v);
        }
    }
}

// A face is hidden only when one single other zone contains all four test points. Each point is a
// corner pushed half a world unit out along the face normal, then pulled 0.01 percent toward the
// zone centre. A face covered by two neighbours together is still drawn, and zones of
// non-collidable or invalid type never hide a face, because containsPoint rejects them.
bool CubeZone::isFaceHidden(int face, const CubeZoneFaces& faces,
                            const std::vector<CubeZone>& neighbours) const {
    Vector3f testPoints[4];
    for (int c = 0; c < 4; ++c)
        testPoints[c] = position + (faces.corners[face][c] + faceNormalHalf[face] - position) *
                                       0.9999f;
    for (const CubeZone& other : neighbours) {
        if (&other == this) continue;
        bool coversAll = true;
        for (int c = 0; c < 4 && coversAll; ++c) coversAll = other.containsPoint(testPoints[c]);
        if (coversAll) return true;
    }
    return false;
}

// getSizeOneCube is called here only for its check. Each face takes its texture by the shadow flag
// of the face's shadow direction, mapped through shadowIndexOfFace. Shadow points are stored
// relative to position and lifted by shadowLift of their direction.
void CubeZone::appendToMesh(VBOSet& mesh, const std::vector<CubeZone>& neighbours) const {
    getSizeOneCube();
    CK_CHECK(id >= 0);
    // A zone whose type was removed afterwards is not drawn.
    if (!hasValidType()) return;
    CubeType* type = cubeTypeManager->getCubeType(id);

    CubeZoneFaces faces;
    computeFaces(faces);
    for (int f = 0; f < 6; ++f) {
        type->loadTextures();
        unsigned int texture = type->faceTexture(f, faceFullyShadowed[shadowIndexOfFace[f]]);
        if (isFaceHidden(f, faces, neighbours)) continue;
        mesh.addQuad(faces.corners[f], texture, faces.texCoords[f]);
    }

    if (worldSettings().staticShadows) {
        type->inUse = true;
        unsigned int shadowTexture = type->shadowTexture();
        const Vector2f shadowUV[3] = {Vector2f(0.f, 0.f), Vector2f(1.f, 0.f),
                                      Vector2f(0.f, 1.f)};
        for (int i = 0; i < 6; ++i) {
            const std::vector<Vector3f>& points = shadowTriangles(i);
            // A trailing incomplete triangle is ignored.
            for (size_t p = 0; p + 3 <= points.size(); p += 3) {
                Vector3f tri[3];
                for (int k = 0; k < 3; ++k) tri[k] = position + (shadowLift[i] + points[p + k]);
                mesh.addTriangle(tri, shadowTexture, shadowUV);
            }
        }
        mesh.batchFor(shadowTexture).drawLast = true;
    }
}

// Bounds are inclusive, so a point on a face counts as inside, while a NaN coordinate fails. A
// zone of non-collidable or invalid type contains nothing.
bool CubeZone::containsPoint(const Vector3f& p) const {
    CK_CHECK(id >= 0);
    if (!hasValidType()) return false;
    if (!cubeTypeManager->getCubeType(id)->collidable) return false;
    for (int a = 0; a < 3; ++a) {
        float half = size[a] * 0.5f;
        if (!(position[a] - half <= p[a] && p[a] <= position[a] + half)) return false;
    }
    return true;
}

// Walks from `from` in steps of one world unit along the unit direction and returns the first
// sample inside the box, so hit lies up to one unit past the entry. Only segments with to.x above
// from.x are tested, and the step count comes from reach rather than from the segment length.
// Example: toward a zone centred at (10, 0, 0) of size (2, 2, 2) from the origin, reach is 10 +
// 1.73 + 1 = 12.73, so 14 samples (0 to 13) are tried, with the cap at 2^24.
bool CubeZone::firstHitOnSegment(const Vector3f& from, const Vector3f& to, Vector3f& hit) const {
    CK_CHECK(id >= 0);
    if (!hasValidType()) return false;
    if (!cubeTypeManager->getCubeType(id)->collidable) return false;
    if (!(to.x() > from.x())) return false;
    Vector3f d = to - from;
    d = d / d.length();
    // Any point of the box lies within this distance of `from`; walking
    // farther cannot enter it any more.
    double reach = double((position - from).length()) + double((size * 0.5f).length()) + 1.0;
    const double maxSteps = double(1 << 24);
    if (!std::isfinite(reach) || !std::isfinite(d.x())) return false;
    double steps = reach < maxSteps ? std::ceil(reach) : maxSteps;
    Vector3f q = from;
    for (double i = 0; i <= steps; i += 1.0) {
        if (containsPoint(q)) {
            hit = q;
            return true;
        }
        q += d;
    }
    return false;
}

// Record layout: position and size as three floats each in bytes 0 to 23, id at 24, reserved at
// 28, then six int32 counts, where -1 marks a fully shadowed face. Without shadow data all 56
// bytes are filled here, with counts of 0 or -1. With shadow data only 32 bytes are filled here,
// and each count is followed by its points at 12 bytes each; a fully shadowed face writes -1 and
// none of its points.
void CubeZone::write(WorldFileWriter& out) const {
    // The fixed part in one step, with the six list counts when there are
    // no points to put between them (most zones).
    unsigned char* p = out.extend(shadowLists ? 32 : 56);
    for (int a = 0; a < 3; ++a) {
        ByteWriter::encodeFloat(p + 4 * a, position[a]);
        ByteWriter::encodeFloat(p + 12 + 4 * a, size[a]);
    }
    ByteWriter::encodeUInt32(p + 24, static_cast<uint32_t>(id));
    ByteWriter::encodeUInt32(p + 28, reserved);
    if (!shadowLists) {
        for (int i = 0; i < 6; ++i)
            ByteWriter::encodeUInt32(p + 32 + 4 * i, faceFullyShadowed[i] ? 0xffffffffu : 0u);
        return;
    }
    for (int i = 0; i < 6; ++i) {
        if (faceFullyShadowed[i]) {
            out.writeInt32(-1);
            continue;
        }
        const std::vector<Vector3f>& points = shadowLists->triangles[i];
        out.writeInt32(static_cast<int32_t>(points.size()));
        for (const Vector3f& point : points) out.writeVector3f(point);
    }
}

// Size of the record write produces when shadow data exists: unshadowed lists of 3 and 6 points
// give 56 + 9 * 12 = 164. shadowLists must be set.
size_t CubeZone::fileBytesWithShadows() const {
    size_t n = 56;
    for (int i = 0; i < 6; ++i)
        if (!faceFullyShadowed[i]) n += shadowLists->triangles[i].size() * 12;
    return n;
}

void CubeZone::read(WorldFileReader& in, CubeZone& z) {
    // Most records have no shadow triangles: 56 bytes, decoded in one go
    // when they are all there. Other records, and records cut short, are
    // read field by field, so that damage names the field it is in.
    if (const unsigned char* p = in.peek(56)) {
        int32_t counts[6];
        bool plain = true;
        for (int i = 0; i < 6; ++i) {
            counts[i] = static_cast<int32_t>(ByteReader::decodeUInt32(p + 32 + 4 * i));
            plain = plain && counts[i] <= 0;
        }
        z.id = static_cast<int32_t>(ByteReader::decodeUInt32(p + 24));
        // The fast path needs every count at zero or below and a non-negative id. On both paths, a
        // negative count other than -1 reads as an empty, unshadowed list.
        if (plain && z.id >= 0) {
            z.position = WorldFileReader::decodeVector3f(p);
            z.size = WorldFileReader::decodeVector3f(p + 12);
            z.reserved = ByteReader::decodeUInt32(p + 28);
            for (int i = 0; i < 6; ++i) z.faceFullyShadowed[i] = counts[i] == -1;
            in.take(56);
            return;
        }
    }
    z.position = in.readVector3f("zone position");
    z.size = in.readVector3f("zone size");
    z.id = in.readInt32("zone cube type");
    if (z.id < 0) in.damaged("zone with negative cube type " + std::to_string(z.id));
    z.reserved = in.readUInt32("zone reserved field");
    for (int i = 0; i < 6; ++i) {
        int32_t count = in.readInt32(shadowListField);
        if (count == -1) {
            z.faceFullyShadowed[i] = true;
            continue;
        }
        // Lists are created only for positive counts, so a record without points leaves
        // shadowLists null.
        if (count <= 0) continue;
        in.checkCount(count, 12, shadowListField);
        if (!z.shadowLists) z.shadowLists.reset(new ZoneShadowLists());
        std::vector<Vector3f>& points = z.shadowLists->triangles[i];
        points.resize(static_cast<size_t>(count));
        // checkCount made sure that every point is there.
        const unsigned char* p = in.take(size_t(count) * 12);
        for (Vector3f& point : points) {
            point = WorldFileReader::decodeVector3f(p);
            p += 12;
        }
    }
}
