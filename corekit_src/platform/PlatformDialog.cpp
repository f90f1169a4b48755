// The "Problem" dialog: a small Xlib window of its own showing the report
// text line by line with one OK button. It blocks until the button is
// clicked, Return/Escape/space is pressed or the window is closed.
#include "Platform.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform {

// True when dialogs are shown: a display is named and they are not switched
// off for tests.
static bool dialogsEnabled() {
    // Only the exact value "1" switches dialogs off; any other value, such as "0" or "true",
    // leaves them on.
    const char* off = std::getenv("BLOCKSCAPE_NO_DIALOG");
    if (off && std::strcmp(off, "1") == 0) return false;
    const char* disp = std::getenv("DISPLAY");
    // An unset or empty DISPLAY counts as no display, so XOpenDisplay is not even tried.
    return disp && *disp;
}

// Splits on '\n' and drops every '\r', so CRLF text gives the same lines. A trailing newline adds
// no empty last line, but blank lines in between are kept.
static std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string cur;
    for (char c : text) {
        if (c == '\n') {
            lines.push_back(cur);
            cur.clear();
        } else if (c != '\r') {
            cur += c;
        }
    }
    if (!cur.empty()) lines.push_back(cur);
    return lines;
}

void showProblemDialog(const std::string& caption, const std::string& text) {
    if (!dialogsEnabled()) return;
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) return;

    const int screen = DefaultScreen(dpy);
    XFontStruct* font = XLoadQueryFont(dpy, "fixed");
    // Without the "fixed" font, the layout falls back to guessed metrics: 15-pixel lines, an
    // 11-pixel ascent and 7 pixels per character.
    const int lineHeight = font ? font->ascent + font->descent + 2 : 15;
    const int ascent = font ? font->ascent : 11;

    std::vector<std::string> lines = splitLines(text);
    int textWidth = 200;
    for (const std::string& l : lines) {
        int w = font ? XTextWidth(font, l.c_str(), static_cast<int>(l.size()))
                     : static_cast<int>(l.size()) * 7;
        textWidth = std::max(textWidth, w);
    }
    const int margin = 16;
    const int buttonW = 80, buttonH = 26;
    // Both sizes are capped at the screen size less 40 pixels, so very long or very many lines are
    // cut off rather than pushing the window past the screen.
    const int width = std::min(textWidth + 2 * margin, DisplayWidth(dpy, screen) - 40);
    const int height = std::min(static_cast<int>(lines.size()) * lineHeight + 3 * margin + buttonH,
                                DisplayHeight(dpy, screen) - 40);
    // The OK button is centred horizontally and sits one margin above the bottom edge.
    const int buttonX = (width - buttonW) / 2;
    const int buttonY = height - margin - buttonH;

    const unsigned long white = WhitePixel(dpy, screen);
    const unsigned long black = BlackPixel(dpy, screen);
    Window win = XCreateSimpleWindow(dpy, RootWindow(dpy, screen), 100, 100,
                                     static_cast<unsigned>(width),
                                     static_cast<unsigned>(height), 1, black, white);
    XStoreName(dpy, win, caption.c_str());
    Atom wmDelete = XInternAtom(dpy, "WM_DELETE_WINDOW", False);
    // Registering WM_DELETE_WINDOW makes the window manager's close button arrive as a
    // ClientMessage, which the loop below treats like OK.
    XSetWMProtocols(dpy, win, &wmDelete, 1);
    XSelectInput(dpy, win, ExposureMask | ButtonPressMask | KeyPressMask | StructureNotifyMask);
    GC gc = XCreateGC(dpy, win, 0, nullptr);
    if (font) XSetFont(dpy, gc, font->fid);
    XMapRaised(dpy, win);

    bool done = false;
    while (!done) {
        XEvent ev;
        XNextEvent(dpy, &ev);
        switch (ev.type) {
            // Every Expose redraws all the text and the button, since nothing is kept between
            // exposures.
            case Expose: {
                XSetForeground(dpy, gc, black);
                int y = margin + ascent;
                for (const std::string& l : lines) {
                    XDrawString(dpy, win, gc, margin, y, l.c_str(), static_cast<int>(l.size()));
                    y += lineHeight;
                }
                XDrawRectangle(dpy, win, gc, buttonX, buttonY, buttonW, buttonH);
                XDrawString(dpy, win, gc, buttonX + buttonW / 2 - 7, buttonY + buttonH / 2 + ascent / 2,
                            "OK", 2);
                break;
            }
            case ButtonPress:
                if (ev.xbutton.x >= buttonX && ev.xbutton.x <= buttonX + buttonW &&
                    ev.xbutton.y >= buttonY && ev.xbutton.y <= buttonY + buttonH)
                    done = true;
                break;
            case KeyPress: {
                // Index 0 takes the unshifted keysym, so Shift or other modifiers do not change
                // which keys close the dialog.
                KeySym ks = XLookupKeysym(&ev.xkey, 0);
                if (ks == XK_Return || ks == XK_Escape || ks == XK_space || ks == XK_KP_Enter)
                    done = true;
                break;
            }
            case ClientMessage:
                if (static_cast<Atom>(ev.xclient.data.l[0]) == wmDelete) done = true;
                break;
            default:
                break;
        }
    }
    // The display is closed last because each of the preceding frees needs the open connection.
    XFreeGC(dpy, gc);
    if (font) XFreeFont(dpy, font);
    XDestroyWindow(dpy, win);
    XCloseDisplay(dpy);
}

}  // namespace platform
