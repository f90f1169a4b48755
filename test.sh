#!/bin/sh
# Installs what is missing, builds everything and runs every test.
# Starts a virtual X display when there is none.
set -e
cd "$(dirname "$0")"

./scripts/install-deps.sh

BUILD_DIR=${BUILD_DIR:-build}
JOBS=${JOBS:-$(nproc)}
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD_DIR" -j "$JOBS"

export BLOCKSCAPE_NO_DIALOG=1
# No sound device on a build machine: OpenAL's null backend plays nothing.
if [ ! -e /dev/snd ] || [ -z "$(ls /dev/snd 2>/dev/null)" ]; then
    export ALSOFT_DRIVERS=null
fi

XVFB_PID=""
cleanup() {
    if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null || true; fi
}
trap cleanup EXIT INT TERM

if [ -z "$DISPLAY" ]; then
    . ./scripts/start-xvfb.sh
    XVFB_PID=$STARTED_XVFB_PID
fi

cd "$BUILD_DIR"
ctest --output-on-failure -j "$JOBS" --timeout 600 "$@"
