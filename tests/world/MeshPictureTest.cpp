// The starter world drawn with covered and merged region meshes against the
// same view drawn with one quad per visible face, and drawn from the shared
// vertex pool against each region drawing its own buffers: the pictures
// must match within a few stray pixels along edges; and a view drawn from
// blocks of regions kept from the frame before (settled) against the same
// view drawn region by region, before and after an edit. The pictures are
// kept under the build folder (test-artefacts/).
#include "WorldTestSupport.h"

#include "Camera.h"
#include "DeviceManager.h"
#include "GLManager.h"
#include "Pictures.h"
#include "Scene3D.h"
#include "TestSupport.h"
#include "world/RegionMesher.h"
#include "world/WorldSettings.h"

#include <GL/glew.h>

#include <cstdlib>

using worldtest::HeadlessWorld;

namespace {

class MeshPicture : public HeadlessWorld {
protected:
    static void SetUpTestSuite() { worldtest::openWorldWindow(); }

    void loadWorldUnshifted() {
        testing::internal::CaptureStdout();
        world->loadWorldFrom(testsupport::gameDir() + "/world.dat");
        testing::internal::GetCapturedStdout();
        // Shifted textures draw new random shifts at every meshing, which
        // would make two pictures differ; they are drawn unshifted here.
        for (CubeType* type : cubeTypeManager->cubeTypes) type->fixedTextureOffset = true;
        worldIndexator->activeDistance = 1500.f;
        worldIndexator->progressiveLoading = false;
        deviceManager->config.boolTable["render_under_water"] = true;
        GLManager::scene3D->farDistance = 3000.f;
    }

    // Keeps both pictures and checks that they show the world and differ
    // in a few pixels at most.
    void expectSamePicture(const Bytes& a, const Bytes& b, const std::string& nameA,
                           const std::string& nameB) {
        const int w = GLManager::windowWidth, h = GLManager::windowHeight;
        testsupport::keepPicture(a, w, h, nameA + ".png");
        testsupport::keepPicture(b, w, h, nameB + ".png");
        const int differing = testsupport::differingPixels(a, b);
        int sky = 0;
        for (size_t p = 0; p + 2 < a.size(); p += 3)
            sky += a[p] == 51 && a[p + 1] == 76 && a[p + 2] == 229;
        EXPECT_LT(sky, w * h * 3 / 4) << nameA << ": the view shows the world";
        EXPECT_LE(differing, w * h / 500) << nameA << " against " << nameB << ": pixels that differ";
    }

    // Half-transparent texels (glass, the leaves' edges) blend with
    // whatever was drawn before them, which depends on the drawing order in
    // every way of drawing (region by region, page by page, block by
    // block); they are made opaque so that the pictures compare everything
    // else.
    static void makeHalfTransparentTexturesOpaque() {
        for (CubeType* type : cubeTypeManager->cubeTypes) {
            CubeFaceNames names = type->textureFaceName;
            bool glass = false;
            for (std::string& n : names)
                if (n == "glass.png" || n == "leaves.png") {
                    n = "planks.png";
                    glass = true;
                }
            if (!glass) continue;
            testing::internal::CaptureStdout();
            type->redefine(names, {type->repeatTexture, type->keepTextureScale, true}, type->collidable);
            testing::internal::GetCapturedStdout();
        }
    }

    // Draws the loaded world from eye toward angles and reads the window;
    // fresh: from new meshes, each region on its own.
    Bytes picture(const Vector3f& eye, const Vector3f& angles, bool fresh = true) {
        testsupport::beginWorldView(eye, angles);
        if (fresh) worldIndexator->discardAllMeshes();
        testing::internal::CaptureStdout();
        worldIndexator->drawRegions(eye, false);
        testing::internal::GetCapturedStdout();
        return testsupport::readWindowPicture(GLManager::windowWidth, GLManager::windowHeight);
    }
};

struct View {
    const char* name;
    Vector3f eye, angles;
};
const View views[] = {
    {"houses", Vector3f(-60.f, 120.f, 200.f), Vector3f(-25.f, 20.f, 0.f)},
    {"stairs", Vector3f(150.f, 60.f, -40.f), Vector3f(-20.f, 60.f, 0.f)},
    {"above", Vector3f(0.f, 500.f, 0.f), Vector3f(-80.f, 0.f, 0.f)},
};

TEST_F(MeshPicture, MergedMeshesDrawTheSamePicture) {
    loadWorldUnshifted();
    for (const View& v : views) {
        worldSettings().meshCoverAndMerge = false;
        Bytes plain = picture(v.eye, v.angles);
        worldSettings().meshCoverAndMerge = true;
        Bytes merged = picture(v.eye, v.angles);
        expectSamePicture(plain, merged, std::string("mesh-") + v.name + "-plain",
                          std::string("mesh-") + v.name + "-merged");
    }
}

TEST_F(MeshPicture, SharedPoolDrawsTheSamePictureInFewerCalls) {
    loadWorldUnshifted();
    makeHalfTransparentTexturesOpaque();
    for (const View& v : views) {
        worldIndexator->setPooledDrawing(false);
        Bytes own = picture(v.eye, v.angles);
        const int64_t ownCalls = worldIndexator->lastFrame.drawCalls;
        worldIndexator->setPooledDrawing(true);
        Bytes pooled = picture(v.eye, v.angles);
        const int64_t pooledCalls = worldIndexator->lastFrame.drawCalls;
        expectSamePicture(own, pooled, std::string("mesh-") + v.name + "-own-buffers",
                          std::string("mesh-") + v.name + "-pooled");
        EXPECT_LT(pooledCalls, ownCalls) << v.name;
        EXPECT_GT(pooledCalls, 0) << v.name;
    }
}

TEST_F(MeshPicture, SettledBlocksDrawWhatRegionByRegionDrawsAlsoAfterAnEdit) {
    loadWorldUnshifted();
    makeHalfTransparentTexturesOpaque();
    struct Figures {
        int drawn, inView;
        int64_t quads, triangles;
    };
    auto figures = [] {
        const WorldIndexator::FrameStats& f = worldIndexator->lastFrame;
        return Figures{f.regionsDrawn, f.regionsInView, f.quads, f.triangles};
    };
    auto expectSameFigures = [](const Figures& a, const Figures& b, const std::string& what) {
        EXPECT_EQ(a.drawn, b.drawn) << what;
        EXPECT_EQ(a.inView, b.inView) << what;
        EXPECT_EQ(a.quads, b.quads) << what;
        EXPECT_EQ(a.triangles, b.triangles) << what;
    };
    // At 1500 every block lies wholly within the view distance; at 300 the
    // blocks near the camera lie partly beyond it.
    for (float distance : {1500.f, 300.f}) {
        worldIndexator->activeDistance = distance;
        for (const View& v : views) {
            const std::string name = std::string("mesh-") + v.name + (distance < 1000.f ? "-near" : "");
            Bytes fresh = picture(v.eye, v.angles);
            const Figures freshFigures = figures();
            EXPECT_EQ(worldIndexator->lastFrame.settledBlocks, 0) << name;
            if (freshFigures.drawn == 0) continue;  // nothing within reach
            Bytes settled = picture(v.eye, v.angles, false);
            EXPECT_GT(worldIndexator->lastFrame.settledBlocks, 0) << name << ": blocks were kept";
            expectSameFigures(freshFigures, figures(), name);
            expectSamePicture(fresh, settled, name + "-by-regions", name + "-by-blocks");
        }
    }
    worldIndexator->activeDistance = 1500.f;
    // The regions under the view from above are emptied: the
    // next frame shows it without waiting, and the blocks settle again.
    const View& above = views[2];
    picture(above.eye, above.angles, false);
    Bytes before = picture(above.eye, above.angles, false);
    ASSERT_GT(worldIndexator->lastFrame.settledBlocks, 0);
    testing::internal::CaptureStdout();
    WorldIndexator& grid = *worldIndexator;
    for (int32_t x = 0; x < grid.tableRegionSize.x(); ++x)
        for (int32_t y = 0; y < grid.tableRegionSize.y(); ++y)
            for (int32_t z = 0; z < grid.tableRegionSize.z(); ++z) {
                const Int3 a = Int3(x, y, z) + grid.tableRegionOrigin;
                const Vector3f centre((float(a.x()) + 0.5f) * grid.sizeOneRegion,
                                      (float(a.y()) + 0.5f) * grid.sizeOneRegion,
                                      (float(a.z()) + 0.5f) * grid.sizeOneRegion);
                if (std::fabs(centre.x()) < 64.f && std::fabs(centre.z()) < 64.f) grid.clearRegionAt(centre);
            }
    testing::internal::GetCapturedStdout();
    Bytes edited = picture(above.eye, above.angles, false);
    const Figures editedFigures = figures();
    Bytes settledAgain = picture(above.eye, above.angles, false);
    EXPECT_GT(worldIndexator->lastFrame.settledBlocks, 0);
    expectSameFigures(editedFigures, figures(), "after the edit");
    Bytes fresh = picture(above.eye, above.angles);
    expectSameFigures(editedFigures, figures(), "after the edit, fresh meshes");
    expectSamePicture(fresh, edited, "mesh-edited-by-regions", "mesh-edited-next-frame");
    expectSamePicture(fresh, settledAgain, "mesh-edited-by-regions", "mesh-edited-by-blocks");
    int changed = 0;
    for (size_t p = 0; p + 2 < before.size(); p += 3)
        changed += before[p] != edited[p] || before[p + 1] != edited[p + 1] || before[p + 2] != edited[p + 2];
    EXPECT_GT(changed, 320 * 240 / 20) << "the emptied columns show";
}

}  // namespace
