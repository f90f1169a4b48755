#!/bin/sh
# Installs the Debian packages that building, running, testing and the asset
# tools need (clang with its libFuzzer runtime, libclang-rt-dev, for the
# fuzz targets; llvm for the symbolizer that names the lines in sanitizer
# reports). Only missing packages are installed; one apt-get update first.
# Works as root and through sudo.
set -e

PACKAGES="build-essential cmake ninja-build pkg-config
freeglut3-dev libglew-dev libglu1-mesa-dev libgl1-mesa-dri
libopenal-dev libalut-dev
libpng-dev libjpeg62-turbo-dev zlib1g-dev libxml2-dev liblua5.1-0-dev
libx11-dev libxrandr-dev
libgtest-dev libbenchmark-dev
libfreetype-dev fonts-dejavu-core
xvfb xauth xdotool imagemagick x11-utils x11-xserver-utils x11-apps
clang libclang-rt-dev llvm"

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

if [ -z "$missing" ]; then
    exit 0
fi

echo "Installing missing packages:$missing"
if [ "$(id -u)" -eq 0 ]; then
    SUDO=""
elif command -v sudo >/dev/null 2>&1; then
    SUDO="sudo"
else
    echo "These packages are missing and neither root nor sudo is available:$missing" >&2
    exit 1
fi

export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
# shellcheck disable=SC2086
$SUDO apt-get install -y -q --no-install-recommends $missing
