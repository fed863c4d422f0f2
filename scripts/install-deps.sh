#!/usr/bin/env bash
# Installs, with apt-get, only the Debian packages this project needs that are not yet installed.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config git
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libcairo2-dev libfontconfig1-dev fonts-noto-core fonts-noto-cjk
  libssl-dev libcurl4-openssl-dev nlohmann-json3-dev libpcre2-dev
  libgmp-dev libicu-dev libzip-dev libnotify-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  clang-14 libclang-rt-14-dev
  xvfb xauth sox libsox-fmt-all
  mono-mcs mono-runtime libmono-system-numerics4.0-cil
  # bench/window_bench.py: fake input through the X server, and the GTK puzzle game it is measured beside
  libxtst6 sgt-puzzles
)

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
