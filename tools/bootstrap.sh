#!/usr/bin/env bash
# Installs what building, testing and the content tools need on Debian 12, and
# provides SDL3. Idempotent: when everything is already there it only checks.
# Works as root, or as a user with sudo for the package steps.
#   tools/bootstrap.sh        everything
#   tools/bootstrap.sh game   only what building and running the game needs, so a
#                             player's first start does not wait for the test tools
set -euo pipefail

GAME_PACKAGES=(
  # toolchain
  build-essential cmake ninja-build pkg-config git
  # libraries the game links
  python3-glad libfreetype-dev libstb-dev libglm-dev
  libgl-dev libegl-dev libgl1-mesa-dri libegl-mesa0
  # what SDL3 needs to build with X11, EGL and sound support
  libx11-dev libxext-dev libxrandr-dev libxcursor-dev libxi-dev libxss-dev
  libxfixes-dev libxkbcommon-dev libasound2-dev libpulse-dev libudev-dev libdbus-1-dev
  dpkg-dev
)
TEST_PACKAGES=(
  # the sanitizer and fuzzing build
  clang-14 libclang-rt-14-dev llvm-14
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool imagemagick xclip
  nlohmann-json3-dev rapidjson-dev libbson-dev python3-bson
  # the Debian package's checks
  lintian desktop-file-utils appstream
  # content tools
  python3-pil python3-numpy python3-fonttools vorbis-tools
)
PACKAGES=("${GAME_PACKAGES[@]}")
case "${1:-}" in
  "") PACKAGES+=("${TEST_PACKAGES[@]}") ;;
  game) ;;
  *) echo "usage: $0 [game]" >&2; exit 2 ;;
esac

SDL_VERSION_WANTED=3.2
SDL_PREFIX="${VELLMARCH_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/vellmarch-deps}/sdl3"

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

apt_updated=0
apt_update_once() {
  if [ "$apt_updated" -eq 0 ]; then
    as_root apt-get update -qq >/dev/null
    apt_updated=1
  fi
}

install_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  if [ "${#missing[@]}" -gt 0 ]; then
    echo "bootstrap: installing ${missing[*]}"
    apt_update_once
    local log
    log=$(mktemp)
    if ! as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >"$log" 2>&1; then
      cat "$log" >&2
      echo "bootstrap: could not install the packages above" >&2
      exit 1
    fi
    rm -f "$log"
  fi
}

system_has_sdl3() {
  # A system SDL3 of the right series wins over our own build.
  pkg-config --exists "sdl3 >= ${SDL_VERSION_WANTED}" 2>/dev/null
}

# The first archive URI of the system's own Debian source list; we never name
# a registry host ourselves.
debian_archive_uri() {
  local f=/etc/apt/sources.list.d/debian.sources
  if [ -f "$f" ]; then
    awk '/^URIs:/ {print $2; exit}' "$f"
  else
    awk '$1=="deb" && $0 !~ /security/ {for (i=2;i<=NF;i++) if ($i ~ /^[a-z]+:\/\//) {print $i; exit}}' /etc/apt/sources.list
  fi
}

build_sdl3() {
  if [ -f "$SDL_PREFIX/lib/cmake/SDL3/SDL3Config.cmake" ]; then
    return
  fi
  local uri
  uri=$(debian_archive_uri)
  if [ -z "$uri" ]; then
    echo "bootstrap: cannot find the Debian archive in the apt sources" >&2
    exit 1
  fi
  local list=/etc/apt/sources.list.d/vellmarch-trixie-src.sources
  if [ ! -f "$list" ]; then
    printf 'Types: deb-src\nURIs: %s\nSuites: trixie\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' "$uri" \
      | as_root tee "$list" >/dev/null
    apt_updated=0
  fi
  apt_update_once
  local work
  work=$(mktemp -d)
  trap 'rm -rf "$work"' RETURN
  echo "bootstrap: fetching and building SDL3 into $SDL_PREFIX (once per machine)"
  # apt warns that it downloads unsandboxed as root; that is expected here.
  (cd "$work" && apt-get source --download-only -qq libsdl3/trixie 2>&1 | grep -v 'unsandboxed' >&2 || true)
  local orig
  orig=$(ls "$work"/libsdl3_*.orig.tar.* 2>/dev/null | head -n 1)
  if [ -z "$orig" ]; then
    echo "bootstrap: could not download the SDL3 source package (libsdl3/trixie)" >&2
    exit 1
  fi
  mkdir -p "$work/src"
  tar -xf "$orig" -C "$work/src" --strip-components=1
  cmake -S "$work/src" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DSDL_TESTS=OFF -DSDL_EXAMPLES=OFF -DSDL_STATIC=OFF -DSDL_SHARED=ON \
    -DCMAKE_INSTALL_PREFIX="$SDL_PREFIX" -DCMAKE_INSTALL_LIBDIR=lib >/dev/null
  cmake --build "$work/build" >/dev/null
  cmake --install "$work/build" >/dev/null
}

install_packages
if system_has_sdl3; then
  echo "system"
else
  build_sdl3
  echo "$SDL_PREFIX"
fi
