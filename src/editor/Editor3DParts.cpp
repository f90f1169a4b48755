// The editor's parts: the clipboard saved as a file of parts/ under a name
// typed on a panel (Tab completes from the parts there are), and a part
// loaded into the clipboard from the list of parts/, its cube types mapped
// to the world's by their textures (types the world lacks are added).
#include "editor/Editor3D.h"

#include "Font.h"
#include "GLManager.h"
#include "Scene2D.h"
#include "editor/NameCompletion.h"
#include "world/PartFile.h"
#include "world/IndexedWorld.h"

#include <GL/glew.h>

#include <cmath>
#include <iostream>

namespace {

// Text scale of the naming panel; its line height is the font's rounded up after scaling, so a 20
// px font gives 12 px lines.
constexpr float PANEL_SCALE = 0.6f;

}  // namespace

// Refuses twice: an empty clipboard, then one with neither cubes nor objects. Otherwise it reads
// the part names once, so Tab completion and the panel's list both use this snapshot and not a
// fresh scan on each key. It then empties the entry, puts the caret at 0 and sets namingPart,
// which makes drawOverlay show the panel.
void Editor3D::startPartNaming() {
    if (clipboard.empty()) {
        showNote("Nothing to save: copy a selection first");
        return;
    }
    // A part file holds at least one cube or object.
    if (clipboard.cubeCount() == 0 && clipboard.objects.empty()) {
        showNote("Nothing to save: the clipboard holds no cube and no object");
        return;
    }
    partNames = partfile::names();
    textEntry.text.clear();
    textEntry.caret = 0;
    namingPart = true;
}

// Escape and Enter both clear namingPart before acting, so the panel closes whether or not the
// save then succeeds.
void Editor3D::partNameKey(int key) {
    if (key == KEY_ESCAPE) {
        namingPart = false;
        showNote("Part not saved");
        return;
    }
    if (key == KEY_ENTER) {
        namingPart = false;
        savePart(textEntry.text);
        return;
    }
    if (key == KEY_TAB) {
        // Tab replaces the typed text with completeName's result over the snapshot taken in
        // startPartNaming, and the caret moves to the end of it.
        textEntry.text = completeName(textEntry.text, partNames);
        textEntry.caret = static_cast<int32_t>(textEntry.text.size());
        return;
    }
    // Any other key edits the name as the text entry handles it.
    textEntry.onKey(key);
}

// The clipboard is converted against indexedWorld before saving. On failure partfile::save fills
// why, which goes both to the console and to the note, and the method returns false.
bool Editor3D::savePart(const std::string& name) {
    std::string why;
    const Part part = partfile::fromWorldBlock(clipboard, *indexedWorld);
    if (!partfile::save(name, part, why)) {
        std::cout << "Part not saved: " << why << std::endl;
        showNote("Part not saved: " + why);
        return false;
    }
    std::cout << "Part saved to " << partfile::pathOf(name) << std::endl;
    showNote("Part saved to " + partfile::pathOf(name));
    return true;
}

// Refused while the question series is running, since loading may add cube types to the world at
// the same time.
bool Editor3D::loadPart(const std::string& name) {
    if (questionStep >= 1) {
        std::cout << "Cannot load a part while a cube type is being defined" << std::endl;
        return false;
    }
    Part part;
    std::string why;
    CubeBlock block;
    int added = 0;
    // The || short-circuits, so why holds the reason from whichever step failed first. The
    // clipboard is left untouched unless both steps succeed.
    if (!partfile::load(name, part, why) ||
        !partfile::toWorldBlock(part, *indexedWorld, block, added, why)) {
        std::cout << "Part not loaded: " << why << std::endl;
        showNote("Part not loaded: " + why);
        return false;
    }
    // Replaced only after both steps succeed. added counts the cube types toWorldBlock had to
    // create in the world.
    clipboard = std::move(block);
    // New types, as the question series adds them: the history cannot
    // take them back.
    if (added > 0) history.clear("cube type added");
    std::cout << "Part " << name << " loaded into the clipboard" << std::endl;
    showNote("Part " + name + " in the clipboard" +
             (added > 0 ? ": " + std::to_string(added) + " cube types added" : std::string()));
    return true;
}

// Checks parts/ before opening anything, so an empty folder gives a note instead of an empty menu.
void Editor3D::openPartList() {
    if (partfile::names().empty()) {
        showNote("No part to load: parts/ holds none yet (Ctrl+S saves the clipboard as one)");
        return;
    }
    openMenu("Load a part", nullptr);
}

// The panel runs from the left margin to 100 px short of the right edge, which keeps it clear of
// the Menu button. Its height is two margins plus (3 + hint lines + list lines) lines plus one
// more line. With 12 px lines, a 2-line hint and a 1-line list: bottom = 40 + 20 + 6·12 + 12 =
// 144.
void Editor3D::drawPartPanel(Font& font, int W) {
    const int margin = 10, left = margin, right = W - 100 - margin;
    const int line = static_cast<int>(std::ceil(static_cast<float>(font.lineHeight()) * PANEL_SCALE));
    const int width = right - left - 2 * margin;
    const std::vector<std::string> matches = namesStartingWith(textEntry.text, partNames);
    std::string list;
    for (const std::string& n : matches) list += (list.empty() ? "" : ",  ") + n;
    const std::string hint = font.wrapText(
        "A name of letters, digits, '-', '_' or '.'; the part goes to parts/NAME.part. Tab "
        "completes a name there is (saving over it). Enter saves; Escape gives up.",
        PANEL_SCALE, width);
    const std::string files = font.wrapText(
        partNames.empty() ? std::string("parts/ holds no part yet") : "Parts: " + list,
        PANEL_SCALE, width);
    // Lines in wrapped text: one more than its newlines.
    auto lines = [](const std::string& t) {
        return 1 + static_cast<int>(std::count(t.begin(), t.end(), '\n'));
    };
    const int top = 40;
    const int bottom = top + 2 * margin + (3 + lines(hint) + lines(files)) * line + line;
    glDisable(GL_TEXTURE_2D);
    glColor4ub(0, 0, 0, 180);
    GLManager::scene2D->drawRect(Int2(left, top), Int2(right, bottom), true);
    glEnable(GL_TEXTURE_2D);
    int y = top + margin;
    const int x = left + margin;
    glColor4ub(255, 214, 120, 255);
    font.drawText(PANEL_SCALE, PANEL_SCALE,
                  "Save the clipboard as a part (" + std::to_string(clipboard.size().x()) + " x " +
                      std::to_string(clipboard.size().y()) + " x " +
                      std::to_string(clipboard.size().z()) + " cubes)",
                  x, y);
    y += line + line / 2;
    glColor4ub(255, 255, 255, 255);
    const Int2 end = font.drawText(PANEL_SCALE, PANEL_SCALE, "Part name: ", x, y);
    // The entry is placed after the label on every frame, so its caret follows the label's drawn
    // width.
    textEntry.x = end.x();
    textEntry.y = y;
    textEntry.draw(PANEL_SCALE);
    y += line + line / 2;
    font.drawText(PANEL_SCALE, PANEL_SCALE, hint, x, y);
    y += lines(hint) * line + line / 2;
    glColor4ub(200, 214, 236, 255);
    font.drawText(PANEL_SCALE, PANEL_SCALE, files, x, y);
    glColor4ub(255, 255, 255, 255);
}
