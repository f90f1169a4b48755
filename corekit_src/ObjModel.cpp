/*
 * Keeps one loaded mesh and its compiled display list per file name in modelCache, with a count of
 * the instances using each entry. The constructor either adds a use to a matching entry or reads
 * the file, scales it, computes normals and compiles a new entry. The destructor removes a use
 * and, at zero, frees the list and the mesh but leaves the entry in place. Collision goes to the
 * mesh and drawing to the list.
 */
#include "ObjModel.h"

#include "FailCheck.h"
#include "ObjMesh.h"

#include <GL/glew.h>

#include <iostream>

std::vector<ModelCacheEntry> modelCache;

ObjModel::ObjModel(const std::string& parFilename, float scale) {
    // An empty name would match a released entry, whose fileName is cleared.
    CK_CHECK(parFilename != "");
    for (size_t i = 0; i < modelCache.size(); ++i) {
        if (modelCache[i].fileName == parFilename) {
            modelCache[i].nbUses += 1;
            cacheIndex = static_cast<int32_t>(i);
            std::cout << "Getting model '" << parFilename << "'" << std::endl;
            return;
        }
    }
    std::cout << "Loading model '" << parFilename << "' ... " << std::endl;
    ObjMesh* mesh = ObjMesh::readObj(parFilename);
    if (scale != 1.f) mesh->scaleVertices(scale);
    mesh->computeFacetNormals();
    mesh->computeVertexNormals(90.f);
    ModelCacheEntry entry;
    entry.model = mesh;
    entry.fileName = parFilename;
    // The mesh is drawn once into the list here, so every later draw replays these calls.
    entry.displayList = glGenLists(1);
    glNewList(entry.displayList, GL_COMPILE);
    mesh->draw();
    glEndList();
    entry.nbUses = 1;
    modelCache.push_back(entry);
    // The index stays valid for the instance's whole life because entries are never removed from
    // the cache.
    cacheIndex = static_cast<int32_t>(modelCache.size()) - 1;
    std::cout << "...loading model done" << std::endl;
}

ObjModel::~ObjModel() {
    ModelCacheEntry& element = modelCache[cacheIndex];
    element.nbUses -= 1;
    CK_CHECK(element.nbUses >= 0);
    if (element.nbUses > 0) {
        std::cout << "Ungetting model '" << element.fileName << "'" << std::endl;
        return;
    }
    std::cout << "Unloading model " << element.fileName << " ..." << std::endl;
    // A later model with this file name will not match the cleared entry and is loaded afresh.
    glDeleteLists(element.displayList, 1);
    delete element.model;
    element.model = nullptr;
    element.fileName.clear();
    std::cout << "... unloading model done" << std::endl;
}

bool ObjModel::collidesSegment(const Vector3f& from, const Vector3f& to, Vector3f& out) {
    ObjMesh* model = modelCache[cacheIndex].model;
    CK_CHECK(model);
    CK_CHECK(model->facetnorms);
    return model->intersectSegment(from, to, out);
}

void ObjModel::draw() { glCallList(modelCache[cacheIndex].displayList); }
