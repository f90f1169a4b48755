#!/bin/sh
# Runs one fuzz target for a number of seconds:
#     scripts/fuzz.sh TARGET SECONDS [more libFuzzer options]
# TARGET is a folder name of fuzz/regression (world, savedgame, config, ...),
# or "all" to run each of them for SECONDS in turn.
#     scripts/fuzz.sh build
# builds every fuzzing program at once and runs none.
#
# Builds what it needs: the normal build (build/, whose generated game
# assets are the seeds) and the fuzzing build (build-fuzz/, clang with
# libFuzzer, ASan and UBSan). The corpus a run grows is kept in
# build-fuzz/corpus/TARGET for the next run. An input that crashes, trips a
# sanitizer, runs over 10 s or allocates over 2 GB is written to
# build-fuzz/artifacts/TARGET/; once the fault is mended, copy it into
# fuzz/regression/TARGET so that every ctest run tries it again.
set -e
cd "$(dirname "$0")/.."

# Every target keeps its regression inputs in a folder of its own.
TARGETS=$(cd fuzz/regression && for d in */; do printf '%s ' "${d%/}"; done)
if [ "$1" != build ] && [ $# -lt 2 ]; then
    echo "usage: $0 TARGET SECONDS [libFuzzer options]   (TARGET: $TARGETS all)" >&2
    exit 2
fi
TARGET=$1
SECONDS_TO_RUN=${2:-0}
shift
[ $# -gt 0 ] && shift

if [ "$TARGET" = all ]; then
    "$0" build
    for t in $TARGETS; do "$0" "$t" "$SECONDS_TO_RUN" "$@"; done
    exit 0
fi
case " $TARGETS build " in
    *" $TARGET "*) ;;
    *) echo "unknown fuzz target '$TARGET' (one of: $TARGETS)" >&2; exit 2 ;;
esac

JOBS=${JOBS:-$(nproc)}
BUILD_DIR=${BUILD_DIR:-build}
FUZZ_DIR=${FUZZ_BUILD_DIR:-build-fuzz}
LAUNCHER=""
if command -v ccache >/dev/null 2>&1; then
    LAUNCHER="-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
fi

GENERATOR=""
if command -v ninja >/dev/null 2>&1; then
    GENERATOR="-G Ninja"
fi

# The generated assets the seeds come from.
if [ ! -f "$BUILD_DIR/game/world.dat" ]; then
    if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
        # shellcheck disable=SC2086
        cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo $GENERATOR $LAUNCHER >/dev/null
    fi
    cmake --build "$BUILD_DIR" -j "$JOBS" --target game >/dev/null
fi
GAME="$BUILD_DIR/game"

# Like test.sh's builds, it compiles in batches of files (a unity build).
if [ ! -f "$FUZZ_DIR/CMakeCache.txt" ]; then
    # shellcheck disable=SC2086
    cmake -S . -B "$FUZZ_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_UNITY_BUILD=ON \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
        -DBLOCKSCAPE_FUZZING=ON $GENERATOR $LAUNCHER >/dev/null
fi
if [ "$TARGET" = build ]; then
    cmake --build "$FUZZ_DIR" -j "$JOBS" >/dev/null
    exit 0
fi
cmake --build "$FUZZ_DIR" -j "$JOBS" --target "fuzz_$TARGET" >/dev/null

# Seeds: the stored regression inputs and small versions of the game's
# own files (image seeds are shrunk so that each run stays fast).
SEEDS="$FUZZ_DIR/seeds/$TARGET"
rm -rf "$SEEDS"
mkdir -p "$SEEDS"
cp fuzz/regression/"$TARGET"/* "$SEEDS"/ 2>/dev/null || true
pictures() {
    find "$GAME" -name '*.png' | sort | awk 'NR % 4 == 1' | head -n 12
}
n=0
case $TARGET in
world|roundtrip)
    cp "$GAME/world.dat" "$SEEDS/starter-world.dat" ;;
config)
    cp "$GAME/config.xml" "$SEEDS/config.xml" ;;
obj)
    for obj in "$GAME"/obj_player/*.obj; do
        lib=$(awk '$1 == "mtllib" { print $2; exit }' "$obj")
        seed="$SEEDS/$(basename "$obj")"
        sed 's/^mtllib .*/mtllib model.mtl/' "$obj" > "$seed"
        if [ -n "$lib" ] && [ -f "$(dirname "$obj")/$lib" ]; then
            printf '\n#mtl\n' >> "$seed"
            cat "$(dirname "$obj")/$lib" >> "$seed"
        fi
    done ;;
png)
    for p in $(pictures); do
        n=$((n + 1))
        convert "$p" -resize 16x16 "$SEEDS/$n-rgb.png"
        convert "$p" -resize 12x9 -alpha on "PNG32:$SEEDS/$n-rgba.png"
        convert "$p" -resize 8x8 -colors 16 "PNG8:$SEEDS/$n-palette.png"
        convert "$p" -resize 8x8 -colorspace Gray "$SEEDS/$n-grey.png"
        convert "$p" -resize 8x8 -depth 16 "PNG64:$SEEDS/$n-16bit.png"
        convert "$p" -resize 9x7 -interlace PNG "$SEEDS/$n-interlaced.png"
    done ;;
jpeg)
    for p in $(pictures); do
        n=$((n + 1))
        convert "$p" -resize 16x16 -quality 80 "$SEEDS/$n.jpg"
        convert "$p" -resize 17x9 -interlace JPEG "$SEEDS/$n-progressive.jpg"
        convert "$p" -resize 8x8 -colorspace Gray "$SEEDS/$n-grey.jpg"
    done ;;
tga)
    for p in $(pictures); do
        n=$((n + 1))
        convert "$p" -resize 16x16 "$SEEDS/$n.tga"
        convert "$p" -resize 8x8 -compress RLE "$SEEDS/$n-rle.tga"
        convert "$p" -resize 8x8 -alpha on -compress RLE "$SEEDS/$n-rgba-rle.tga"
        convert "$p" -resize 8x8 -colorspace Gray "$SEEDS/$n-grey.tga"
        convert "$p" -resize 8x8 -colors 16 -type Palette "$SEEDS/$n-palette.tga"
    done ;;
esac

CORPUS="$FUZZ_DIR/corpus/$TARGET"
ARTIFACTS="$FUZZ_DIR/artifacts/$TARGET"
mkdir -p "$CORPUS" "$ARTIFACTS"
export BLOCKSCAPE_NO_DIALOG=1
# A fatal report ends an input cleanly inside the fuzzing build; leaks of
# the objects such an input leaves behind are not faults (the real program
# has ended by then), so leak detection is off here. The sanitized test
# suite looks for leaks.
export ASAN_OPTIONS="detect_leaks=0:allocator_may_return_null=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
echo "fuzzing $TARGET for $SECONDS_TO_RUN s (corpus $CORPUS, failures go to $ARTIFACTS/)"
exec "$FUZZ_DIR/fuzz/fuzz_$TARGET" "$CORPUS" "$SEEDS" \
    -max_total_time="$SECONDS_TO_RUN" -timeout=10 \
    -rss_limit_mb=2560 -malloc_limit_mb=2048 \
    -close_fd_mask=3 -print_final_stats=1 \
    -artifact_prefix="$ARTIFACTS/" "$@"
