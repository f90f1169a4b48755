// The loaded data of one Wavefront OBJ file with its MTL materials:
// vertices, texture coordinates, normals, triangles (faces fanned into
// triangles), groups and materials, plus the geometry steps run after
// reading (scaling, facet and vertex normals) and the immediate-mode drawing
// compiled into the model cache's display list. Index-based arrays are
// 1-based: element 0 is unused and index 0 in a triangle means none.
// Textures are sprites of the sprite manager (one per textured material).
// Relies on the sprite manager and Image, and OpenGL.
#pragma once

#include "BasicVector.h"

#include <string>
#include <vector>

class Sprite;

struct ObjMaterial {
    std::string name = "default";
    float diffuse[4] = {0.8f, 0.8f, 0.8f, 1.f};
    float ambient[4] = {0.2f, 0.2f, 0.2f, 1.f};
    float specular[4] = {0.f, 0.f, 0.f, 1.f};
    float shininess = 65.f;
    Sprite* texture = nullptr;  // owned through the sprite manager
    float textureScale[3] = {1.f, 1.f, 1.f};
    bool hasMapKa = false;
};

struct ObjTriangle {
    int32_t vindices[3] = {0, 0, 0};
    int32_t nindices[3] = {0, 0, 0};
    int32_t tindices[3] = {0, 0, 0};
    int32_t findex = 0;
};

struct ObjGroup {
    std::string name;
    int32_t material = 0;
    std::vector<int32_t> triangles;
};

class ObjMesh {
public:
    ObjMesh() = default;
    ObjMesh(const ObjMesh&) = delete;
    ObjMesh& operator=(const ObjMesh&) = delete;
    // Frees the arrays and hands every material texture back to the sprite
    // manager.
    ~ObjMesh();

    // Reads an OBJ file (and the MTL library it names). Unreadable files and
    // faces whose indices leave the arrays end the program with the fatal
    // report naming the file (and line).
    static ObjMesh* readObj(const std::string& fileName);

    // What the program allows a model to read besides its own folder
    // rule: given the path of a material file or texture a model names,
    // why it may not be read (empty when it may). Null: no further rule.
    // The game sets its own (files stay in the game folder, links
    // included).
    using FileCheck = std::string (*)(const std::string& path);
    static FileCheck fileCheck;

    void scaleVertices(float factor);
    // One unit normal per triangle: normalised (b - a) x (c - a).
    void computeFacetNormals();
    // Smooth vertex normals: faces meeting a vertex within `angle` degrees
    // of the vertex's reference face share an averaged normal.
    void computeVertexNormals(float angle);
    // Draws every group with smooth normals, texture and material (as far
    // as the model has them). Meant to be compiled into a display list.
    void draw() const;

    // Tests the segment against every triangle; on a hit writes the nearest
    // intersection point to `from` into out.
    bool intersectSegment(const Vector3f& from, const Vector3f& to, Vector3f& out) const;

    ObjGroup* findGroup(const std::string& name);
    ObjGroup* addGroup(const std::string& name);  // at the front
    int32_t findMaterial(const std::string& name) const;

    std::string path;
    std::string mtllibname;
    std::vector<Vector3f> vertices;   // [0] unused
    std::vector<Vector3f> normals;    // [0] unused; vertex normals
    std::vector<Vector2f> texcoords;  // [0] unused; (u, 1 - v)
    std::vector<Vector3f> facetNormals;
    // Null until the facet normals are computed, then facetNormals.data().
    const Vector3f* facetnorms = nullptr;
    std::vector<ObjTriangle> triangles;
    std::vector<ObjMaterial> materials;
    std::vector<ObjGroup> groups;  // newest first

    int32_t numvertices() const { return static_cast<int32_t>(vertices.size()) - 1; }
    int32_t numnormals() const { return static_cast<int32_t>(normals.size()) - 1; }
    int32_t numtexcoords() const { return static_cast<int32_t>(texcoords.size()) - 1; }
};
