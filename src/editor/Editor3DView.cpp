// What the editor shows: the orbit camera around the cursor, the red wire
// boxes of the cursor and the box being filled with the cursor's cube as a
// translucent box, the selection as a cyan one, and the 2D overlay (the "Menu" button, the open boxes,
// the readouts and the note along the bottom, or the question series on
// its panel).
#include "editor/Editor3D.h"

#include "Camera.h"
#include "FrameClock.h"
#include "DeviceManager.h"
#include "FailCheck.h"
#include "Font.h"
#include "GLManager.h"
#include "Image.h"
#include "Scene2D.h"
#include "Scene3D.h"
#include "Sprite.h"
#include "editor/EditorMenuBox.h"
#include "editor/NameCompletion.h"
#include "world/CubeType.h"
#include "world/IndexedWorld.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

// Button 0 of the stored mouse state is taken as the left button.
bool Editor3D::leftButtonHeld() const { return mouseState.buttons[0]; }

// While the left button is held, the quadrant quadrantOfYaw gives for the camera's yaw is kept.
// The stored yaw becomes quadrant·90 + 180, so quadrant 1 gives 270. Once the button is released,
// the scene turns smoothly toward the negated stored angles. On every call the camera is then
// placed cameraDistance away around the cursor.
void Editor3D::updateCamera() {
    Scene3D& scene = *GLManager::scene3D;
    if (leftButtonHeld()) {
        viewQuadrant = quadrantOfYaw(scene.camera->angleY);
        cameraRotation[1] = static_cast<float>(viewQuadrant) * 90.f + 180.f;
    } else {
        scene.smoothRotateTowards(-cameraRotation[0], -cameraRotation[1], -cameraRotation[2]);
    }
    scene.placeCameraAround(cursorWorldPosition(), cameraDistance);
}

namespace {

// Text size of the readouts, the note and the question panel.
constexpr float READOUT_SCALE = 0.6f;
// The note is drawn a little larger than the readouts.
constexpr float NOTE_SCALE = 0.7f;
// Pixel gap used around panels, readouts and the note.
constexpr int MARGIN = 10;

// Texturing is turned off so the rectangle is plain black at the given alpha. It is turned back on
// because the text drawn after it needs textures.
void fillRect(int x0, int y0, int x1, int y1, unsigned char alpha) {
    glDisable(GL_TEXTURE_2D);
    glColor4ub(0, 0, 0, alpha);
    GLManager::scene2D->drawRect(Int2(x0, y0), Int2(x1, y1), true);
    glEnable(GL_TEXTURE_2D);
}

// Scaled line height rounded up, so scaled lines never overlap.
int lineOf(const Font& font, float scale) {
    return static_cast<int>(std::ceil(static_cast<float>(font.lineHeight()) * scale));
}

// One more than the newlines; an empty string counts as one line.
int lineCount(const std::string& text) {
    return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// The cube between two grid corners as six faces, seen from both sides.
void translucentCube(const Vector3f& a, const Vector3f& b) {
    // Each face corner below is a triple of 0/1 indices choosing a's or b's coordinate on x, y and
    // z.
    const float x[2] = {a.x(), b.x()}, y[2] = {a.y(), b.y()}, z[2] = {a.z(), b.z()};
    static const int faces[6][4][3] = {
        {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}, {{0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}},
        {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
        {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}}, {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}},
    };
    glBegin(GL_QUADS);
    for (const auto& face : faces)
        for (const auto& c : face) glVertex3f(x[c[0]], y[c[1]], z[c[2]]);
    glEnd();
}

}  // namespace

// glPushAttrib saves the enable, depth, polygon and current-colour state, so the blending,
// culling, fill/line mode and depth mask changed here are all undone by glPopAttrib. The same cube
// is drawn twice: first filled and faint, then as brighter outlines.
void Editor3D::drawCursor() {
    // The cube whose lowest corner is the cursor, see-through so the world
    // around it stays visible, and drawn over nothing's depth so it shows
    // inside cubes as well.
    const Vector3f corner = cursorWorldPosition();
    const float s = getSizeOneCube();
    glPushAttrib(GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT | GL_POLYGON_BIT | GL_CURRENT_BIT);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // With depth writes off, the translucent faces do not hide later geometry behind them.
    glDepthMask(GL_FALSE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glColor4ub(255, 70, 40, 70);
    translucentCube(corner, corner + Vector3f(s, s, s));
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glColor4ub(255, 200, 60, 200);
    translucentCube(corner, corner + Vector3f(s, s, s));
    // The box grows by 0.02 of a cube on every side. With s = 1, a selection from (0,0,0) of size
    // (2,1,1) is drawn from −0.02 to 2.02 on x.
    if (selection.marked) {
        // The selection: a cyan see-through box with its edges drawn
        // brighter, a little larger than its cubes so its faces do not
        // fight with theirs.
        const Vector3f lo = worldPositionOf(selection.low()) - Vector3f(0.02f, 0.02f, 0.02f) * s;
        const Vector3f hi = worldPositionOf(selection.low() + selection.size()) +
                            Vector3f(0.02f, 0.02f, 0.02f) * s;
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glColor4ub(60, 200, 255, 40);
        translucentCube(lo, hi);
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        glLineWidth(2.f);
        glColor4ub(60, 220, 255, 255);
        translucentCube(lo, hi);
        glLineWidth(1.f);
    }
    glPopAttrib();

    // start is always computed but passed only while a fill is in progress, so the wire corners
    // span from the fill's first corner to the cursor.
    const Vector3f start = worldPositionOf(selectionStart);
    CubeCreation::drawWireCorners(cursorWorldPosition(), selectionActive ? &start : nullptr,
                                  cursorBoxSize);
}

// The Menu button is a 100×30 box in the top-right corner with its label centred. A label 40 px
// wide is drawn at x = W − 100 + 30.
void Editor3D::drawOverlay(Font& font, int nbScriptObjectTypes) {
    Scene2D& scene = *GLManager::scene2D;
    const int W = scene.spaceSize.x(), H = scene.spaceSize.y();

    fillRect(W - 100, 0, W, 30, 128);
    glColor4ub(255, 255, 255, 255);
    font.drawText(1.f, 1.f, "Menu", W - 100 + (100 - font.textWidth(-1, "Menu", 1.f)) / 2, 0);

    // Three states. Naming a part shows the readouts and the name panel. With no question running,
    // the current type's face column and the readouts are shown. During the question series only
    // its panel is shown, without readouts.
    if (questionStep == 0 && namingPart) {
        // The name panel takes the place of the type preview.
        drawReadouts(font, nbScriptObjectTypes, W, H);
        drawPartPanel(font, W);
    } else if (questionStep == 0) {
        const int32_t count = nbCubeTypes();
        if (count > 0) {
            CK_CHECK(currentCubeType >= 0 && currentCubeType < indexedWorld->getNbCubeType());
            // Every type is marked in use and not previewed, then only the current one is marked
            // previewed and has its textures loaded.
            for (int32_t i = 0; i < count; ++i) {
                CubeType* t = indexedWorld->getCubeType(i);
                t->inUse = true;
                t->previewed = false;
            }
            CubeType* type = indexedWorld->getCubeType(currentCubeType);
            type->previewed = true;
            type->loadTextures();
            // The column's label: the type it shows, and each tile's face.
            static const char* const faceNames[6] = {"top", "bottom", "front",
                                                     "back", "left", "right"};
            const std::string heading = "Type " + std::to_string(currentCubeType + 1);
            const int line = lineOf(font, READOUT_SCALE);
            int labelWidth = font.textWidth(-1, heading, READOUT_SCALE);
            for (const char* name : faceNames)
                labelWidth = std::max(labelWidth, 55 + font.textWidth(-1, name, READOUT_SCALE));
            // The backing starts just above the first tile's row, where the heading goes, and ends
            // at the bottom of six 60 px rows.
            fillRect(5, 55 - line - 4, 15 + labelWidth, 55 + 60 * 6 - 5, 110);
            glColor4ub(255, 214, 120, 255);
            font.drawText(READOUT_SCALE, READOUT_SCALE, heading, 10, 55 - line - 2);
            glColor4ub(255, 255, 255, 255);
            for (int face = 0; face < 6; ++face)
                font.drawText(READOUT_SCALE, READOUT_SCALE, faceNames[face], 65,
                              60 + 60 * face + (50 - line) / 2);
            // Each face sprite is scaled to 50×50 px and moved into its row, then its own scale
            // and position are restored. A 128 px wide texture gets scale 50/128 ≈ 0.39. Missing
            // faces leave their tile empty.
            for (int face = 0; face < 6; ++face) {
                Sprite* s = type->textureFace[face];
                if (s == nullptr) continue;
                const Vector2f scale = s->scale;
                const Int2 position = s->position;
                s->scale = Vector2f(50.f / static_cast<float>(s->images[0]->width),
                                    50.f / static_cast<float>(s->images[0]->height));
                s->position = Int2(10, 60 + 60 * face);
                s->draw();
                s->scale = scale;
                s->position = position;
            }
        }
        drawReadouts(font, nbScriptObjectTypes, W, H);
    } else {
        drawQuestionPanel(font, W, H);
    }

    // The open boxes are fitted to end a margin above where the readouts' backing starts. This
    // happens even in the question state, where no readouts are drawn.
    const int boxesBottom = readoutsTop(font, H) - MARGIN;
    for (auto& box : openMenus) {
        box->fitInto(font, W, boxesBottom);
        box->draw(font);
        glColor4ub(255, 255, 255, 255);
        glEnable(GL_TEXTURE_2D);
    }
}

// Must match the top of the readouts' backing in drawReadouts (top − MARGIN/2). With H = 600 and
// 12 px lines: 600 − 36 − 10 − 5 = 549.
int Editor3D::readoutsTop(const Font& font, int H) const {
    return H - 3 * lineOf(font, READOUT_SCALE) - MARGIN - MARGIN / 2;
}

// The three readout lines are shortened to fit the width, and the first is drawn in gold. The note
// only appears while textAt returns text for the current time. It is centred, with its backing a
// margin above the readouts.
void Editor3D::drawReadouts(Font& font, int nbScriptObjectTypes, int W, int H) {
    const int line = lineOf(font, READOUT_SCALE);
    const int textWidth = W - 2 * MARGIN;
    const std::string lines[3] = {
        font.shortenText(cursorReadout() + (selection.marked ? "   " + selectionReadout() : ""),
                         READOUT_SCALE, textWidth),
        font.shortenText(cubeTypeReadout(), READOUT_SCALE, textWidth),
        font.shortenText(scriptObjectReadout(nbScriptObjectTypes), READOUT_SCALE, textWidth),
    };
    const int top = H - 3 * line - MARGIN;
    fillRect(0, top - MARGIN / 2, W, H, 150);
    for (int i = 0; i < 3; ++i) {
        if (i == 0) glColor4ub(255, 214, 120, 255);
        else glColor4ub(255, 255, 255, 255);
        font.drawText(READOUT_SCALE, READOUT_SCALE, lines[i], MARGIN, top + i * line);
    }

    const std::string shown = note.textAt(elapsedMilliseconds());
    if (!shown.empty()) {
        const std::string text = font.shortenText(shown, NOTE_SCALE, W - 4 * MARGIN);
        const int w = font.textWidth(-1, text, NOTE_SCALE), h = lineOf(font, NOTE_SCALE);
        // Two margins of gap are left between the note's text and the readouts' text.
        const int x = (W - w) / 2, y = top - MARGIN - h - MARGIN;
        fillRect(x - MARGIN, y - MARGIN / 2, x + w + MARGIN, y + h + MARGIN / 2, 180);
        glColor4ub(255, 255, 255, 255);
        font.drawText(NOTE_SCALE, NOTE_SCALE, text, x, y);
    }
    glColor4ub(255, 255, 255, 255);
}

// The panel stacks, top to bottom: the title, one line per answered question, the current label
// (with the text entry only on steps 1 to 6), the wrapped prompt, and for those texture steps the
// matching file list.
void Editor3D::drawQuestionPanel(Font& font, int W, int H) {
    // Left of the "Menu" button, from under it down to the bottom.
    const int left = MARGIN, right = W - 100 - MARGIN, width = right - left - 2 * MARGIN;
    const int line = lineOf(font, READOUT_SCALE);

    std::string title = modifyCurrentType
                            ? "Cube type " + std::to_string(modifiedType + 1) + " redefined"
                            : std::string("New cube type");
    title += ": question " + std::to_string(questionStep) + " of 10";
    std::string answered;
    for (int step = 1; step < questionStep; ++step) {
        std::string answer;
        // Steps 1 to 6 show the chosen texture name. Steps 7 to 9 show "no" when the flag is set
        // and "yes" when it is clear.
        if (step <= 6) answer = faceTextureNames[size_t(step - 1)];
        else if (step <= 9) answer = textureFlags[size_t(step - 7)] ? "no" : "yes";
        answered += std::string(answered.empty() ? "" : "\n") + questionLabel(step) + answer;
    }
    const std::string hint = font.wrapText(questionPrompt(questionStep), READOUT_SCALE, width);
    std::string files;
    if (questionStep <= 6) {
        const std::vector<std::string> matches = namesStartingWith(textEntry.text, textureFileNames);
        std::string list;
        for (const std::string& n : matches) list += (list.empty() ? "" : ",  ") + n;
        // Three cases: no files at all, no file matching the typed prefix, or the list of matches.
        files = textureFileNames.empty()
                    ? std::string("cube_textures/ holds no file")
                : matches.empty()
                    ? "No file of cube_textures/ starts with \"" + textEntry.text + "\""
                    : "Files of cube_textures/: " + list;
        files = font.wrapText(files, READOUT_SCALE, width);
    }

    // Rows: the title, the answered lines, the label line, the hint's lines and the list's lines.
    const int rows = 1 + (answered.empty() ? 0 : lineCount(answered)) + 1 + lineCount(hint) +
                     (files.empty() ? 0 : lineCount(files));
    const int top = 40;
    // The three half-line gaps follow the title, the label and the hint. The bottom is clamped to
    // a margin above the screen's edge.
    const int bottom = std::min(H - MARGIN, top + MARGIN + rows * line + 3 * (line / 2) + MARGIN);
    fillRect(left, top, right, bottom, 180);

    int y = top + MARGIN;
    const int x = left + MARGIN;
    glColor4ub(255, 214, 120, 255);
    font.drawText(READOUT_SCALE, READOUT_SCALE, title, x, y);
    y += line + line / 2;
    glColor4ub(200, 214, 236, 255);
    if (!answered.empty()) {
        font.drawText(READOUT_SCALE, READOUT_SCALE, answered, x, y);
        y += lineCount(answered) * line;
    }
    glColor4ub(255, 255, 255, 255);
    const Int2 end = font.drawText(READOUT_SCALE, READOUT_SCALE, questionLabel(questionStep), x, y);
    if (questionStep <= 6) {
        textEntry.x = end.x();
        textEntry.y = y;
        textEntry.draw(READOUT_SCALE);
    }
    y += line + line / 2;
    font.drawText(READOUT_SCALE, READOUT_SCALE, hint, x, y);
    y += lineCount(hint) * line + line / 2;
    if (!files.empty()) {
        glColor4ub(200, 214, 236, 255);
        font.drawText(READOUT_SCALE, READOUT_SCALE, files, x, y);
    }
    glColor4ub(255, 255, 255, 255);
}
