// A cube type redefined through the question series while a mesh worker
// still has jobs pending, on the demo world: drawn until no job is left,
// the picture and the regions drawn are those of the same view meshed on
// the frame thread, and the new look shows. Every wait is bounded by a
// count of frames and by a time limit, so a worker that never finishes
// fails the test instead of hanging it. The pictures are kept under the
// build folder (test-artefacts/).
#include "EditorFixture.h"

#include "Pictures.h"
#include "Scene3D.h"
#include "TestSupport.h"
#include "world/CubeTypeManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

using editortest::EditorTest;

namespace {

class EditorMeshWorkerTest : public EditorTest {
protected:
    const Vector3f eye{640.f, 450.f, 640.f};
    const Vector3f angles{-50.f, 0.f, 0.f};

    // One frame as the game draws it; the window's picture, top row first.
    Bytes frame() {
        testsupport::beginWorldView(eye, angles);
        worldIndexator->updateRegions(eye);
        worldIndexator->drawRegions(eye, false, false);
        return testsupport::readWindowPicture(GLManager::windowWidth, GLManager::windowHeight);
    }
    static bool jobsPending() {
        return std::any_of(worldIndexator->tableRegions.begin(),
                           worldIndexator->tableRegions.end(),
                           [](const WorldRegion* r) { return r->pendingMesh != nullptr; });
    }
    // Frames until one makes no mesh with no job left; false when the
    // bounds ran out first.
    bool settle() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        for (int i = 0; i < 100000 && std::chrono::steady_clock::now() < deadline; ++i) {
            frame();
            if (worldIndexator->lastFrame.regionsMeshed == 0 && !jobsPending()) return true;
        }
        return false;
    }
    static void keep(const Bytes& picture, const std::string& name) {
        testsupport::keepPicture(picture, GLManager::windowWidth, GLManager::windowHeight,
                                 name + ".png");
    }
};

}  // namespace

TEST_F(EditorMeshWorkerTest, ACubeTypeRedefinedWithJobsPendingDrawsAsTheFrameThreadWould) {
    editor.reset();
    world.reset();
    world.reset(new IndexedWorld(10.f, 16));
    testing::internal::CaptureStdout();
    world->loadWorldFrom(testsupport::gameDir() + "/world.dat");
    // Random texture shifts would differ from one meshing to the next.
    for (CubeType* type : cubeTypeManager->cubeTypes) type->fixedTextureOffset = true;
    editor.reset(new Editor3D(&editortest::testFont(), world.get()));
    worldIndexator->activeDistance = 600.f;
    GLManager::scene3D->farDistance = 3000.f;
    // The grass: the type with grass on top.
    int32_t ground = -1;
    for (int32_t t = 0; t < world->getNbCubeType() && ground < 0; ++t)
        if (world->getCubeType(t)->textureFaceName[0] == "grass_top.png") ground = t;
    ASSERT_GE(ground, 0);

    worldIndexator->setMeshThreads(1);
    ASSERT_TRUE(settle()) << "the meshes were never all made";
    const Bytes before = frame();

    // Moved so that the worker has a queue, then redefined at once.
    worldIndexator->discardAllMeshes();
    frame();
    ASSERT_TRUE(jobsPending()) << "the worker has jobs while the type changes";
    editor->currentCubeType = ground;
    press({'m'}, {F3});
    ASSERT_EQ(editor->questionStep, 1);
    typeText("sand.png");
    press({KEY_ENTER, KEY_ENTER, KEY_ENTER, KEY_ENTER, KEY_ENTER, KEY_ENTER, 'n', 'n', 'n', 'y'});
    ASSERT_EQ(editor->questionStep, 0);
    ASSERT_EQ(world->getCubeType(ground)->textureFaceName[0], "sand.png");
    world->getCubeType(ground)->fixedTextureOffset = true;
    ASSERT_TRUE(settle()) << "the meshes were never all made after the change";
    const Bytes byWorker = frame();
    const int drawnByWorker = worldIndexator->lastFrame.regionsDrawn;

    worldIndexator->setMeshThreads(0);
    worldIndexator->discardAllMeshes();
    ASSERT_TRUE(settle());
    const Bytes byFrame = frame();
    const int drawnByFrame = worldIndexator->lastFrame.regionsDrawn;
    testing::internal::GetCapturedStdout();

    keep(before, "mesh-worker-before-change");
    keep(byWorker, "mesh-worker-after-change");
    keep(byFrame, "mesh-frame-thread-after-change");
    const int w = GLManager::windowWidth, h = GLManager::windowHeight;
    EXPECT_EQ(drawnByWorker, drawnByFrame);
    EXPECT_GT(drawnByWorker, 10);
    EXPECT_LE(testsupport::differingPixels(byWorker, byFrame), w * h / 500) << "the same picture";
    EXPECT_GT(testsupport::differingPixels(before, byWorker), w * h / 20) << "the new ground shows";
}
