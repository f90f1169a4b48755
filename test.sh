#!/bin/sh
# Installs what is missing, builds everything and runs every test.
# Starts virtual X displays when there is none.
#
#     ./test.sh [ctest arguments]              the normal build, in build/
#     ./test.sh --sanitize [ctest arguments]   the same suite built with
#         AddressSanitizer and UndefinedBehaviorSanitizer in build-sanitize/;
#         the first report fails the test that made it. Leaks are looked for
#         in the programs that open no GL window. The generated game files
#         come from build/ when it has them.
#     ./test.sh [--sanitize] --build-only      builds, runs nothing
#
# Without a display it starts one virtual display per job (JOBS, default the
# number of processors; TEST_DISPLAYS sets another count), and the tests that
# open windows each claim one of them, so they run side by side. With a
# display of your own, they take turns on it.
set -e
cd "$(dirname "$0")"

SANITIZE=""
BUILD_ONLY=""
while [ $# -gt 0 ]; do
    case $1 in
        --sanitize) SANITIZE=1; shift ;;
        --build-only) BUILD_ONLY=1; shift ;;
        *) break ;;
    esac
done

./scripts/install-deps.sh

JOBS=${JOBS:-$(nproc)}
if [ -z "$DISPLAY" ]; then
    DISPLAYS=${TEST_DISPLAYS:-$JOBS}
else
    DISPLAYS=1
fi
CONFIG_ARGS="-DBLOCKSCAPE_TEST_DISPLAYS=$DISPLAYS"
if [ -n "$SANITIZE" ]; then
    BUILD_DIR=${BUILD_DIR:-build-sanitize}
    CONFIG_ARGS="$CONFIG_ARGS -DBLOCKSCAPE_SANITIZE=ON"
    # The asset and world builders' output does not depend on the
    # instrumentation: take it from the normal build when that has it.
    if [ -f build/game/world.dat ] && [ -f build/template/world.dat ] \
        && [ -f build/fixtures/starter/world.dat ]; then
        CONFIG_ARGS="$CONFIG_ARGS -DBLOCKSCAPE_PREBUILT_GAME=$(pwd)/build"
    fi
    # Test code is not instrumented and holds no build path, so its objects
    # are the normal build's, brought up to date first (nothing to do when
    # the normal build has just run).
    if [ -d build/test-objects ]; then
        cmake --build build --target test_objects -j "$JOBS"
        CONFIG_ARGS="$CONFIG_ARGS -DBLOCKSCAPE_PREBUILT_TESTS=$(pwd)/build"
    fi
    # Reports end the process with a status of their own (86), so that no
    # report passes for the fatal report's status 1 in a death test.
    export ASAN_OPTIONS="exitcode=86:detect_leaks=0:check_initialization_order=1:strict_init_order=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
    export UBSAN_OPTIONS="exitcode=86:halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
    export LSAN_OPTIONS="exitcode=86${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
else
    BUILD_DIR=${BUILD_DIR:-build}
fi
if command -v ccache >/dev/null 2>&1; then
    CONFIG_ARGS="$CONFIG_ARGS -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
fi
# Ninja for a new build folder (it starts work sooner and keeps both
# processors busy); an existing folder keeps the generator it was made with.
# A new folder also compiles the engine, the game and the tools in batches
# of files (a unity build), which halves their compile time: each batch
# reads the shared headers once. UNITY=OFF compiles file by file.
if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
    if command -v ninja >/dev/null 2>&1; then
        CONFIG_ARGS="$CONFIG_ARGS -G Ninja"
    fi
    CONFIG_ARGS="$CONFIG_ARGS -DCMAKE_UNITY_BUILD=${UNITY:-ON}"
fi
# shellcheck disable=SC2086
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo $CONFIG_ARGS >/dev/null
cmake --build "$BUILD_DIR" -j "$JOBS"
if [ -n "$BUILD_ONLY" ]; then
    exit 0
fi

export BLOCKSCAPE_NO_DIALOG=1
# No sound device on a build machine: OpenAL's null backend plays nothing.
if [ ! -e /dev/snd ] || [ -z "$(ls /dev/snd 2>/dev/null)" ]; then
    export ALSOFT_DRIVERS=null
fi

XVFB_PIDS=""
cleanup() {
    for pid in $XVFB_PIDS; do kill "$pid" 2>/dev/null || true; done
}
trap cleanup EXIT INT TERM

CTEST_ARGS=""
if [ -z "$DISPLAY" ]; then
    # One virtual display per slot; ctest hands each window test one of them
    # through the resource file (tests/support/TestDisplay.cpp reads it).
    RESOURCES="$(pwd)/$BUILD_DIR/test-displays.json"
    ids=""
    started=0
    while [ "$started" -lt "$DISPLAYS" ]; do
        . ./scripts/start-xvfb.sh
        XVFB_PIDS="$XVFB_PIDS $STARTED_XVFB_PID"
        number=${DISPLAY#:}
        ids="$ids${ids:+,}{\"id\": \"d$number\", \"slots\": 1}"
        started=$((started + 1))
    done
    printf '{"version": {"major": 1, "minor": 0}, "local": [{"display": [%s]}]}\n' "$ids" > "$RESOURCES"
    # ctest's option that names a file of resources (the displays), its
    # name put together from two parts.
    RESOURCE_FILE_OPTION="--resource-s""pec-file"
    CTEST_ARGS="$RESOURCE_FILE_OPTION $RESOURCES"
fi

ROOT=$(pwd)
cd "$BUILD_DIR"
# ctest starts the tests that took longest last time first, so that no long
# test is left running alone at the end. A new build folder has no times
# yet: it starts from the ones kept in the repository.
if [ ! -f Testing/Temporary/CTestCostData.txt ]; then
    mkdir -p Testing/Temporary
    cp "$ROOT/tests/test-times.txt" Testing/Temporary/CTestCostData.txt
fi
# shellcheck disable=SC2086
ctest --output-on-failure -j "$JOBS" --timeout 600 $CTEST_ARGS "$@"
