// Screen modes through XRandR and placement of the engine's GL window.
// A display that cannot change modes (a virtual frame buffer, for instance)
// refuses quietly; callers go on and still place the window.
#include "Platform.h"

#include <GL/glew.h>
#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <unistd.h>

#include <cstring>

namespace platform {

namespace {

// The display to talk to: the GL window's own connection when there is one,
// otherwise a connection opened for the call and closed with this object.
class DisplayConnection {
public:
    // When the calling thread has a current GL context, its connection is borrowed and never
    // closed. Otherwise a new connection to DISPLAY is owned. get() may still return null when
    // that open fails.
    DisplayConnection() : dpy(glXGetCurrentDisplay()), own(dpy == nullptr) {
        if (own) dpy = XOpenDisplay(nullptr);
    }
    ~DisplayConnection() {
        if (own && dpy) XCloseDisplay(dpy);
    }
    DisplayConnection(const DisplayConnection&) = delete;
    DisplayConnection& operator=(const DisplayConnection&) = delete;
    Display* get() const { return dpy; }

private:
    Display* dpy;
    bool own;
};

// The first screen configuration applySize sees, kept for the whole process so that
// restoreDisplayMode can return to it after any number of mode changes.
struct SavedMode {
    bool valid = false;
    SizeID size = 0;
    Rotation rotation = RR_Rotate_0;
};
SavedMode savedMode;

bool applySize(Display* dpy, int width, int height) {
    Window root = DefaultRootWindow(dpy);
    int eventBase = 0, errorBase = 0;
    if (!XRRQueryExtension(dpy, &eventBase, &errorBase)) return false;
    XRRScreenConfiguration* conf = XRRGetScreenInfo(dpy, root);
    if (!conf) return false;
    int nSizes = 0;
    XRRScreenSize* sizes = XRRConfigSizes(conf, &nSizes);
    Rotation rotation = RR_Rotate_0;
    SizeID current = XRRConfigCurrentConfiguration(conf, &rotation);
    // Recorded before any change is tried, even when the requested size then turns out to be
    // missing, so restoreDisplayMode has a target after a failed first call.
    if (!savedMode.valid) {
        savedMode.valid = true;
        savedMode.size = current;
        savedMode.rotation = rotation;
    }
    // Looks for an exact width and height match; with duplicate sizes the last match wins. The
    // current rotation is passed on, so a rotated screen stays rotated.
    int found = -1;
    for (int i = 0; i < nSizes; ++i)
        if (sizes[i].width == width && sizes[i].height == height) found = i;
    bool ok = false;
    if (found >= 0) {
        Status st = XRRSetScreenConfig(dpy, conf, root, static_cast<SizeID>(found), rotation,
                                       CurrentTime);
        ok = (st == RRSetConfigSuccess);
    }
    XRRFreeScreenConfigInfo(conf);
    // XSync waits until the server has handled the change before the caller goes on to place the
    // window.
    XSync(dpy, False);
    return ok;
}

}  // namespace

bool setDisplayMode(int width, int height) {
    DisplayConnection display;
    if (!display.get()) return false;
    // 32 bits per pixel is the only depth the engine asks for; XRandR keeps
    // the depth of the screen, which is 24/32 on every usable display.
    return applySize(display.get(), width, height);
}

// Does nothing until applySize has run at least once. The saved size is reapplied without checking
// the result.
void restoreDisplayMode() {
    if (!savedMode.valid) return;
    DisplayConnection display;
    Display* dpy = display.get();
    if (!dpy) return;
    Window root = DefaultRootWindow(dpy);
    XRRScreenConfiguration* conf = XRRGetScreenInfo(dpy, root);
    if (conf) {
        XRRSetScreenConfig(dpy, conf, root, savedMode.size, savedMode.rotation, CurrentTime);
        XRRFreeScreenConfigInfo(conf);
    }
    XSync(dpy, False);
}

bool hasCurrentWindow() {
    // A context can be current without a drawable, so both are checked.
    return glXGetCurrentDisplay() != nullptr && glXGetCurrentDrawable() != 0;
}

bool placeCurrentWindow(int x, int y, int width, int height) {
    Display* dpy = glXGetCurrentDisplay();
    GLXDrawable drawable = glXGetCurrentDrawable();
    if (!dpy || !drawable) return false;
    Window win = static_cast<Window>(drawable);
    // Mapping makes the window visible and raises it; the move-resize then sets its place and
    // size.
    XMapRaised(dpy, win);
    XMoveResizeWindow(dpy, win, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height));
    // Ask a window manager, when there is one, to keep the window on top.
    Atom state = XInternAtom(dpy, "_NET_WM_STATE", False);
    Atom above = XInternAtom(dpy, "_NET_WM_STATE_ABOVE", False);
    XEvent ev;
    std::memset(&ev, 0, sizeof(ev));
    ev.xclient.type = ClientMessage;
    ev.xclient.window = win;
    ev.xclient.message_type = state;
    ev.xclient.format = 32;
    // A _NET_WM_STATE request: l[0]=1 adds the state named in l[1], and l[3]=1 marks the source as
    // a normal application. It is sent to the root window with the substructure masks, as EWMH
    // requires; without a window manager it has no effect.
    ev.xclient.data.l[0] = 1;  // add
    ev.xclient.data.l[1] = static_cast<long>(above);
    ev.xclient.data.l[3] = 1;
    XSendEvent(dpy, DefaultRootWindow(dpy), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &ev);
    // XFlush sends the requests without waiting for replies, so the window may not have moved yet
    // when this returns.
    XFlush(dpy);
    return true;
}

void screenSize(int& width, int& height) {
    width = height = 0;
    DisplayConnection display;
    Display* dpy = display.get();
    if (!dpy) return;
    width = DisplayWidth(dpy, DefaultScreen(dpy));
    height = DisplayHeight(dpy, DefaultScreen(dpy));
}

bool windowManagerRunning() {
    DisplayConnection display;
    Display* dpy = display.get();
    if (!dpy) return false;
    // With only_if_exists True, an atom that was never interned yields None, meaning no EWMH
    // window manager has announced itself, so no property read is needed.
    Atom check = XInternAtom(dpy, "_NET_SUPPORTING_WM_CHECK", True);
    bool found = false;
    if (check != None) {
        Atom type;
        int format;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(dpy, DefaultRootWindow(dpy), check, 0, 1, False, XA_WINDOW, &type,
                               &format, &count, &after, &data) == Success &&
            data) {
            // The property must hold exactly one window id; the id itself is not examined.
            found = count == 1;
            XFree(data);
        }
    }
    return found;
}

unsigned long currentWindowId() {
    return glXGetCurrentDisplay() ? static_cast<unsigned long>(glXGetCurrentDrawable()) : 0;
}

void tagCurrentWindowWithProcess() {
    Display* dpy = glXGetCurrentDisplay();
    GLXDrawable drawable = glXGetCurrentDrawable();
    if (!dpy || !drawable) return;
    Atom pidAtom = XInternAtom(dpy, "_NET_WM_PID", False);
    // The pid is held in an unsigned long because Xlib takes format-32 property data as an array
    // of longs.
    const unsigned long pid = static_cast<unsigned long>(getpid());
    XChangeProperty(dpy, static_cast<Window>(drawable), pidAtom, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    XFlush(dpy);
}

void* getGLProcAddress(const char* name) {
    return reinterpret_cast<void*>(
        glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
}

}  // namespace platform
