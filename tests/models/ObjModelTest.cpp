// Model instances and the model cache, the geometry computed after reading
// (scale, facet and vertex normals), drawing through the display list, and
// the segment test against the triangles.
#include "ModelTestSupport.h"

#include "ObjMesh.h"
#include "ObjModel.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

using modeltest::write;

namespace {

// Runs f with standard output captured and returns what it printed, so the cache's loading and
// unloading messages can be compared.
std::string captured(std::function<void()> f) {
    ::testing::internal::CaptureStdout();
    f();
    return ::testing::internal::GetCapturedStdout();
}

// Compares two vectors component by component within 1e-6 and names the component that differs.
void expectNear(const Vector3f& a, const Vector3f& b) {
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(a[k], b[k], 1e-6f) << "component " << k;
}

// Counts occurrences, overlapping ones included, because each search restarts one character after
// the last match: "aa" is found twice in "aaa".
size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
}

TEST(ModelCache, SharesOneEntryPerFileAndReleasesItWithTheLastInstance) {
    modeltest::writeTriangleObj("shared.obj");
    // The model cache is global and earlier tests have already added entries, so sizes are checked
    // relative to this count.
    const size_t entriesBefore = modelCache.size();
    ObjModel* first = nullptr;
    ObjModel* second = nullptr;
    std::string out = captured([&] {
        first = new ObjModel("shared.obj", 1.f);
        second = new ObjModel("shared.obj", 5.f);
    });
    // (The drawing warns in between: this model has no texture coordinates
    // and no materials.)
    EXPECT_EQ(out.rfind("Loading model 'shared.obj' ... \n", 0), 0u) << out;
    EXPECT_NE(out.find("\n...loading model done\nGetting model 'shared.obj'\n"),
              std::string::npos) << out;
    EXPECT_EQ(count(out, "Loading model"), 1u);
    ASSERT_EQ(first->cacheIndex, second->cacheIndex);
    const ModelCacheEntry& entry = modelCache[first->cacheIndex];
    // The entry's model is read only once, and the second OBJ vertex (1 0 0) keeps x = 1 from the
    // first load's scale; the second instance's scale of 5 would have made it 5.
    EXPECT_EQ(entry.nbUses, 2);
    // The first loader's scale holds for everyone.
    EXPECT_FLOAT_EQ(entry.model->vertices[2].x(), 1.f);

    out = captured([&] { delete second; });
    EXPECT_EQ(out, "Ungetting model 'shared.obj'\n");
    // The index is saved before deleting first, because the object cannot be read after that.
    const int32_t index = first->cacheIndex;
    out = captured([&] { delete first; });
    EXPECT_EQ(out, "Unloading model shared.obj ...\n... unloading model done\n");
    // The released entry stays in the cache vector, with a null model and an empty name.
    EXPECT_EQ(modelCache[index].model, nullptr);
    EXPECT_EQ(modelCache[index].fileName, "");

    // A released entry is not reused: loading again appends a new one.
    std::unique_ptr<ObjModel> again;
    out = captured([&] { again.reset(new ObjModel("shared.obj", 2.f)); });
    EXPECT_EQ(count(out, "Loading model 'shared.obj'"), 1u);
    // The count grows by two: the released entry that stayed, plus the new one appended after it.
    EXPECT_EQ(modelCache.size(), entriesBefore + 2);
    EXPECT_EQ(again->cacheIndex, int32_t(modelCache.size()) - 1);
    // The new load applies its own scale, so the second vertex's x becomes 2.
    EXPECT_FLOAT_EQ(modelCache[again->cacheIndex].model->vertices[2].x(), 2.f);
    captured([&] { again.reset(); });
}

TEST(ModelCache, EmptyNameIsRefused) {
    EXPECT_EXIT(ObjModel("", 1.f), ::testing::ExitedWithCode(1), "parFilename != \"\"");
}

TEST(ModelGeometry, FacetNormalsFollowTheWinding) {
    // Both faces use the same three vertices in opposite order. (0,0)->(2,0)->(0,2) runs
    // counterclockwise seen from +z, so its normal is +z and the reversed face gets -z.
    write("facets.obj", "v 0 0 0\nv 2 0 0\nv 0 2 0\nf 1 2 3\nf 1 3 2\n");
    std::unique_ptr<ObjMesh> mesh(ObjMesh::readObj("facets.obj"));
    mesh->computeFacetNormals();
    ASSERT_NE(mesh->facetnorms, nullptr);
    EXPECT_EQ(mesh->facetNormals[0], Vector3f(0.f, 0.f, 1.f));
    EXPECT_EQ(mesh->facetNormals[1], Vector3f(0.f, 0.f, -1.f));
}

// Two triangles hinged on the edge 1-2, the second tilted by `degrees`
// away from the first's plane.
std::unique_ptr<ObjMesh> hinge(float degrees) {
    // Vertex 4 is placed at (cos a, 0, sin a). At 0 degrees both triangles lie in z = 0 with
    // normal +z, so the angle between their facet normals equals `degrees`.
    const double a = degrees * M_PI / 180.0;
    const std::string obj = "v 0 0 0\nv 0 1 0\nv -1 0 0\nv " + std::to_string(std::cos(a)) +
                            " 0 " + std::to_string(std::sin(a)) + "\nf 1 2 3\nf 1 4 2\n";
    write("hinge.obj", obj);
    std::unique_ptr<ObjMesh> mesh(ObjMesh::readObj("hinge.obj"));
    mesh->computeFacetNormals();
    // 90 is the angle limit for averaging. The test below shows that a 60-degree fold is smoothed
    // and a 150-degree fold is not.
    mesh->computeVertexNormals(90.f);
    return mesh;
}

TEST(ModelGeometry, VertexNormalsAreSmoothBelowARightAngleAndFlatBeyond) {
    // Shared vertex 1 of both triangles: smooth when the faces meet gently.
    std::unique_ptr<ObjMesh> gentle = hinge(60.f);
    const Vector3f& n0 = gentle->normals[gentle->triangles[0].nindices[0]];
    const Vector3f& n1 = gentle->normals[gentle->triangles[1].nindices[0]];
    // Smoothing shows as both triangles pointing at one shared normal entry for vertex 1.
    EXPECT_EQ(gentle->triangles[0].nindices[0], gentle->triangles[1].nindices[0]);
    EXPECT_NEAR(n0.length(), 1.f, 1e-5f);
    const Vector3f sum = gentle->facetNormals[0] + gentle->facetNormals[1];
    // The shared normal lies along the normalised sum of the two facet normals, so its dot product
    // with the unit sum is 1.
    EXPECT_NEAR(n0.dot(sum) / sum.length(), 1.f, 1e-5f);
    expectNear(n0, n1);
    // Vertex 3 belongs to one triangle: its own facet normal.
    expectNear(gentle->normals[gentle->triangles[0].nindices[2]], gentle->facetNormals[0]);

    // A fold sharper than a right angle keeps both facet normals.
    std::unique_ptr<ObjMesh> sharp = hinge(150.f);
    // Past the limit, vertex 1 gets a separate normal entry in each triangle.
    EXPECT_NE(sharp->triangles[0].nindices[0], sharp->triangles[1].nindices[0]);
    expectNear(sharp->normals[sharp->triangles[1].nindices[0]], sharp->facetNormals[1]);
    expectNear(sharp->normals[sharp->triangles[0].nindices[0]], sharp->facetNormals[0]);
}

TEST(ModelGeometry, ScaleAppliesToEveryVertex) {
    write("scaled.obj", "v 1 2 3\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    ObjModel model("scaled.obj", 0.3f);
    const ObjMesh& mesh = *modelCache[model.cacheIndex].model;
    // The first OBJ vertex (1 2 3) sits at index 1 because vertices are counted from 1. Scaled by
    // 0.3 it becomes y 0.6 and z 0.9.
    EXPECT_FLOAT_EQ(mesh.vertices[1].y(), 0.6f);
    EXPECT_FLOAT_EQ(mesh.vertices[1].z(), 0.9f);
}

TEST(ModelDraw, TheDisplayListDrawsTheModel) {
    write("big.obj", "v -1 -1 0\nv 1 -1 0\nv 1 1 0\nv -1 1 0\nf 1 2 3 4\n");
    ObjModel model("big.obj", 0.5f);
    // With identity matrices, x and y in -1..1 cover the whole 800 x 600 viewport. The square
    // scaled by 0.5 spans -0.5..0.5, which is pixels 200..600 by 150..450, so the centre (400,300)
    // is inside and (10,10) is outside.
    glViewport(0, 0, 800, 600);
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Lighting, depth test, culling and texturing are switched off so the plain green colour
    // reaches the pixels whatever the winding.
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_TEXTURE_2D);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor4ub(0, 255, 0, 255);
    model.draw();
    glFinish();
    unsigned char centre[4] = {}, corner[4] = {};
    // The picture is read from the back buffer because no buffer swap takes place.
    glReadBuffer(GL_BACK);
    glReadPixels(400, 300, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, centre);
    glReadPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, corner);
    EXPECT_EQ(centre[1], 255);  // inside the half-size square
    EXPECT_EQ(corner[1], 0);    // outside it
}

TEST(ModelCollision, SegmentAgainstTriangles) {
    // Two parallel squares (z = 0 and z = -2) of two triangles each.
    write("walls.obj",
          "v -1 -1 0\nv 1 -1 0\nv 1 1 0\nv -1 1 0\n"
          "v -1 -1 -2\nv 1 -1 -2\nv 1 1 -2\nv -1 1 -2\n"
          "f 1 2 3 4\nf 5 6 7 8\n");
    ObjModel model("walls.obj", 1.f);
    struct Case {
        Vector3f from, to;
        bool hit;
        Vector3f point;
    };
    // Each square is fanned into triangles (1,2,3) and (1,3,4). (0.5,0.25) lies below the diagonal
    // in the first triangle and (-0.9,0.9) lies in the second. Crossing both planes yields the one
    // nearer to `from`, and a segment at z = 1 lies in neither plane.
    const Case cases[] = {
        {{0.5f, 0.25f, 1.f}, {0.5f, 0.25f, -1.f}, true, {0.5f, 0.25f, 0.f}},
        {{0.5f, 0.25f, -3.f}, {0.5f, 0.25f, 3.f}, true, {0.5f, 0.25f, -2.f}},  // nearest
        {{0.f, 0.f, 1.f}, {0.f, 0.f, 0.5f}, false, {}},                          // stops short
        {{3.f, 0.f, 1.f}, {3.f, 0.f, -1.f}, false, {}},                          // beside
        {{-2.f, 0.f, 1.f}, {2.f, 0.f, 1.f}, false, {}},                          // parallel
        {{-0.9f, 0.9f, 0.5f}, {-0.9f, 0.9f, -0.5f}, true, {-0.9f, 0.9f, 0.f}},
    };
    for (const Case& c : cases) {
        // out starts at 7,7,7 so that a miss can be checked to leave it unchanged.
        Vector3f out(7.f, 7.f, 7.f);
        EXPECT_EQ(model.collidesSegment(c.from, c.to, out), c.hit)
            << c.from.x() << "," << c.from.z();
        const Vector3f expected = c.hit ? c.point : Vector3f(7.f, 7.f, 7.f);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(out[k], expected[k], 1e-5f);
    }
}

}  // namespace
