/*
 * Holds the 3D drawing state: a perspective projection, a view taken from the owned Camera, eight
 * fixed-function lights and linear fog. It also provides free functions that draw boxes and quads
 * in immediate mode. setupView is the per-frame entry point. It runs begin3D for depth, culling
 * and polygon modes, loads the projection and the inverse camera transform, saves the result in
 * viewMatrix, then calls applyLights. placeCameraAround, smoothRotateTowards and dragRotate move
 * the camera, and dragRotate keeps lastMouse between calls. drawBox without textures switches to
 * wireframe, then sets begin3D's modes again rather than whatever was set before.
 */
#include "Scene3D.h"

#include "Camera.h"
#include "FrameClock.h"
#include "GLTime.h"

#include <GL/glew.h>
#include <GL/glu.h>

Scene3D::Scene3D() {
    for (int i = 0; i < 8; ++i) {
        // Every light starts disabled at the origin, with w = 1 making it a positional light.
        lightPosition[i][0] = 0.f;
        lightPosition[i][1] = 0.f;
        lightPosition[i][2] = 0.f;
        lightPosition[i][3] = 1.f;
        lightEnabled[i] = false;
        lightRange[i] = 1.f;
    }
    // The camera is owned here and deleted in the destructor; copying is deleted, so there is only
    // one owner.
    camera = new Camera();
}

Scene3D::~Scene3D() {
    delete camera;
    camera = nullptr;
}

void Scene3D::begin3D() {
    if (lightingEnabled)
        glEnable(GL_LIGHTING);
    else
        glDisable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glCullFace(GL_BACK);
    glEnable(GL_TEXTURE_2D);
    // Back faces would show as outlines wherever culling is off; with culling on they are
    // discarded.
    glPolygonMode(GL_BACK, GL_LINE);
    glPolygonMode(GL_FRONT, GL_FILL);
    glEnable(GL_CULL_FACE);
}

void Scene3D::setupView() {
    begin3D();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The near plane is fixed at 0.1 units.
    gluPerspective(fieldOfView, aspectRatio, 0.1, farDistance);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    float m[16];
    // The conjugate of a unit quaternion is its inverse rotation. The matrix becomes
    // R⁻¹·T(−position), so vertices are first moved by the negative camera position and then
    // turned by the inverse orientation.
    Quaternion::toMatrix(camera->orientation.conjugate(), m);
    glMultMatrixf(m);
    glTranslatef(-camera->position.x(), -camera->position.y(), -camera->position.z());
    // Reads back the view alone, before any model transform is multiplied in.
    glGetFloatv(GL_MODELVIEW_MATRIX, viewMatrix);
    // Light positions are transformed by the modelview current when GL_POSITION is set. Setting
    // them after the view keeps the lights fixed in the world.
    applyLights();
}

void Scene3D::placeCameraAround(const Vector3f& target, float distance) {
    camera->orbit(target, distance);
    setupView();
}

void Scene3D::applyLights() {
    for (int i = 0; i < 8; ++i) {
        if (!lightEnabled[i]) continue;
        const GLenum light = GL_LIGHT0 + static_cast<GLenum>(i);
        // A range of 0 or less means no attenuation. Range 50 gives a linear term of 0.02, and at
        // distance 50 the factor is 1/(1 + 1 + 0.125) ≈ 0.47.
        const bool ranged = lightRange[i] > 0.f;
        glLightf(light, GL_CONSTANT_ATTENUATION, 1.f);
        glLightf(light, GL_LINEAR_ATTENUATION, ranged ? 1.f / lightRange[i] : 0.f);
        glLightf(light, GL_QUADRATIC_ATTENUATION, ranged ? 0.00005f : 0.f);
        const GLfloat diffuse[4] = {0.8f, 0.8f, 0.8f, 0.8f};
        const GLfloat specular[4] = {1.f, 1.f, 1.f, 1.f};
        const GLfloat ambient[4] = {0.5f, 0.5f, 0.5f, 1.f};
        glLightfv(light, GL_DIFFUSE, diffuse);
        glLightfv(light, GL_SPECULAR, specular);
        glLightfv(light, GL_AMBIENT, ambient);
    }
    for (int i = 0; i < 8; ++i) {
        if (!lightEnabled[i]) continue;
        // Positions are issued in a second pass, after every enabled light has its attenuation and
        // colours.
        glLightfv(GL_LIGHT0 + static_cast<GLenum>(i), GL_POSITION, lightPosition[i]);
    }
}

void Scene3D::setFog(Colour colour, float end) {
    fogEnd = end;
    glEnable(GL_FOG);
    glHint(GL_FOG_HINT, GL_NICEST);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    // Fog by the distance to the eye, not by depth along the view: the fog
    // then ends on a sphere, the same in every direction of the screen, so
    // what lies beyond its end may be left out without a visible edge.
    if (GLEW_NV_fog_distance) glFogi(GL_FOG_DISTANCE_MODE_NV, GL_EYE_RADIAL_NV);
    // With end 150, fog starts at 112.5. The density set below is used only by the exponential fog
    // modes, not by GL_LINEAR.
    glFogf(GL_FOG_START, 0.75f * end);
    glFogf(GL_FOG_END, end);
    glFogf(GL_FOG_DENSITY, 0.35f);
    // Dividing by 256 maps 255 to about 0.996, not 1.0.
    const GLfloat c[4] = {colour.r / 256.f, colour.g / 256.f, colour.b / 256.f, colour.a / 256.f};
    glFogfv(GL_FOG_COLOR, c);
}

void Scene3D::setLighting(bool on) {
    // Stored so that begin3D restores the same lighting state each frame.
    lightingEnabled = on;
    if (on)
        glEnable(GL_LIGHTING);
    else
        glDisable(GL_LIGHTING);
}

static float wrapDegrees(float d) {
    // A single wrap step maps results into [-180, 180] only for inputs within [-540, 540].
    if (d > 180.f) d -= 360.f;
    if (d < -180.f) d += 360.f;
    return d;
}

void Scene3D::smoothRotateTowards(float targetX, float targetY, float targetZ) {
    (void)targetZ;
    // f is the fraction of the remaining angle covered this frame. A period of 100000 µs or more
    // gives 1 and snaps to the target; 25000 µs gives 0.25. Example: camera at 10, target 350
    // gives dy = 20 and a new angle of 350 + 15 = 365. Z is ignored and set to 0.
    float f = static_cast<float>(framePeriodMicros) / 100000.f;
    if (f > 1.f) f = 1.f;
    const float dx = wrapDegrees(camera->angleX - targetX);
    const float dy = wrapDegrees(camera->angleY - targetY);
    camera->setRotation(Vector3f(targetX + (dx - dx * f), targetY + (dy - dy * f), 0.f));
}

void Scene3D::dragRotate(const Int2& mouse, bool held) {
    if (held) {
        camera->rotateX(static_cast<float>(lastMouse.y() - mouse.y()));
        camera->rotateY(static_cast<float>(lastMouse.x() - mouse.x()));
    }
    // lastMouse updates even when the button is not held, so the first held frame turns only by
    // the movement since the previous call.
    lastMouse = mouse;
}

void drawBox(const unsigned* textures, bool inverted, const Vector3f& size,
             const Vector3f& repeat) {
    GLTime::Span span;  // immediate-mode geometry: the driver works inside
    const float hx = size.x() * 0.5f, hy = size.y() * 0.5f, hz = size.z() * 0.5f;
    const float ru = repeat.x(), rv = repeat.y(), rw = repeat.z();
    // The inverted flag mirrors each face to the opposite side of the box while keeping its vertex
    // order and normal. The winding and normal then face inward, so culling keeps the faces seen
    // from inside.
    const float s = inverted ? -1.f : 1.f;
    // Without textures the box is drawn as an untextured wireframe with culling off; this is
    // undone at the end.
    if (!textures) {
        glDisable(GL_TEXTURE_2D);
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        glDisable(GL_CULL_FACE);
    }
    // -1 means nothing has been bound yet. Consecutive faces sharing a texture skip rebinding, so
    // six identical names give one bind.
    long bound = -1;
    auto face = [&](int k) {
        if (textures && static_cast<long>(textures[k]) != bound) {
            glBindTexture(GL_TEXTURE_2D, textures[k]);
            bound = static_cast<long>(textures[k]);
        }
    };
    // Top
    face(0);
    glBegin(GL_QUADS);
    glNormal3f(0.f, 1.f, 0.f);
    // Top and bottom repeat the texture ru times along X and rw times along Z; the side faces use
    // rv along Y.
    glTexCoord2f(ru, rw); glVertex3f(-hx, s * hy, -hz);
    glTexCoord2f(ru, 0.f); glVertex3f(-hx, s * hy, hz);
    glTexCoord2f(0.f, 0.f); glVertex3f(hx, s * hy, hz);
    glTexCoord2f(0.f, rw); glVertex3f(hx, s * hy, -hz);
    glEnd();
    // Bottom
    face(1);
    glBegin(GL_QUADS);
    glNormal3f(0.f, -1.f, 0.f);
    glTexCoord2f(ru, rw); glVertex3f(-hx, -s * hy, -hz);
    glTexCoord2f(0.f, rw); glVertex3f(hx, -s * hy, -hz);
    glTexCoord2f(0.f, 0.f); glVertex3f(hx, -s * hy, hz);
    glTexCoord2f(ru, 0.f); glVertex3f(-hx, -s * hy, hz);
    glEnd();
    // Front
    face(2);
    glBegin(GL_QUADS);
    glNormal3f(0.f, 0.f, 1.f);
    glTexCoord2f(0.f, rv); glVertex3f(-hx, -hy, s * hz);
    glTexCoord2f(ru, rv); glVertex3f(hx, -hy, s * hz);
    glTexCoord2f(ru, 0.f); glVertex3f(hx, hy, s * hz);
    glTexCoord2f(0.f, 0.f); glVertex3f(-hx, hy, s * hz);
    glEnd();
    // Back
    face(3);
    glBegin(GL_QUADS);
    glNormal3f(0.f, 0.f, -1.f);
    glTexCoord2f(ru, 0.f); glVertex3f(-hx, hy, -s * hz);
    glTexCoord2f(0.f, 0.f); glVertex3f(hx, hy, -s * hz);
    glTexCoord2f(0.f, rv); glVertex3f(hx, -hy, -s * hz);
    glTexCoord2f(ru, rv); glVertex3f(-hx, -hy, -s * hz);
    glEnd();
    // Left
    face(4);
    glBegin(GL_QUADS);
    glNormal3f(-1.f, 0.f, 0.f);
    glTexCoord2f(0.f, rv); glVertex3f(-s * hx, -hy, -hz);
    glTexCoord2f(rw, rv); glVertex3f(-s * hx, -hy, hz);
    glTexCoord2f(rw, 0.f); glVertex3f(-s * hx, hy, hz);
    glTexCoord2f(0.f, 0.f); glVertex3f(-s * hx, hy, -hz);
    glEnd();
    // Right
    face(5);
    glBegin(GL_QUADS);
    glNormal3f(1.f, 0.f, 0.f);
    glTexCoord2f(rw, rv); glVertex3f(s * hx, -hy, -hz);
    glTexCoord2f(rw, 0.f); glVertex3f(s * hx, hy, -hz);
    glTexCoord2f(0.f, 0.f); glVertex3f(s * hx, hy, hz);
    glTexCoord2f(0.f, rv); glVertex3f(s * hx, -hy, hz);
    glEnd();
    if (!textures) {
        glEnable(GL_TEXTURE_2D);
        glPolygonMode(GL_BACK, GL_LINE);
        glPolygonMode(GL_FRONT, GL_FILL);
        glEnable(GL_CULL_FACE);
    }
}

void drawFlatQuad(float width, float depth, int texture, float rotation, const Vector2f& repeat,
                  bool facingDown, int cells) {
    GLTime::Span span;  // immediate-mode geometry: the driver works inside
    (void)rotation;  // the caller positions the quad with the matrix
    // -1 keeps whatever texture is already bound.
    if (texture != -1) glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
    const float w = width / 2.f, d = depth / 2.f;
    const float ru = repeat.x(), rv = repeat.y();
    // A cells value below 1 is treated as one cell.
    const int n = cells < 1 ? 1 : cells;
    // Texture coordinates fall linearly from (ru, rv) at (-w, -d) to (0, 0)
    // at (w, d), across the cells as across the whole quad.
    auto vertex = [&](int i, int j) {
        // For example, with n = 2 and i = 1, fx = 0.5 gives x = 0 and u = ru/2.
        const float fx = static_cast<float>(i) / static_cast<float>(n);
        const float fz = static_cast<float>(j) / static_cast<float>(n);
        glTexCoord2f(ru * (1.f - fx), rv * (1.f - fz));
        glVertex3f(-w + width * fx, 0.f, -d + depth * fz);
    };
    glBegin(GL_QUADS);
    glNormal3f(0.f, facingDown ? -1.f : 1.f, 0.f);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            // Facing down reverses the vertex order, so the winding faces below and survives
            // back-face culling.
            if (!facingDown) {
                vertex(i, j);
                vertex(i, j + 1);
                vertex(i + 1, j + 1);
                vertex(i + 1, j);
            } else {
                vertex(i, j);
                vertex(i + 1, j);
                vertex(i + 1, j + 1);
                vertex(i, j + 1);
            }
        }
    glEnd();
}

void drawQuad(int texture, const Vector3f& c0, const Vector3f& c1, const Vector3f& c2,
              const Vector3f& c3, const Vector2f& repeat) {
    GLTime::Span span;  // immediate-mode geometry: the driver works inside
    if (texture != -1) glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
    glBegin(GL_QUADS);
    // The normal is always −y, whatever the corners are. c0 gets the full repeat and c2 gets (0,
    // 0).
    glNormal3f(0.f, -1.f, 0.f);
    glTexCoord2f(repeat.x(), repeat.y()); glVertex3f(c0.x(), c0.y(), c0.z());
    glTexCoord2f(repeat.x(), 0.f); glVertex3f(c1.x(), c1.y(), c1.z());
    glTexCoord2f(0.f, 0.f); glVertex3f(c2.x(), c2.y(), c2.z());
    glTexCoord2f(0.f, repeat.y()); glVertex3f(c3.x(), c3.y(), c3.z());
    glEnd();
}

void rotateXYZ(float x, float y, float z) {
    // The X rotation is multiplied first, so vertices are turned about Z first, then Y, then X.
    glRotatef(x, 1.f, 0.f, 0.f);
    glRotatef(y, 0.f, 1.f, 0.f);
    glRotatef(z, 0.f, 0.f, 1.f);
}
