// A cube type redefined through the question series while a mesh worker
// still has jobs pending, on the demo world: drawn until no job is left,
// the picture and the regions drawn are those of the same view meshed on
// the frame thread, and the new look shows. Every wait is bounded by a
// count of frames and by a time limit, so a worker that never finishes
// fails the test instead of hanging it. The pictures are kept under the
// build folder (test-artefacts/).
#include "EditorFixture.h"

#include "Camera.h"
#include "ImageFiles.h"
#include "Scene3D.h"
#include "world/CubeTypeManager.h"

#include <GL/gl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>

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
        Scene3D* scene = GLManager::scene3D;
        scene->camera->position = eye;
        scene->camera->setRotation(angles);
        glClearColor(0.2f, 0.3f, 0.9f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        scene->setupView();
        worldIndexator->updateRegions(eye);
        worldIndexator->drawRegions(eye, false, false);
        glFinish();
        const int w = GLManager::windowWidth, h = GLManager::windowHeight;
        Bytes pixels(size_t(w) * size_t(h) * 3), flipped(pixels.size());
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        for (int y = 0; y < h; ++y)
            std::copy(pixels.begin() + ptrdiff_t(y) * w * 3,
                      pixels.begin() + ptrdiff_t(y + 1) * w * 3,
                      flipped.begin() + ptrdiff_t(h - 1 - y) * w * 3);
        return flipped;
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
    static int differingPixels(const Bytes& a, const Bytes& b) {
        int n = 0;
        for (size_t p = 0; p + 2 < a.size(); p += 3) {
            int d = 0;
            for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int(a[p + c]) - int(b[p + c])));
            n += d > 24;
        }
        return n;
    }
    static void keep(const Bytes& picture, const std::string& name) {
        mkdir(BLOCKSCAPE_ARTEFACT_DIR, 0755);
        writePng(std::string(BLOCKSCAPE_ARTEFACT_DIR) + "/" + name + ".png",
                 GLManager::windowWidth, GLManager::windowHeight, PNG_COLOR_TYPE_RGB, 8, picture);
    }
};

}  // namespace

TEST_F(EditorMeshWorkerTest, ACubeTypeRedefinedWithJobsPendingDrawsAsTheFrameThreadWould) {
    editor.reset();
    world.reset();
    world.reset(new IndexedWorld(10.f, 16));
    testing::internal::CaptureStdout();
    world->loadWorldFrom(BLOCKSCAPE_GAME_DIR "/world.dat");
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
    EXPECT_LE(differingPixels(byWorker, byFrame), w * h / 500) << "the same picture";
    EXPECT_GT(differingPixels(before, byWorker), w * h / 20) << "the new ground shows";
}
