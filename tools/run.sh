#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it on the bundled sample content.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"
./tools/install_deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target vornholt
cd build/game
exec ./vornholt "$@"
