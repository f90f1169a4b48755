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

ProgressDisplay::ProgressDisplay(std::string parCaption) : caption(std::move(parCaption)) {
    active = GLManager::scene2D != nullptr && KeyboardManager::current != nullptr &&
             platform::hasCurrentWindow();
    if (!active) return;
    lastPicture = platform::monotonicMicros();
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
    if (now - lastPicture <= PICTURE_INTERVAL_MICROS) return;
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
