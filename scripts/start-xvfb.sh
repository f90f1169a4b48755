# Sourced: starts Xvfb on a free display number with GLX and RANDR, exports
# DISPLAY and sets STARTED_XVFB_PID. Fails when no display could be started.
# -noreset: an X server resets itself when its last client leaves, and a
# program connecting during that reset is refused ("failed to open
# display"); the tests start one program right after another ends.
n=90
while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do
    n=$((n + 1))
done
Xvfb ":$n" -screen 0 1280x1024x24 +extension GLX +extension RANDR -nolisten tcp -noreset \
    >/dev/null 2>&1 &
STARTED_XVFB_PID=$!
DISPLAY=":$n"
export DISPLAY
i=0
while ! xdpyinfo >/dev/null 2>&1; do
    i=$((i + 1))
    if [ $i -gt 100 ]; then
        echo "Could not start a virtual display (Xvfb :$n)" >&2
        return 1 2>/dev/null || exit 1
    fi
    sleep 0.1
done
