#!/usr/bin/env bash
# Makes the README's pictures: builds the screenshot tool when needed and runs it on the real
# windows in Qt's offscreen platform, writing passo1.png ... passo4-gerado.png and autor.png into
# docs/screenshots (or the folder given).
# Usage: tools/screenshots.sh [FOLDER]
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${1:-$top/docs/screenshots}"

if [ ! -f "$top/build/CMakeCache.txt" ]; then
    cmake -S "$top" -B "$top/build" -G Ninja >/dev/null
fi
cmake --build "$top/build" --target quelmaro-screenshots

runtime="$(mktemp -d)"
trap 'rm -rf "$runtime"' EXIT
mkdir -p "$out"
# The same pictures wherever they are made: the offscreen platform unless another is asked for,
# and Brazilian regional settings for the proposed folder name (Qt carries their data itself).
QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" LC_ALL=pt_BR.UTF-8 XDG_RUNTIME_DIR="$runtime" \
    "$top/build/quelmaro-screenshots" "$out"
ls -1 "$out"/*.png
