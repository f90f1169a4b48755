// Builds the mesh geometry of one region from its cube zones, in time
// roughly linear in the number of zones, without OpenGL and without touching
// shared state, so that it can run on a worker thread.
//
// Hidden faces: a face is left out when one collidable zone of the region
// covers it (the rule of CubeZone::isFaceHidden, answered through a spatial
// index instead of a test against every zone), and also when the collidable
// zones together cover it. The collidable zones of the neighbouring regions
// that reach the region (occluders) hide faces the same way, so faces
// against a neighbour's cubes are left out too; occluders are not drawn. Faces whose texture is laid on the world's cube
// lattice (repeated once per cube, unscaled, not shifted, no static shadow on
// the face) are cut to their visible part and merged with coplanar faces of
// the same texture into as few rectangles as possible; since such a texture
// repeats with the lattice, the picture is the same.
//
// What meshing reads from the cube types and the random texture shifts are
// taken beforehand on the frame thread (Settings, drawShifts).
// Relies on CubeZone, ZoneIndex and RegionMeshData.
#pragma once

#include "world/CubeZone.h"
#include "world/RegionMeshData.h"
#include "world/ZoneIndex.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

class RegionMesher {
public:
    struct TypeInfo {
        bool valid = false;
        bool collidable = false;
        CubeTextureLayout layout;
    };
    struct Settings {
        float sizeOneCube = 1.f;
        bool staticShadows = true;
        std::vector<TypeInfo> types;
        // false: only the single-zone rule, one quad per visible face.
        bool coverAndMerge = true;
    };

    // The cube types and switches as they are now (frame thread).
    static Settings currentSettings();
    // The random draws of the texture shifts of every zone whose type asks
    // for them, in zone order, six per such zone (frame thread: gameRand).
    static std::vector<int> drawShifts(const std::vector<CubeZone>& zones,
                                       const Settings& settings);

    RegionMeshData build(const std::vector<CubeZone>& zones, const Settings& settings,
                         const std::vector<int>& shiftDraws,
                         const std::vector<ZoneIndex::Box>& occluders = {});

    // Whether face f of zone i is hidden by one collidable zone, as
    // CubeZone::isFaceHidden decides it. Valid after build.
    bool hiddenBySingleZone(size_t zone, int face) const {
        return singleHidden[zone * 6 + size_t(face)];
    }

private:
    bool typeValid(int32_t id) const {
        return id >= 0 && size_t(id) < settings->types.size() && settings->types[size_t(id)].valid;
    }
    bool singleZoneCovers(size_t zone, const Vector3f testPoints[4]) const;
    bool unionCovers(size_t zone, int face, const Vector3f testPoints[4]);
    bool mergeable(size_t zone, int face, int64_t lattice[4], int64_t& plane) const;
    void addMergeable(int32_t key, int face, int64_t plane, const int64_t lattice[4]);
    void emitMerged(RegionMeshData& out);

    struct Rect {
        int64_t u0, u1, v0, v1;
    };
    struct Group {
        int32_t key;
        int face;
        int64_t plane;
        std::vector<Rect> rects;
    };

    const std::vector<CubeZone>* zones = nullptr;
    const Settings* settings = nullptr;
    std::vector<ZoneIndex::Box> boxes;
    std::vector<bool> solid;
    ZoneIndex index;
    std::vector<bool> singleHidden;
    std::vector<Group> groups;
    std::map<std::pair<int32_t, int64_t>, size_t> groupOf;
    std::vector<int32_t> candidates;
};
