#!/usr/bin/env bash
# Installs, with apt-get, only the Debian packages this project needs that are not yet installed.
# usage: scripts/install-deps.sh          what building and playing need (make build, make run)
#        scripts/install-deps.sh --test   that and what only the tests, benchmarks and checks use (make test)
set -euo pipefail

# Building and playing: the compiler, the libraries the game and the game server link, the fonts it draws with.
PLAY=(
  build-essential cmake pkg-config git clang-14
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libx11-dev
  libcairo2-dev libfontconfig1-dev fonts-noto-core fonts-noto-cjk
  libssl-dev libcurl4-openssl-dev nlohmann-json3-dev libpcre2-dev
  libgmp-dev libicu-dev libzip-dev libnotify-dev
  libboost-dev libpqxx-dev libhiredis-dev
)
# Only the tests: GoogleTest and Google Benchmark, the sanitizer runtime, a virtual display (and xdotool to hide a
# window on it), the sound checker,
# mono for the save interop tests, and the package checks (CPack's dpkg tools, the desktop and metainfo validators,
# lintian, notify-send for reminders handed to the desktop), and the scratch PostgreSQL and Redis of the server tests
# (with wrk for the server's raw-route figures); for bench/window_bench.py, the X test library it fakes input with
# and the GTK puzzle game it measures the game beside.
TEST=(
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libclang-rt-14-dev
  xvfb xauth xdotool sox libsox-fmt-all
  mono-mcs mono-runtime libmono-system-numerics4.0-cil
  dpkg-dev fakeroot file desktop-file-utils appstream lintian libnotify-bin
  postgresql redis-server wrk
  libxtst6 sgt-puzzles
)

PACKAGES=("${PLAY[@]}")
case "${1:-}" in
  --test) PACKAGES+=("${TEST[@]}") ;;
  "") ;;
  *) echo "usage: $0 [--test]" >&2; exit 2 ;;
esac

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all ${#PACKAGES[@]} packages already installed"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
