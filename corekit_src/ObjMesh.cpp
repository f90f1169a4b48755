/*
 * Holds a triangle mesh (vertices, texture coordinates, normals, triangles, groups and materials)
 * and works on it: scaling, facet and smoothed vertex normals, immediate-mode GL drawing per group
 * with its material, and a segment hit test. Vertex and normal arrays keep index 0 unused, so
 * loops start at 1. computeVertexNormals reads facetNormals through each triangle's findex, so
 * computeFacetNormals must run first. Material textures are sprites owned by the mesh and are
 * handed back to the sprite manager when it is destroyed.
 */
#include "ObjMesh.h"

#include "GLManager.h"
#include "Image.h"
#include "Sprite.h"
#include "SpriteManager.h"

#include <GL/glew.h>

#include <cmath>
#include <cstdio>
#include <limits>

namespace {

Vector3f cross(const Vector3f& a, const Vector3f& b) {
    return Vector3f(a.y() * b.z() - a.z() * b.y(), a.z() * b.x() - a.x() * b.z(),
                    a.x() * b.y() - a.y() * b.x());
}

// Unit vector; a zero vector (degenerate triangle) stays zero instead of
// turning into NaNs.
Vector3f unit(const Vector3f& v) {
    float length = std::sqrt(v.x() * v.x() + v.y() * v.y() + v.z() * v.z());
    if (length == 0.f) return v;
    return Vector3f(v.x() / length, v.y() / length, v.z() / length);
}

}  // namespace

ObjMesh::~ObjMesh() {
    for (ObjMaterial& material : materials) {
        // Without a sprite manager the sprite is not deleted, but the pointer is still cleared.
        if (material.texture && GLManager::spriteManager)
            GLManager::spriteManager->deleteSprite(material.texture);
        material.texture = nullptr;
    }
}

ObjGroup* ObjMesh::findGroup(const std::string& name) {
    for (ObjGroup& group : groups)
        if (group.name == name) return &group;
    return nullptr;
}

ObjGroup* ObjMesh::addGroup(const std::string& name) {
    ObjGroup group;
    group.name = name;
    // The new group goes to the front, so groups are kept newest first and a later findGroup meets
    // the newest group of a name first.
    groups.insert(groups.begin(), group);
    return &groups.front();
}

int32_t ObjMesh::findMaterial(const std::string& name) const {
    for (size_t i = 0; i < materials.size(); ++i)
        if (materials[i].name == name) return static_cast<int32_t>(i);
    std::printf("glmFindMaterial():  can't find material \"%s\".\n", name.c_str());
    // An unknown name prints a warning and yields material 0, the same result as a match on the
    // first material.
    return 0;
}

void ObjMesh::scaleVertices(float factor) {
    // Starts at 1 because index 0 is the unused slot.
    for (size_t i = 1; i < vertices.size(); ++i) vertices[i] *= factor;
}

void ObjMesh::computeFacetNormals() {
    facetNormals.resize(triangles.size());
    for (size_t i = 0; i < triangles.size(); ++i) {
        ObjTriangle& t = triangles[i];
        const Vector3f& a = vertices[t.vindices[0]];
        const Vector3f& b = vertices[t.vindices[1]];
        const Vector3f& c = vertices[t.vindices[2]];
        facetNormals[i] = unit(cross(b - a, c - a));
        // Records the triangle's own facet index; computeVertexNormals reads facet normals through
        // it.
        t.findex = static_cast<int32_t>(i);
    }
    facetnorms = facetNormals.data();
}

void ObjMesh::computeVertexNormals(float angle) {
    // The angle is in degrees; for example 90 gives a cosine of 0, so facets less than 90 degrees
    // from the reference are smoothed together.
    const float cosAngle = static_cast<float>(std::cos(angle * M_PI / 180.0));

    // The triangles of each vertex, newest first.
    std::vector<std::vector<int32_t>> members(vertices.size());
    for (size_t i = 0; i < triangles.size(); ++i)
        for (int k = 0; k < 3; ++k) members[triangles[i].vindices[k]].push_back(int32_t(i));

    // Slot 0 is a zero placeholder, so every normal added here gets an index of 1 or more.
    normals.assign(1, Vector3f());
    std::vector<bool> averaged;
    for (size_t v = 1; v < vertices.size(); ++v) {
        std::vector<int32_t>& list = members[v];
        // A vertex used by no triangle gets no normal and is skipped with a warning.
        if (list.empty()) {
            std::fprintf(stderr, "glmVertexNormals(): vertex w/o a triangle\n");
            continue;
        }
        // The reference is the facet of the vertex's last-listed triangle, the one with the
        // highest index; the others are compared with it.
        const Vector3f reference = facetNormals[triangles[list.back()].findex];
        Vector3f sum(0.f, 0.f, 0.f);
        bool anyAveraged = false;
        averaged.assign(list.size(), false);
        for (size_t j = list.size(); j-- > 0;) {
            const Vector3f& facet = facetNormals[triangles[list[j]].findex];
            // The test is strict, so with an angle of 0 (cosine 1) no facet passes, and each
            // triangle then gets its own facet normal below.
            if (facet.dot(reference) > cosAngle) {
                sum += facet;
                averaged[j] = true;
                anyAveraged = true;
            }
        }
        // Points every corner of the triangle that uses vertex v at the given normal, which also
        // covers a triangle naming v at more than one corner.
        auto useNormal = [&](int32_t triangle, int32_t normalIndex) {
            ObjTriangle& t = triangles[triangle];
            for (int k = 0; k < 3; ++k)
                if (t.vindices[k] == int32_t(v)) t.nindices[k] = normalIndex;
        };
        // All facets close to the reference share one averaged unit normal.
        if (anyAveraged) {
            normals.push_back(unit(sum));
            const int32_t index = static_cast<int32_t>(normals.size()) - 1;
            for (size_t j = 0; j < list.size(); ++j)
                if (averaged[j]) useNormal(list[j], index);
        }
        // Each facet outside the angle gets a separate copy of its own normal, giving a hard edge
        // at this vertex.
        for (size_t j = list.size(); j-- > 0;) {
            if (averaged[j]) continue;
            normals.push_back(facetNormals[triangles[list[j]].findex]);
            useNormal(list[j], static_cast<int32_t>(normals.size()) - 1);
        }
    }
}

void ObjMesh::draw() const {
    bool texture = true;
    bool material = true;
    // Without texture coordinates no coordinates are sent, but a material's texture is still bound
    // below.
    if (numtexcoords() <= 0) {
        std::printf(
            "glmDraw() warning: texture render mode requested with no texture coordinates "
            "defined.\n");
        texture = false;
    }
    if (materials.empty()) {
        std::printf("glmDraw() warning: material render mode requested with no materials "
                    "defined.\n");
        material = false;
    }
    if (material) glDisable(GL_COLOR_MATERIAL);

    for (const ObjGroup& group : groups) {
        // group.material indexes materials directly, so it must be a valid index whenever
        // materials is non-empty.
        const ObjMaterial* m = material ? &materials[group.material] : nullptr;
        if (m) {
            glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, m->ambient);
            glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, m->diffuse);
            glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, m->specular);
            glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, m->shininess);
            if (m->texture) {
                glEnable(GL_TEXTURE_2D);
                glBindTexture(GL_TEXTURE_2D, m->texture->images[0]->textureId);
            } else {
                glDisable(GL_TEXTURE_2D);
            }
        }
        // A texture scale of 2 makes u = 0.5 reach 1.0, so the texture repeats twice across the
        // group.
        const float su = m ? m->textureScale[0] : 1.f;
        const float sv = m ? m->textureScale[1] : 1.f;
        glBegin(GL_TRIANGLES);
        for (int32_t index : group.triangles) {
            const ObjTriangle& t = triangles[index];
            for (int k = 0; k < 3; ++k) {
                // nindices must already index into normals, as set by computeVertexNormals.
                const Vector3f& n = normals[t.nindices[k]];
                glNormal3f(n.x(), n.y(), n.z());
                if (texture) {
                    const Vector2f& uv = texcoords[t.tindices[k]];
                    glTexCoord2f(uv.x() * su, uv.y() * sv);
                }
                const Vector3f& p = vertices[t.vindices[k]];
                glVertex3f(p.x(), p.y(), p.z());
            }
        }
        glEnd();
    }
}

bool ObjMesh::intersectSegment(const Vector3f& from, const Vector3f& to, Vector3f& out) const {
    // Moller-Trumbore on the segment from + s * (to - from), s in [0, 1],
    // keeping the intersection nearest to `from`.
    const Vector3f dir = to - from;
    float best = std::numeric_limits<float>::infinity();
    for (const ObjTriangle& t : triangles) {
        const Vector3f& a = vertices[t.vindices[0]];
        const Vector3f e1 = vertices[t.vindices[1]] - a;
        const Vector3f e2 = vertices[t.vindices[2]] - a;
        const Vector3f p = cross(dir, e2);
        const float det = e1.dot(p);
        // Degenerate triangles and segments parallel to the plane miss
        // (the bound is relative, so it holds at any model scale).
        if (!(std::fabs(det) > 1e-7f * dir.length() * e1.length() * e2.length())) continue;
        // The sign of det depends on winding; multiplying by its inverse lets triangles facing
        // either way be hit.
        const float inv = 1.f / det;
        const Vector3f s = from - a;
        const float u = s.dot(p) * inv;
        // u and v are barycentric coordinates; bounds are inclusive, so a hit on an edge or corner
        // counts.
        if (u < 0.f || u > 1.f) continue;
        const Vector3f q = cross(s, e1);
        const float v = dir.dot(q) * inv;
        if (v < 0.f || u + v > 1.f) continue;
        // along is the parameter on the segment, for example 0.5 for a segment from (0,0,1) to
        // (0,0,-1) against a triangle in the z = 0 plane, giving out = (0,0,0).
        const float along = e2.dot(q) * inv;
        if (along < 0.f || along > 1.f) continue;
        if (along < best) best = along;
    }
    // out is written only on a hit; on a miss it keeps its old value.
    if (best == std::numeric_limits<float>::infinity()) return false;
    out = from + dir * best;
    return true;
}
