#!/usr/bin/env bash
# Installs every Debian package the build and the tests need, and fetches luabind's Debian source
# package into .deps/ (our CMake compiles it against Lua 5.1). Idempotent: a second run does nothing
# that the first already did.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
SUDO=""
if [ "$(id -u)" != "0" ]; then SUDO="sudo"; fi

PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache
  # The faster linker (CMakeLists.txt takes it when it is there).
  lld
  liblua5.1-0-dev
  libboost-dev
  libsdl2-dev libx11-dev
  libglew-dev libgl1-mesa-dri libgl-dev
  libfreetype-dev fonts-dejavu-core fonts-wqy-microhei fonts-tlwg-loma-ttf
  libstb-dev
  libimgui-dev
  libthai-dev libdatrie-dev libthai-data
  libutfcpp-dev
  libgtest-dev libgmock-dev libdw-dev
  xvfb xauth xdotool x11-apps imagemagick
  # The core fonts SDL's own message box draws with (the crash report, the second copy's notice);
  # without them the test display shows no box at all.
  xfonts-base
  # xwininfo finds that box by its title, which the box stores as UTF-8 where xdotool cannot read it.
  x11-utils
  libbenchmark-dev
  clang libclang-rt-14-dev llvm

  dpkg-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

# Source entries: copy the machine's own apt source file with the type switched to deb-src, so that
# no host name is ever written by us.
src_list=/etc/apt/sources.list.d/vornholt-src.sources
if [ ! -f "$src_list" ]; then
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources | $SUDO tee "$src_list" >/dev/null
  elif [ -f /etc/apt/sources.list ]; then
    grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' | $SUDO tee /etc/apt/sources.list.d/vornholt-src.list >/dev/null
  fi
  need_update=1
fi

if [ "${#missing[@]}" -gt 0 ] || [ -n "${need_update:-}" ]; then
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  if [ "${#missing[@]}" -gt 0 ]; then
    $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
  fi
fi

# luabind source, once.
deps="$here/.deps"
mkdir -p "$deps"
if ! ls -d "$deps"/luabind-*/src >/dev/null 2>&1; then
  (cd "$deps" && apt-get source -q luabind)
fi
echo "dependencies ready"
