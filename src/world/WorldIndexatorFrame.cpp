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

    std::vector<CustomObject> movedObjects;
    for (int32_t x = c.x() - r; x <= c.x() + r; ++x)
        for (int32_t y = c.y() - r; y <= c.y() + r; ++y)
            for (int32_t z = c.z() - r; z <= c.z() + r; ++z) {
                Int3 l(x, y, z);
                if (isInsideTable(l)) getRegion(l)->update(movedObjects);
            }

    // Objects that moved are filed again only now, so none is stepped twice.
    for (const CustomObject& object : movedObjects) {
        Int3 index;
        bool isOk = findRegionForBox(object.position, Vector3f(0.f, 0.f, 0.f), index);
        CK_CHECK(isOk);
        WorldRegion* wr = getRegion(index);
        wr->discardMesh();
        wr->appendObject(object);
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
    drawRegions(sceneCameraPosition(), showBoxes);
}

void WorldIndexator::drawRegions(const Vector3f& cameraPosition, bool showBoxes) {
    Int3 c = toLocalIndex(cameraPosition);
    int32_t r = static_cast<int32_t>(activeDistance / sizeOneRegion) + 1;
    beginRegionDrawing();
    bool renderUnderWater =
        deviceManager != nullptr && deviceManager->config.getBool("render_under_water");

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
                    // At most one region on the edge is meshed ahead per frame.
                    if (progressiveLoading && wr->mesh == nullptr && !built) {
                        wr->buildMesh();
                        built = true;
                    }
                    continue;
                }
                if (renderUnderWater || y + tableRegionOrigin.y() >= 0) {
                    VBOCounts counts = wr->draw();
                    if (counts.buffers > 0) {
                        ++loaded;
                        buffers += counts.buffers;
                        vertices += counts.vertices;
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
