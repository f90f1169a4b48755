#include "editor/CubeCreation.h"

#include "world/CubeZone.h"
#include "DeviceManager.h"
#include "GLManager.h"
#include "Scene3D.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

namespace {
// The farthest cube number a creation starts at along an axis.
constexpr double CORNER_LIMIT = double(1 << 30);
}  // namespace

Int3 CubeCreation::cursorStep(int key, int viewQuadrant) {
    if (key == KEY_PAGE_UP) return Int3(0, 1, 0);
    if (key == KEY_PAGE_DOWN) return Int3(0, -1, 0);
    // Steps of the right, left, up and down arrows, by quadrant.
    static const Int3 steps[4][4] = {
        {Int3(-1, 0, 0), Int3(1, 0, 0), Int3(0, 0, 1), Int3(0, 0, -1)},
        {Int3(0, 0, -1), Int3(0, 0, 1), Int3(-1, 0, 0), Int3(1, 0, 0)},
        {Int3(1, 0, 0), Int3(-1, 0, 0), Int3(0, 0, -1), Int3(0, 0, 1)},
        {Int3(0, 0, 1), Int3(0, 0, -1), Int3(1, 0, 0), Int3(-1, 0, 0)},
    };
    int q = ((viewQuadrant % 4) + 4) % 4;
    switch (key) {
    case KEY_RIGHT: return steps[q][0];
    case KEY_LEFT: return steps[q][1];
    case KEY_UP: return steps[q][2];
    case KEY_DOWN: return steps[q][3];
    default: return Int3(0, 0, 0);
    }
}

void CubeCreation::startCreation(const Vector3f& worldPosition) {
    if (creationActive) return;
    creationActive = true;
    creationConfirmed = false;
    float cube = getSizeOneCube();
    // The cube holding the point: cube i spans [i, i + 1) cube sizes, so
    // the quotient is floored (a point at -5 lies in cube -1). A position
    // beyond the reach of the grid (or not a number) is kept at the grid's
    // end, so that the box arithmetic and the keys that move its corner
    // cannot overflow.
    Int3 c;
    for (int a = 0; a < 3; ++a) {
        double q = std::floor(double(worldPosition[a] / cube));
        if (!(q == q)) q = 0.0;
        c[a] = static_cast<int32_t>(std::max(-CORNER_LIMIT, std::min(CORNER_LIMIT, q)));
    }
    creationStart = c;
    creationEnd = c;
}

bool CubeCreation::creationKey(int key, int viewQuadrant) {
    if (!creationActive) return false;
    creationEnd = creationEnd + cursorStep(key, viewQuadrant);
    if (key == ' ') creationConfirmed = true;
    return true;
}

bool CubeCreation::creationMouse(const MouseEvent& event) {
    if (!creationActive) return false;
    if (event.state == MOUSE_DRAGGED || event.state == MOUSE_MOVED)
        GLManager::scene3D->dragRotate(Int2(event.x, event.y), true);
    return true;
}

bool CubeCreation::pollCreation(Int3& start, Int3& end) {
    if (!creationActive) return false;
    start = creationStart;
    end = creationEnd;
    if (!creationConfirmed) return false;
    creationActive = false;
    return true;
}

// A wire box of the given size centred at a world position.
static void wireBox(const Vector3f& centre, const Vector3f& size) {
    glPushMatrix();
    glLoadMatrixf(GLManager::scene3D->viewMatrix);
    glTranslatef(centre.x(), centre.y(), centre.z());
    drawBox(nullptr, false, size, Vector3f(1.f, 1.f, 1.f));
    glPopMatrix();
}

void CubeCreation::drawCreation() const {
    if (!creationActive) return;
    float cube = getSizeOneCube();
    Vector3f start(creationStart.x() * cube, creationStart.y() * cube, creationStart.z() * cube);
    Vector3f end(creationEnd.x() * cube, creationEnd.y() * cube, creationEnd.z() * cube);
    drawWireCorners(end, &start, cube * 0.25f);
}

void CubeCreation::drawWireCorners(const Vector3f& cursor, const Vector3f* otherCorner,
                                   float markerSize) {
    Colour before = deviceManager->getCurrentColour();
    glColor4ub(255, 0, 0, 255);
    const Vector3f marker(markerSize, markerSize, markerSize);
    wireBox(cursor, marker);
    if (otherCorner) {
        wireBox(*otherCorner, marker);
        wireBox((*otherCorner + cursor) * 0.5f, cursor - *otherCorner);
    }
    glColor4ub(before.r, before.g, before.b, before.a);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_CULL_FACE);
    glPolygonMode(GL_BACK, GL_LINE);
    glPolygonMode(GL_FRONT, GL_FILL);
}
