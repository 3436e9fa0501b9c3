#!/usr/bin/env bash
# Sets up and builds the project, then starts the program.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$top/scripts/setup.sh"
exec "$top/build/src/app/quelmaro" "$@"
