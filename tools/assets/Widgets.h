// Shared look of the menu pictures: bevelled buttons with a soft drop
// shadow, translucent panels and labels, drawn with the DejaVu fonts.
#pragma once

#include <string>
#include <vector>

#include "Canvas.h"
#include "TextRenderer.h"

namespace assets {

struct ButtonStyle {
    RGBA top, bottom, border, text;
};

ButtonStyle blueButton();
ButtonStyle greenButton();
ButtonStyle redButton();

class MenuPainter {
public:
    MenuPainter(Canvas& canvas, const std::string& fonts);

    // Buttons are queued so their shadows are blurred once, then drawn.
    // A label may hold two lines separated by '\n' (first line small).
    void button(float x0, float y0, float x1, float y1, const std::string& label, const ButtonStyle& style,
                int textSize);
    void panel(float x0, float y0, float x1, float y1, float alpha);
    void label(const std::string& text, float x, float baseline, int size, const RGBA& colour,
               bool bold = true, bool rightAligned = false);
    // Draws the queued panels, shadows and buttons, then the labels.
    void finish();

    TextRenderer& bold() { return boldText; }

private:
    struct Button {
        float x0, y0, x1, y1;
        std::string label;
        ButtonStyle style;
        int textSize;
    };
    struct Label {
        std::string text;
        float x, baseline;
        int size;
        RGBA colour;
        bool bold, right;
    };
    struct Panel {
        float x0, y0, x1, y1, alpha;
    };
    Canvas& canvas;
    TextRenderer boldText, plainText;
    std::vector<Button> buttons;
    std::vector<Label> labels;
    std::vector<Panel> panels;
};

}  // namespace assets
