/*
 * Three button colour presets and a painter that queues panels, buttons and labels, then paints
 * them in finish in a fixed order. First come the panels, then a single blurred shadow layer for
 * all buttons, then the buttons with their text, then the labels. After that the queues are
 * emptied, so the painter can take another menu. It keeps a reference to the canvas, which must
 * outlive it. Its two text renderers share their pixel size between calls, so each text sets its
 * size right before it is drawn.
 */
#include "Widgets.h"

#include <cmath>

namespace assets {

ButtonStyle blueButton() {
    return {rgb255(92, 138, 206), rgb255(36, 66, 128), rgb255(12, 22, 44), RGBA(1, 1, 1)};
}
ButtonStyle greenButton() {
    return {rgb255(104, 184, 92), rgb255(40, 110, 44), rgb255(12, 36, 14), RGBA(1, 1, 1)};
}
ButtonStyle redButton() {
    return {rgb255(206, 104, 92), rgb255(128, 40, 36), rgb255(44, 12, 12), RGBA(1, 1, 1)};
}

MenuPainter::MenuPainter(Canvas& c, const std::string& fonts)
    : canvas(c), boldText(fonts + "DejaVuSans-Bold.ttf"), plainText(fonts + "DejaVuSans.ttf") {}

void MenuPainter::button(float x0, float y0, float x1, float y1, const std::string& label,
                         const ButtonStyle& style, int textSize) {
    buttons.push_back({x0, y0, x1, y1, label, style, textSize});
}

void MenuPainter::panel(float x0, float y0, float x1, float y1, float alpha) {
    panels.push_back({x0, y0, x1, y1, alpha});
}

void MenuPainter::label(const std::string& text, float x, float baseline, int size, const RGBA& colour,
                        bool bold, bool rightAligned) {
    labels.push_back({text, x, baseline, size, colour, bold, rightAligned});
}

void MenuPainter::finish() {
    for (const Panel& p : panels) {
        canvas.fillRoundRect(p.x0, p.y0, p.x1, p.y1, 14, [&](float, float y) {
            // t runs from 0 at the panel's top to 1 at its bottom, making the top slightly
            // lighter.
            float t = clamp01((y - p.y0) / (p.y1 - p.y0));
            return RGBA(0.03f + 0.02f * (1 - t), 0.06f + 0.03f * (1 - t), 0.14f, p.alpha);
        });
        canvas.strokeRoundRect(p.x0, p.y0, p.x1, p.y1, 14, 1.5f, RGBA(0.55f, 0.7f, 0.95f, 0.35f));
    }

    // All button shadows share one canvas-sized layer, 3 pixels down, blurred once and composited
    // at 0.6. Overlapping shadows therefore do not darken twice, and they lie over the panels but
    // under every button.
    Canvas shadow(canvas.width(), canvas.height());
    for (const Button& b : buttons) shadow.fillRoundRect(b.x0, b.y0 + 3, b.x1, b.y1 + 3, 8, RGBA(0, 0, 0, 1));
    shadow.blur(3, 2);
    canvas.draw(shadow, 0, 0, 0.6f);

    for (const Button& b : buttons) {
        const ButtonStyle& s = b.style;
        float h = b.y1 - b.y0;
        canvas.fillRoundRect(b.x0, b.y0, b.x1, b.y1, 8, s.border);
        // The face is inset 1.5 pixels with a radius reduced by the same amount, leaving an even
        // border ring.
        canvas.fillRoundRect(b.x0 + 1.5f, b.y0 + 1.5f, b.x1 - 1.5f, b.y1 - 1.5f, 6.5f, [&](float, float y) {
            float t = clamp01((y - b.y0) / h);
            RGBA c = mix(s.top, s.bottom, t);
            // A glassy band over the upper half.
            if (t < 0.48f) c = mix(c, RGBA(1, 1, 1), 0.12f * (1 - t / 0.48f) + 0.05f);
            return c;
        });
        canvas.strokeRoundRect(b.x0 + 1.5f, b.y0 + 1.5f, b.x1 - 1.5f, b.y1 - 1.5f, 6.5f, 1.0f,
                               RGBA(1, 1, 1, 0.28f));

        float cx = (b.x0 + b.x1) * 0.5f, cy = (b.y0 + b.y1) * 0.5f;
        size_t nl = b.label.find('\n');
        if (nl == std::string::npos) {
            boldText.setPixelSize(b.textSize);
            boldText.drawCentredWithShadow(canvas, b.label, cx, cy, s.text, 0.7f);
        } else {
            int small = std::max(10, b.textSize * 3 / 4);
            plainText.setPixelSize(small);
            plainText.drawCentredWithShadow(canvas, b.label.substr(0, nl), cx, cy - b.textSize * 0.55f,
                                            mix(s.text, s.top, 0.25f), 0.6f);
            boldText.setPixelSize(b.textSize);
            boldText.drawCentredWithShadow(canvas, b.label.substr(nl + 1), cx, cy + small * 0.6f, s.text, 0.7f);
        }
    }

    for (const Label& l : labels) {
        TextRenderer& t = l.bold ? boldText : plainText;
        t.setPixelSize(l.size);
        // For right-aligned labels x is the right edge, so the width is subtracted, measured at
        // the size just set.
        float x = l.right ? l.x - t.width(l.text) : l.x;
        t.drawWithShadow(canvas, l.text, std::round(x), l.baseline, l.colour, 0.85f);
    }
    // Emptying the queues stops the next finish from painting these items again.
    buttons.clear();
    labels.clear();
    panels.clear();
}

}  // namespace assets
