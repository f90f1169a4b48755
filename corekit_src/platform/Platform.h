// The platform layer: every operating-system and window-system specific the
// engine needs, behind one header. Clocks and sleeping (POSIX), the blocking
// "Problem" dialog (Xlib), screen modes (XRandR), placing the current GL
// window and GL entry-point lookup (GLX). Nothing outside this folder
// includes X11 headers.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Microseconds from a monotonic clock (arbitrary origin).
int64_t monotonicMicros();

// Sleeps for whole milliseconds; does nothing for ms <= 0.
void sleepMilliseconds(int ms);

// Wall-clock time of day: whole seconds and microseconds within the second.
void timeOfDay(int64_t& seconds, int64_t& micros);

// Shows a blocking dialog with the caption, the text and one OK button.
// Skipped when BLOCKSCAPE_NO_DIALOG=1 is set or no display can be opened.
void showProblemDialog(const std::string& caption, const std::string& text);

// Changes the screen to width x height at 32 bits per pixel through XRandR.
// Returns false when the display refuses or has no such mode.
bool setDisplayMode(int width, int height);

// Restores the screen mode in use before the first setDisplayMode.
void restoreDisplayMode();

// True when a GL window is current (the engine's window exists).
bool hasCurrentWindow();

// Moves and resizes the current GL window, keeps it above other windows and
// shows it. Returns false when there is no current window.
bool placeCurrentWindow(int x, int y, int width, int height);

// Size of the screen in pixels.
void screenSize(int& width, int& height);

// True when a window manager announces itself on the display (EWMH).
bool windowManagerRunning();

// X window id of the current GL window (0 when none).
unsigned long currentWindowId();

// Marks the current GL window with this process id (_NET_WM_PID), so that
// window managers and tools can find the window of a process.
void tagCurrentWindowWithProcess();

// Address of a GL entry point, or null.
void* getGLProcAddress(const char* name);

}  // namespace platform
