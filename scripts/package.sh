#!/usr/bin/env bash
# Installs what is missing, builds, takes the screenshots the manual shows (by running the screen tests that take
# them) and builds the Debian package velloq_VERSION_ARCH.deb in build/ (or the folder given as $1).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh" "$build"
cmake --build "$build" --target manual_screenshots
cd "$build"
cpack -G DEB
ls "$build"/velloq_*.deb
