#!/usr/bin/env bash
# Sets up and builds the project, then runs every test. Without a display (as in CI) the window
# tests use Qt's offscreen platform.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$top/scripts/setup.sh"
if [ "${CI:-}" = "true" ] || [ -z "${DISPLAY:-}" ]; then
    export QT_QPA_PLATFORM=offscreen
fi
cd "$top/build"
ctest --output-on-failure -j "$(nproc)"
