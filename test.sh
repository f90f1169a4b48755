#!/bin/sh
# Installs what is missing, builds everything and runs every test.
# Starts a virtual X display when there is none.
#
#     ./test.sh [ctest arguments]              the normal build, in build/
#     ./test.sh --sanitize [ctest arguments]   the same suite built with
#         AddressSanitizer and UndefinedBehaviorSanitizer in build-sanitize/;
#         the first report fails the test that made it. Leaks are looked for
#         in the programs that open no GL window.
set -e
cd "$(dirname "$0")"

SANITIZE=""
if [ "$1" = "--sanitize" ]; then
    SANITIZE=1
    shift
fi

./scripts/install-deps.sh

JOBS=${JOBS:-$(nproc)}
CONFIG_ARGS=""
if [ -n "$SANITIZE" ]; then
    BUILD_DIR=${BUILD_DIR:-build-sanitize}
    CONFIG_ARGS="-DBLOCKSCAPE_SANITIZE=ON"
    # Reports end the process with a status of their own (86), so that no
    # report passes for the fatal report's status 1 in a death test.
    export ASAN_OPTIONS="exitcode=86:detect_leaks=0:check_initialization_order=1:strict_init_order=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
    export UBSAN_OPTIONS="exitcode=86:halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
    export LSAN_OPTIONS="exitcode=86${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
else
    BUILD_DIR=${BUILD_DIR:-build}
fi
LAUNCHER=""
if command -v ccache >/dev/null 2>&1; then
    LAUNCHER="-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
fi
# shellcheck disable=SC2086
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo $CONFIG_ARGS $LAUNCHER >/dev/null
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
