// The per-frame half of the region grid: the update and the drawing of the
// regions around the camera, the region boxes of the editor and the
// progress bar of long region loops.
#include "world/WorldIndexator.h"

#include "Camera.h"
#include "world/CubeTypeManager.h"
#include "DeviceManager.h"
#include "FailCheck.h"
#include "GLManager.h"
#include "Scene2D.h"
#include "Scene3D.h"
#include "world/WorldRegion.h"
#include "platform/Platform.h"

#include <GL/glew.h>

#include <iostream>

namespace {

bool canDraw() {
    return GLManager::scene2D != nullptr && GLManager::scene3D != nullptr &&
           platform::hasCurrentWindow();
}

Vector3f sceneCameraPosition() {
    CK_CHECK_MSG(GLManager::scene3D != NULL && GLManager::scene3D->camera != NULL,
                 "the regions are updated and drawn around the camera");
    return GLManager::scene3D->camera->position;
}

}  // namespace

void WorldIndexator::beginRegionDrawing() {
    if (!canDraw()) return;
    glEnable(GL_TEXTURE_2D);
    glPolygonMode(GL_BACK, GL_LINE);
    glPolygonMode(GL_FRONT, GL_FILL);
    glEnable(GL_CULL_FACE);
    GLManager::scene3D->setLighting(false);
}

void WorldIndexator::updateRegions() { updateRegions(sceneCameraPosition()); }

void WorldIndexator::updateRegions(const Vector3f& cameraPosition) {
    Int3 c = toLocalIndex(cameraPosition);
    int32_t r = static_cast<int32_t>(activeDistance / sizeOneRegion) + 1;
    beginRegionDrawing();

    std::vector<MovedObject> movedObjects;
    for (int32_t x = c.x() - r; x <= c.x() + r; ++x)
        for (int32_t y = c.y() - r; y <= c.y() + r; ++y)
            for (int32_t z = c.z() - r; z <= c.z() + r; ++z) {
                Int3 l(x, y, z);
                if (isInsideTable(l)) getRegion(l)->update(movedObjects);
            }

    // Objects that moved are filed again only now, so none is stepped twice.
    // An object moved where the table cannot reach stays where it was.
    for (MovedObject& moved : movedObjects) {
        CustomObject& object = moved.object;
        Int3 index;
        if (!findRegionForBox(object.position, Vector3f(0.f, 0.f, 0.f), index)) {
            object.position = moved.from;
            bool isOk = findRegionForBox(object.position, Vector3f(0.f, 0.f, 0.f), index);
            CK_CHECK(isOk);
        }
        WorldRegion* wr = getRegion(index);
        wr->discardMesh();
        CustomObject& filed = wr->appendObject(object);
        if (const auto movedHook = customObjectHooks().moved) movedHook(&object, &filed);
    }

    int removed = 0;
    for (WorldRegion* wr : tableRegions) {
        bool wasVisited = wr->visited;
        wr->visited = false;
        if (!wasVisited && wr->mesh != nullptr) {
            if (wr->mesh->totalVertexCount > 0) ++removed;
            wr->discardMesh();
        }
    }
    if (removed > 0) std::cout << "Removed " << removed << " regions" << std::endl;
}

void WorldIndexator::drawRegions(bool showBoxes) {
    drawRegions(sceneCameraPosition(), showBoxes, frustumCulling);
}

VBOCounts WorldIndexator::meshForFrame(WorldRegion* wr, bool urgent, int64_t frameStart,
                                       bool& builtOnFrameThread) {
    if (wr->mesh != nullptr) return VBOCounts();
    // A region without zones needs no meshing: its mesh is empty at once.
    if (wr->zones.empty()) return wr->setEmptyMesh();
    if (!meshWorkers) {
        // On the frame thread: every region that must be drawn, and at
        // most one region ahead per frame.
        if (!urgent && builtOnFrameThread) return VBOCounts();
        if (!urgent) builtOnFrameThread = true;
        ++lastFrame.regionsMeshed;
        return wr->buildMesh();
    }
    wr->startMeshJob(*meshWorkers, urgent);
    if (!wr->meshJobDone()) return VBOCounts();
    // Uploads share a time budget; the first one of a frame always goes.
    if (lastFrame.regionsMeshed > 0 &&
        platform::monotonicMicros() - frameStart > meshUploadBudgetMicros)
        return VBOCounts();
    ++lastFrame.regionsMeshed;
    return wr->finishMeshJob();
}

namespace {

// The six planes of the view volume from the projection and view matrices
// (column-major): a box is outside when it lies wholly behind one of them.
struct ViewVolume {
    float planes[6][4];
    bool valid = false;

    void set(const float projection[16], const float view[16]) {
        float m[16];
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) {
                float sum = 0.f;
                for (int k = 0; k < 4; ++k) sum += projection[k * 4 + r] * view[c * 4 + k];
                m[c * 4 + r] = sum;
            }
        for (int i = 0; i < 3; ++i)
            for (int sign = 0; sign < 2; ++sign) {
                float* p = planes[i * 2 + sign];
                for (int c = 0; c < 4; ++c)
                    p[c] = m[c * 4 + 3] + (sign == 0 ? m[c * 4 + i] : -m[c * 4 + i]);
            }
        // A degenerate matrix (no view set up) culls nothing.
        valid = false;
        for (auto& p : planes)
            if (p[0] != 0.f || p[1] != 0.f || p[2] != 0.f) valid = true;
    }
    bool outside(const Vector3f& lo, const Vector3f& hi) const {
        if (!valid) return false;
        for (const auto& p : planes) {
            float x = p[0] >= 0.f ? hi.x() : lo.x();
            float y = p[1] >= 0.f ? hi.y() : lo.y();
            float z = p[2] >= 0.f ? hi.z() : lo.z();
            if (p[0] * x + p[1] * y + p[2] * z + p[3] < 0.f) return true;
        }
        return false;
    }
};

}  // namespace

void WorldIndexator::drawRegions(const Vector3f& cameraPosition, bool showBoxes, bool cull) {
    Int3 c = toLocalIndex(cameraPosition);
    int32_t r = static_cast<int32_t>(activeDistance / sizeOneRegion) + 1;
    beginRegionDrawing();
    bool renderUnderWater =
        deviceManager != nullptr && deviceManager->config.getBool("render_under_water");
    const int64_t frameStart = platform::monotonicMicros();
    lastFrame = FrameStats();

    ViewVolume volume;
    if (cull && canDraw()) {
        float projection[16];
        glGetFloatv(GL_PROJECTION_MATRIX, projection);
        volume.set(projection, GLManager::scene3D->viewMatrix);
    }
    // Custom objects may reach out of their region: the test box is
    // widened by half a region.
    const float margin = sizeOneRegion * 0.5f;

    bool built = false;
    int loaded = 0;
    int64_t buffers = 0, vertices = 0;
    for (int32_t x = c.x() - r; x <= c.x() + r; ++x)
        for (int32_t y = c.y() - r; y <= c.y() + r; ++y)
            for (int32_t z = c.z() - r; z <= c.z() + r; ++z) {
                Int3 l(x, y, z);
                if (!isInsideTable(l)) continue;
                WorldRegion* wr = getRegion(l);
                bool shell = x == c.x() - r || x == c.x() + r || y == c.y() - r ||
                             y == c.y() + r || z == c.z() - r || z == c.z() + r;
                if (shell) {
                    // Regions on the edge are meshed ahead, not drawn.
                    if (progressiveLoading && wr->mesh == nullptr)
                        meshForFrame(wr, false, frameStart, built);
                    continue;
                }
                if (renderUnderWater || y + tableRegionOrigin.y() >= 0) {
                    bool onFrameThread = true;
                    VBOCounts counts = meshForFrame(wr, true, frameStart, onFrameThread);
                    if (counts.buffers > 0) {
                        ++loaded;
                        buffers += counts.buffers;
                        vertices += counts.vertices;
                    }
                    Int3 a = l + tableRegionOrigin;
                    Vector3f lo(float(a.x()) * sizeOneRegion - margin,
                                float(a.y()) * sizeOneRegion - margin,
                                float(a.z()) * sizeOneRegion - margin);
                    Vector3f hi = lo + Vector3f(sizeOneRegion + 2.f * margin,
                                                sizeOneRegion + 2.f * margin,
                                                sizeOneRegion + 2.f * margin);
                    if (!volume.outside(lo, hi)) {
                        wr->drawContent(true);
                        if (wr->mesh != nullptr && wr->mesh->totalVertexCount > 0) {
                            ++lastFrame.regionsDrawn;
                            lastFrame.quads += wr->mesh->quadVertexCount / 4;
                        }
                    }
                }
                if (showBoxes) drawRegionBox(l);
            }
    if (loaded >= 1)
        std::cout << "Loaded " << loaded << " regions (" << buffers << " VBO, " << vertices
                  << " vertices)" << std::endl;
}

void WorldIndexator::drawRegionBox(const Int3& local) {
    if (!canDraw()) return;
    GLfloat previous[4];
    glGetFloatv(GL_CURRENT_COLOR, previous);
    glDisable(GL_TEXTURE_2D);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glDisable(GL_CULL_FACE);
    glColor4ub(GLManager::currentColour.r, GLManager::currentColour.g, GLManager::currentColour.b,
               GLManager::currentColour.a);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadMatrixf(GLManager::scene3D->viewMatrix);
    Int3 a = local + tableRegionOrigin;
    glTranslatef((float(a.x()) + 0.5f) * sizeOneRegion, (float(a.y()) + 0.5f) * sizeOneRegion,
                 (float(a.z()) + 0.5f) * sizeOneRegion);
    drawBox(nullptr, false, Vector3f(sizeOneRegion, sizeOneRegion, sizeOneRegion),
            Vector3f(1.f, 1.f, 1.f));
    glPopMatrix();
    glEnable(GL_TEXTURE_2D);
    glPolygonMode(GL_BACK, GL_LINE);
    glPolygonMode(GL_FRONT, GL_FILL);
    glEnable(GL_CULL_FACE);
    glColor4fv(previous);
}

int64_t progressBarEnd(bool loading, const Int3& cell, const Int3& total, int64_t W) {
    int64_t sx = total.x(), sy = total.y(), sz = total.z();
    int64_t i = cell.x(), j = cell.y(), k = cell.z();
    int64_t cells = sx * sy * sz;
    return loading ? (k + sz * (j + sy * i)) * (W - 20) / cells + 10
                   : W - (sz * sy * i + k + sz * j) * (W - 20) / cells - 10;
}

void WorldIndexator::beginLoadingProgress() {
    progressClock = platform::monotonicMicros();
    if (!canDraw()) return;
    GLManager::scene2D->apply();
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glCullFace(GL_FRONT);
}

void WorldIndexator::progressStep(bool loading, const Int3& cell, const Int3& total) {
    if (!canDraw()) return;
    int64_t now = platform::monotonicMicros();
    if (now - progressClock <= 100000) return;
    progressClock = now;

    int64_t p = progressBarEnd(loading, cell, total, GLManager::scene2D->spaceSize.x());
    drawProgressBar(p, GLManager::currentColour);
    GLManager::swapBuffers();
}

void drawProgressBar(int64_t end, const Colour& colour) {
    Scene2D* scene = GLManager::scene2D;
    int64_t W = scene->spaceSize.x(), H = scene->spaceSize.y();
    glDisable(GL_TEXTURE_2D);
    glColor4ub(colour.r, colour.g, colour.b, colour.a);
    glBegin(GL_LINE_LOOP);
    glVertex2f(10.f, float(H - 50));
    glVertex2f(float(W - 10), float(H - 50));
    glVertex2f(float(W - 10), float(H - 30));
    glVertex2f(10.f, float(H - 30));
    glEnd();
    glBegin(GL_QUADS);
    glVertex2f(10.f, float(H - 50));
    glVertex2f(float(end), float(H - 50));
    glVertex2f(float(end), float(H - 30));
    glVertex2f(10.f, float(H - 30));
    glEnd();
}
