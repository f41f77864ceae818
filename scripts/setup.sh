#!/usr/bin/env bash
# Installs every Debian 12 package the build, the tests and the benchmarks need.
# Idempotent: installs nothing when all packages are present. Runs as root or through sudo.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential g++ cmake ninja-build pkg-config ccache git
  clang libclang-rt-14-dev          # libFuzzer targets under fuzz/
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  python3                           # scripts/check_layers.py, the include order test
  # platform libraries behind our own small layers
  zlib1g-dev libdeflate-dev         # raw deflate
  libssl-dev                        # SHA-256, SHA-1, Ed25519, secure random
  libicu-dev                        # NFC, grapheme counts, locale formatting
  libexpat1-dev                     # event-based XML
  libcurl4-openssl-dev              # URL parsing (curl_url) for race links
  libpng-dev libjpeg-dev            # benchmark peers and Qt-free pictures
  # the 3-D scene layer: OpenGL 3.3 core through libepoxy, glm maths, and
  # headless rendering through EGL on Mesa's surfaceless llvmpipe
  libepoxy-dev libglm-dev libegl-dev libgl-dev libgl1-mesa-dri libegl-mesa0
  xvfb xauth                        # the hosted scene item's test needs a real X window
  # benchmark peers only
  rapidjson-dev libzip-dev
  libtinyobjloader-dev              # OBJ reader peer in bench/OBJBench
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all ${#PACKAGES[@]} packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
