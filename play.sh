#!/bin/sh
# Installs what is missing, builds, prepares the game folder (build/game)
# and starts the game there with the arguments given.
set -e
cd "$(dirname "$0")"
ROOT=$(pwd)

./scripts/install-deps.sh
# A new build folder compiles in batches of files (a unity build), about
# twice as fast; an existing one keeps how it was made.
UNITY_ARG=""
if [ ! -f build/CMakeCache.txt ]; then
    UNITY_ARG="-DCMAKE_UNITY_BUILD=ON"
fi
# shellcheck disable=SC2086
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo $UNITY_ARG >/dev/null
# Only the game: the engine, its assets and its world (./test.sh builds the
# tests and benchmarks too).
if [ ! -x build/blockscape ]; then
    echo "Building Blockscape: the first build takes a few minutes."
fi
cmake --build build -j "$(nproc)" --target game

if [ ! -e /dev/snd ] || [ -z "$(ls /dev/snd 2>/dev/null)" ]; then
    export ALSOFT_DRIVERS=null
fi

cd build/game
if [ -n "$DISPLAY" ]; then
    exec ../blockscape "$@"
fi

echo "Blockscape needs a display to play. For a first look it now runs for a"
echo "few seconds on a virtual display and saves a screenshot."
. "$ROOT/scripts/start-xvfb.sh"
export BLOCKSCAPE_NO_DIALOG=1
../blockscape "$@" > "$ROOT/build/first-look.log" 2>&1 &
GAME_PID=$!
# Until the world is loaded and drawn (at most a minute), then a moment
# for the title screen.
for _ in $(seq 1 60); do
    grep -q "Initialized, first draw" "$ROOT/build/first-look.log" 2>/dev/null && break
    sleep 1
done
sleep 4
# The game window only, not the whole (mostly black) virtual screen.
WINDOW=$(xdotool search --pid "$GAME_PID" 2>/dev/null | tail -n 1)
if [ -n "$WINDOW" ]; then
    import -window "$WINDOW" "$ROOT/build/screenshot.png" || true
else
    import -window root "$ROOT/build/screenshot.png" || true
fi
kill "$GAME_PID" 2>/dev/null || true
kill "$STARTED_XVFB_PID" 2>/dev/null || true
echo "Screenshot saved in $ROOT/build/screenshot.png (console output in build/first-look.log)"
