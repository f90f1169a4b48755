// Region meshes with a real GL context: vertex buffer sets, zone faces in
// region meshes, static shadows, texture residency of cube types, and the
// progressive loading of the regions around the camera.
#include "WorldTestSupport.h"

#include "DeviceManager.h"
#include "Image.h"
#include "Sprite.h"
#include "SpriteManager.h"
#include "TestSupport.h"
#include "VBO.h"
#include "VBOSet.h"
#include "world/WorldSettings.h"

#include <GL/glew.h>

#include <cstdlib>
#include <regex>

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;
using worldtest::HeadlessWorld;
using worldtest::sameNames;

namespace {

TEST(ExtensionList, WholeWordsOnly) {
    struct Case {
        const char* list;
        bool found;
    };
    const Case cases[] = {
        {"GL_ARB_vertex_buffer_object", true},
        {"GL_A GL_ARB_vertex_buffer_object GL_B", true},
        {"GL_A GL_ARB_vertex_buffer_object", true},
        {"GL_ARB_vertex_buffer_object_rgb32 GL_B", false},
        {"XGL_ARB_vertex_buffer_object", false},
        {"GL_ARB_vertex_buffer_objectX GL_ARB_vertex_buffer_object", true},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(extensionListHasWord(c.list, "GL_ARB_vertex_buffer_object"), c.found) << c.list;
    EXPECT_FALSE(extensionListHasWord(nullptr, "GL_ARB_vertex_buffer_object"));
}

int occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// One window for the program, opened in a temporary folder that sees the
// game folder's cube textures.
class WorldMesh : public HeadlessWorld {
protected:
    static void SetUpTestSuite() { worldtest::openWorldWindow(); }
    void SetUp() override {
        makeWorld(10.f, 16);  // regions of 160 units
        ASSERT_TRUE(GLManager::vboSupported);
    }
    // A cube of edge 20 in the middle of absolute region a.
    void cubeInRegion(const Int3& a, int type) {
        Vector3f c(float(a.x()) * 160.f + 80.f, float(a.y()) * 160.f + 80.f,
                   float(a.z()) * 160.f + 80.f);
        ASSERT_TRUE(world->addZone(Vector3f(20.f, 20.f, 20.f), c, type));
    }
    Vector3f centreOf(const Int3& a) {
        return Vector3f(float(a.x()) * 160.f + 80.f, float(a.y()) * 160.f + 80.f,
                        float(a.z()) * 160.f + 80.f);
    }
    int regionsWithMesh() {
        int n = 0;
        for (WorldRegion* r : worldIndexator->tableRegions) n += r->mesh != nullptr;
        return n;
    }
    // One frame of the world: use marks, update, drawing, texture release.
    std::string frame(const Vector3f& camera) {
        CaptureStdout();
        cubeTypeManager->clearCubeTypeUseMarks();
        worldIndexator->updateRegions(camera);
        worldIndexator->drawRegions(camera, false);
        cubeTypeManager->releaseIdleCubeTypeTextures();
        return GetCapturedStdout();
    }
};

TEST_F(WorldMesh, VertexBufferSetsBuildOpaqueThenLastEachInTextureOrder) {
    const Vector3f p[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const Vector2f t[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (bool supported : {true, false}) {
        GLManager::vboSupported = supported;
        VBOSet set;
        set.addQuad(p, 7, t);
        set.addQuad(p, 7, t);
        set.addTriangle(p, 3, t);
        set.batchFor(5);  // no geometry: no buffer
        VBOCounts counts = set.build();
        EXPECT_EQ(counts.buffers, 2);
        EXPECT_EQ(counts.vertices, 11);
        EXPECT_EQ(set.totalVertexCount, 11);
        ASSERT_EQ(set.buffers.size(), 2u);
        EXPECT_EQ(set.buffers[0]->texture, 3u);
        EXPECT_FALSE(set.buffers[0]->quads);
        EXPECT_EQ(set.buffers[0]->vertexCount, 3);
        EXPECT_EQ(set.buffers[1]->texture, 7u);
        EXPECT_TRUE(set.buffers[1]->quads);
        EXPECT_EQ(set.buffers[1]->vertexBuffer != 0, supported);
        set.draw();
    }
    GLManager::vboSupported = true;

    VBOSet set;
    set.addTriangle(p, 1, t);
    set.batchFor(1).drawLast = true;
    set.addQuad(p, 9, t);
    set.addTriangle(p, 9, t);
    set.addQuad(p, 2, t);
    set.build();
    std::vector<std::pair<unsigned, bool>> order;
    for (VBO* b : set.buffers) order.emplace_back(b->texture, b->quads);
    EXPECT_EQ(order, (std::vector<std::pair<unsigned, bool>>{
                         {2, true}, {9, true}, {9, false}, {1, false}}));
    EXPECT_EQ(glGetError(), 0u);
}

TEST_F(WorldMesh, FacesAgainstANeighbouringRegionsSolidCubesAreLeftOut) {
    // A 20-unit box in region 1 against a 40-unit box across x = 160 in
    // region 0: its face there is hidden when the big box stops movement.
    worldIndexator->activeDistance = 160.f;
    const Vector3f small(170, 10, 10), big(140, 20, 20);
    struct Case {
        const char* what;
        int bigType;
        int smallVertices;
    };
    const Case cases[] = {{"solid neighbour", solid, 4 * 5}, {"ghost neighbour", ghost, 4 * 6}};
    for (const Case& c : cases) {
        world->clearAllRegions();
        ASSERT_TRUE(world->addZone(Vector3f(40, 40, 40), big, c.bigType)) << c.what;
        ASSERT_TRUE(world->addZone(Vector3f(20, 20, 20), small, solid)) << c.what;
        WorldRegion* b = worldIndexator->getRegion(worldIndexator->toLocalIndex(small));
        frame(small);
        ASSERT_NE(b->mesh, nullptr) << c.what;
        EXPECT_EQ(b->mesh->totalVertexCount, c.smallVertices) << c.what;
    }

    // Taking the big box away shows the small box's face in the next frame:
    // the neighbour's change makes its mesh again at once.
    world->clearAllRegions();
    ASSERT_TRUE(world->addZone(Vector3f(40, 40, 40), big, solid));
    ASSERT_TRUE(world->addZone(Vector3f(20, 20, 20), small, solid));
    frame(small);
    WorldRegion* b = worldIndexator->getRegion(worldIndexator->toLocalIndex(small));
    EXPECT_EQ(b->mesh->totalVertexCount, 4 * 5);
    ASSERT_TRUE(worldIndexator->removeItemAt(big));
    frame(small);
    EXPECT_EQ(b->mesh->totalVertexCount, 4 * 6);
}

TEST_F(WorldMesh, StaticShadowsAndFullyShadowedFaces) {
    ASSERT_TRUE(world->addZone(Vector3f(20, 20, 20), Vector3f(50, 50, 50), solid));
    WorldRegion* r = worldIndexator->getRegion(worldIndexator->toLocalIndex(Vector3f(50, 50, 50)));
    CubeZone& z = r->zones[0];
    z.setShadowTriangles(SHADOW_POS_Y, {{-10, 10, -10}, {10, 10, -10}, {-10, 10, 10},
                                        {10, 10, 10}, {0, 10, 0}, {1, 10, 1},
                                        {5, 5, 5}});  // last point alone: ignored
    z.faceFullyShadowed[SHADOW_POS_Y] = true;
    CubeType* type = cubeTypeManager->cubeTypes[size_t(solid)];

    for (bool shadows : {true, false}) {
        worldSettings().staticShadows = shadows;
        r->discardMesh();
        VBOCounts counts = r->buildMesh();
        const unsigned plain = type->textureFace[FACE_TOP]->getTextureId();
        const unsigned dark = type->textureFaceShadowed[FACE_TOP]->getTextureId();
        const unsigned shadow = type->textureShadow->getTextureId();
        // Five faces under the plain texture, the top under the shadowed one,
        // then (with shadows) two triangles lifted 0.1 above the top.
        std::vector<std::pair<unsigned, int>> buffers;
        for (VBO* b : r->mesh->buffers) buffers.emplace_back(b->texture, b->vertexCount);
        std::vector<std::pair<unsigned, int>> want = {{plain, 20}, {dark, 4}};
        if (plain > dark) std::swap(want[0], want[1]);
        if (shadows) want.emplace_back(shadow, 6);
        EXPECT_EQ(buffers, want) << "shadows " << shadows;
        EXPECT_EQ(counts.vertices, shadows ? 30 : 24);
    }
    worldSettings().staticShadows = true;
}

TEST_F(WorldMesh, CubeTypeTexturesFollowTheCamera) {
    cubeInRegion(Int3(0, 0, 0), solid);
    cubeInRegion(Int3(5, 0, 0), ghost);
    CubeType* near = cubeTypeManager->cubeTypes[size_t(solid)];
    CubeType* far = cubeTypeManager->cubeTypes[size_t(ghost)];
    const int unused = world->addCubeType(sameNames("sand.png"), {true, true, true}, true);

    std::string out = frame(centreOf(Int3(0, 0, 0)));
    EXPECT_TRUE(near->texturesLoaded());
    EXPECT_FALSE(far->texturesLoaded());
    EXPECT_EQ(out.find("Free unused texture"), std::string::npos) << out;

    // Going to region 5 frees the first type's textures in that very frame.
    out = frame(centreOf(Int3(5, 0, 0)));
    EXPECT_FALSE(near->texturesLoaded());
    EXPECT_TRUE(far->texturesLoaded());
    EXPECT_EQ(occurrences(out, "Free unused texture for CubeType ...\n"), 1) << out;
    EXPECT_EQ(occurrences(out, " ... free unused texture done\n"), 1) << out;
    EXPECT_LT(out.find("Free unused"), out.find(" ... free unused")) << out;
    out = frame(centreOf(Int3(5, 0, 0)));
    EXPECT_EQ(out.find("Free unused texture"), std::string::npos) << out;

    // A previewed type keeps its textures although no zone uses it.
    CubeType* shown = cubeTypeManager->cubeTypes[size_t(unused)];
    shown->previewed = true;
    shown->loadTextures();
    frame(centreOf(Int3(5, 0, 0)));
    EXPECT_TRUE(shown->texturesLoaded());
    shown->previewed = false;
    out = frame(centreOf(Int3(5, 0, 0)));
    EXPECT_FALSE(shown->texturesLoaded());

    // A type never meshed says nothing when it goes.
    const int idle = world->addCubeType(sameNames("snow.png"), {true, true, true}, true);
    ASSERT_EQ(idle, world->getNbCubeType() - 1);
    CaptureStdout();
    world->removeLastCubeType();
    EXPECT_EQ(GetCapturedStdout(), "");
}

TEST_F(WorldMesh, RedefinedTypeHasItsNewTexturesAtOnce) {
    cubeInRegion(Int3(0, 0, 0), solid);
    WorldRegion* r = worldIndexator->getRegion(worldIndexator->toLocalIndex(centreOf(Int3(0, 0, 0))));
    r->buildMesh();
    CubeType* type = cubeTypeManager->cubeTypes[size_t(solid)];
    CaptureStdout();
    type->redefine({"snow.png", "dirt.png", "brick.png", "brick.png", "brick.png", "brick.png"},
                   {false, false, false}, false);
    GetCapturedStdout();
    EXPECT_TRUE(type->texturesLoaded());
    EXPECT_NE(type->textureShadow, nullptr);
    EXPECT_EQ(type->textureFace[FACE_TOP]->images[0]->name, "cube_textures/snow.png");
    EXPECT_EQ(type->textureFaceShadowed[FACE_FRONT]->images[0]->name,
              "cube_shadowed_textures/brick.png");
    EXPECT_FALSE(type->repeatTexture);
    EXPECT_FALSE(type->collidable);
    EXPECT_FALSE(worldIndexator->collidesWithPoint(centreOf(Int3(0, 0, 0))));
}

TEST_F(WorldMesh, RegionsAreMeshedOneShellRegionPerFrame) {
    for (int x = 0; x < 6; ++x) cubeInRegion(Int3(x, 0, 0), solid);
    ASSERT_EQ(worldIndexator->tableRegionSize, Int3(7, 2, 2));
    worldIndexator->activeDistance = 0.f;  // the camera's region and a shell around it

    // The shell cells inside the table around region 0: x -1..1, y -1..0,
    // z -1..0, without the camera's own region: 11 of them, one with a
    // zone. Empty regions get their (empty) mesh at once, without using
    // the frame's one region ahead.
    std::string out = frame(centreOf(Int3(0, 0, 0)));
    EXPECT_NE(out.find("Loaded 1 regions (1 VBO, 24 vertices)\n"), std::string::npos) << out;
    EXPECT_EQ(regionsWithMesh(), 12);
    out = frame(centreOf(Int3(0, 0, 0)));
    EXPECT_EQ(out.find("Loaded"), std::string::npos) << out;
    EXPECT_EQ(regionsWithMesh(), 12);

    // Region 1 was meshed ahead on the shell: entering it loads nothing.
    out = frame(centreOf(Int3(1, 0, 0)));
    EXPECT_EQ(out.find("Loaded"), std::string::npos) << out;
    EXPECT_EQ(out.find("Removed"), std::string::npos) << "only empty meshes were dropped";

    // Region 3 is two regions on: not meshed ahead, so it is loaded now.
    out = frame(centreOf(Int3(3, 0, 0)));
    EXPECT_NE(out.find("Loaded 1 regions (1 VBO, 24 vertices)\n"), std::string::npos) << out;
    // Regions 0 and 1 are left behind with meshes holding vertices.
    EXPECT_NE(out.find("Removed 2 regions\n"), std::string::npos) << out;

    // Without progressive loading the shell is left alone.
    worldIndexator->setProgressiveLoading(false);
    worldIndexator->discardAllMeshes();
    out = frame(centreOf(Int3(3, 0, 0)));
    EXPECT_EQ(regionsWithMesh(), 1);
    worldIndexator->setProgressiveLoading(true);
}

TEST_F(WorldMesh, RegionsThatGetContentNearAStillCameraAreDrawnAtOnce) {
    cubeInRegion(Int3(0, 0, 0), solid);
    worldIndexator->activeDistance = 160.f;  // regions 0 and 1 away are drawn
    const Vector3f camera = centreOf(Int3(0, 0, 0));
    std::string out = frame(camera);
    EXPECT_NE(out.find("Loaded 1 regions (1 VBO, 24 vertices)\n"), std::string::npos) << out;
    out = frame(camera);
    EXPECT_EQ(out.find("Loaded"), std::string::npos) << out;

    // A zone placed in an empty region next to the camera, and content put
    // back into another one (as undoing does), show in the next frame (both
    // regions are in the table already: it does not grow).
    cubeInRegion(Int3(-1, 0, 0), solid);
    out = frame(camera);
    EXPECT_NE(out.find("Loaded 1 regions (1 VBO, 24 vertices)\n"), std::string::npos) << out;
    const Vector3f otherCentre = centreOf(Int3(0, 0, -1));
    WorldRegion* other = worldIndexator->getRegion(worldIndexator->toLocalIndex(otherCentre));
    ASSERT_FALSE(other->hasContent());
    other->replaceContent({CubeZone(Vector3f(20.f, 20.f, 20.f), otherCentre, solid)}, {});
    out = frame(camera);
    EXPECT_NE(out.find("Loaded 1 regions (1 VBO, 24 vertices)\n"), std::string::npos) << out;
    EXPECT_EQ(worldIndexator->lastFrame.regionsDrawn, 3);

    // A new table (the world cleared and built again) is walked afresh.
    world->clearAllRegions();
    cubeInRegion(Int3(0, 0, 0), solid);
    out = frame(camera);
    EXPECT_NE(out.find("Loaded 1 regions (1 VBO, 24 vertices)\n"), std::string::npos) << out;
    EXPECT_EQ(worldIndexator->lastFrame.regionsDrawn, 1);
}

TEST_F(WorldMesh, RegionsBelowZeroAreDrawnOnlyWhenAskedFor) {
    cubeInRegion(Int3(0, -1, 0), solid);
    worldIndexator->progressiveLoading = false;
    WorldRegion* low = worldIndexator->getRegion(worldIndexator->toLocalIndex(centreOf(Int3(0, -1, 0))));
    worldSettings().renderUnderWater = false;
    std::string out = frame(centreOf(Int3(0, -1, 0)));
    EXPECT_EQ(out.find("Loaded"), std::string::npos) << out;
    EXPECT_EQ(low->mesh, nullptr);
    worldSettings().renderUnderWater = true;
    out = frame(centreOf(Int3(0, -1, 0)));
    EXPECT_NE(out.find("Loaded 1 regions"), std::string::npos) << out;
    worldSettings().renderUnderWater = false;
}

TEST_F(WorldMesh, RegionBoxesAndObjectsAreDrawnWithoutGLErrors) {
    cubeInRegion(Int3(0, 0, 0), solid);
    world->addObject(centreOf(Int3(0, 0, 0)), 0);
    int drawn = 0;
    static int* counter = nullptr;
    counter = &drawn;
    customObjectHooks().draw = [](CustomObject&) { ++*counter; };
    CaptureStdout();
    worldIndexator->drawRegions(centreOf(Int3(0, 0, 0)), true);
    GetCapturedStdout();
    customObjectHooks().draw = nullptr;
    EXPECT_EQ(drawn, 1);
    EXPECT_EQ(glGetError(), 0u);
}

}  // namespace
