#include "editor/ProgressDisplay.h"

#include "FrameClock.h"
#include "GLManager.h"
#include "InputDrain.h"
#include "Scene2D.h"
#include "world/WorldIndexator.h"
#include "platform/Platform.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

namespace {

constexpr int64_t PICTURE_INTERVAL_MICROS = 100000;

void copyButtonsAndPointer(const MouseState& from, MouseState& to) {
    std::copy(std::begin(from.buttons), std::end(from.buttons), to.buttons);
    to.windowX = from.windowX;
    to.windowY = from.windowY;
    to.spaceX = from.spaceX;
    to.spaceY = from.spaceY;
}

}  // namespace

ProgressDisplay::ProgressDisplay(std::string parCaption, Backdrop parBackdrop)
    : caption(std::move(parCaption)), backdrop(parBackdrop) {
    active = GLManager::scene2D != nullptr && KeyboardManager::current != nullptr &&
             platform::hasCurrentWindow();
    if (!active) return;
    lastPicture = platform::monotonicMicros();
    if (backdrop == Backdrop::OVER_VIEW) {
        keepShownPicture();
        lastPicture -= PICTURE_INTERVAL_MICROS + 1;  // the first picture at once
    }
}

void ProgressDisplay::keepShownPicture() {
    GLint box[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, box);
    if (box[2] <= 0 || box[3] <= 0) return;
    viewWidth = box[2];
    viewHeight = box[3];
    view.assign(size_t(viewWidth) * size_t(viewHeight) * 3, 0);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    GLint readBuffer = GL_BACK;
    glGetIntegerv(GL_READ_BUFFER, &readBuffer);
    // The front buffer holds the frame last shown. Some window systems
    // give nothing back from it (all black); the frame's commands run just
    // after the swap, so the back buffer, where the swap keeps it, holds
    // the same frame.
    glReadBuffer(GL_FRONT);
    glReadPixels(0, 0, viewWidth, viewHeight, GL_RGB, GL_UNSIGNED_BYTE, view.data());
    if (std::all_of(view.begin(), view.end(), [](unsigned char c) { return c == 0; })) {
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, viewWidth, viewHeight, GL_RGB, GL_UNSIGNED_BYTE, view.data());
    }
    glReadBuffer(GLenum(readBuffer));
    glPopClientAttrib();
}

ProgressDisplay::~ProgressDisplay() {
    if (!active) return;
    // Take in what the window system still holds and play it on copies of
    // the records: only the held keys, buttons and pointer position carry
    // over. The frame's own typed keys and mouse events, which the frame
    // may be walking through right now, stay as they are. The events pass
    // the frame source (a recorder keeps them, a player replaces them).
    GLManager::pumpEvents();
    std::vector<platform::InputEvent> events;
    takeEventsBetweenFrames(events);
    KeyboardManager* frameKeyboard = KeyboardManager::current;
    KeyboardManager keyboard;
    std::memcpy(keyboard.keyDown, frameKeyboard->keyDown, sizeof keyboard.keyDown);
    keyboard.heldByPhysicalKey = frameKeyboard->heldByPhysicalKey;
    MouseState mouse;
    copyButtonsAndPointer(mouseState, mouse);
    drainInput(events, keyboard, mouse);
    std::memcpy(frameKeyboard->keyDown, keyboard.keyDown, sizeof keyboard.keyDown);
    frameKeyboard->heldByPhysicalKey.swap(keyboard.heldByPhysicalKey);
    copyButtonsAndPointer(mouse, mouseState);
}

void ProgressDisplay::show(int64_t done, int64_t total) {
    if (!active) return;
    int64_t now = platform::monotonicMicros();
    // Over the view, the finished bar is shown too, however soon it comes.
    const bool finished = backdrop == Backdrop::OVER_VIEW && total > 0 && done >= total;
    if (now - lastPicture <= PICTURE_INTERVAL_MICROS && !finished) return;
    lastPicture = now;
    draw(done, total);
    GLManager::pumpEvents();
}

void ProgressDisplay::draw(int64_t done, int64_t total) {
    Scene2D* scene = GLManager::scene2D;
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();

    scene->apply();
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_FOG);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    int64_t W = scene->spaceSize.x(), H = scene->spaceSize.y();
    if (!view.empty()) {
        glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glDisable(GL_TEXTURE_2D);
        glWindowPos2i(0, 0);
        glDrawPixels(viewWidth, viewHeight, GL_RGB, GL_UNSIGNED_BYTE, view.data());
        glPopClientAttrib();
        // A dark band under the caption and the bar, so both read over any
        // world.
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glColor4f(0.f, 0.f, 0.f, 0.75f);
        glBegin(GL_QUADS);
        glVertex2f(0.f, float(H - 80));
        glVertex2f(float(W), float(H - 80));
        glVertex2f(float(W), float(H - 20));
        glVertex2f(0.f, float(H - 20));
        glEnd();
        glDisable(GL_BLEND);
    }
    int64_t share = total > 0 ? std::min(std::max<int64_t>(done, 0), total) : 0;
    int64_t end = total > 0 ? share * (W - 20) / total + 10 : 10;
    glColor3f(1.f, 1.f, 1.f);
    scene->drawBitmapText(caption, 10, static_cast<int>(H - 60));
    drawProgressBar(end, Colour(255, 255, 255, 255));
    GLManager::swapBuffers();

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
}
