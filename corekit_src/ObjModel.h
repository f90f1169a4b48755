// One instance of an OBJ model in the scene. Models are loaded once per file
// name into the process-wide modelCache (mesh plus a compiled display list)
// and shared by every instance of that file; the entry is released when its
// last instance goes. Drawing an instance calls the display list in the
// current matrix; position is not applied. Needs a current GL context for
// construction, drawing and destruction.
// Relies on ObjMesh, Object3D and OpenGL.
#pragma once

#include "Object3D.h"

#include <string>
#include <vector>

class ObjMesh;

struct ModelCacheEntry {
    ObjMesh* model = nullptr;  // null once released
    std::string fileName;      // empty once released
    unsigned displayList = 0;
    int32_t nbUses = 0;
};

// Every model ever loaded, in load order; released entries stay.
extern std::vector<ModelCacheEntry> modelCache;

class ObjModel : public Object3D {
public:
    // Shares the cache entry of parFilename or loads it (scaled by scale;
    // the first loader of a file fixes its geometry for everyone).
    ObjModel(const std::string& parFilename, float scale);
    ~ObjModel() override;

    // Segment against the model's triangles, in model space.
    bool collidesSegment(const Vector3f& from, const Vector3f& to, Vector3f& out) override;
    // Calls the display list.
    void draw() override;

    int32_t cacheIndex = -1;
};
