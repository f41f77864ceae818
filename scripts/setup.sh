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
  unzip                             # tests: an outside reader of the zips we write
  python3                           # scripts/check_layers.py, the include order test
  # platform libraries behind our own small layers
  zlib1g-dev libdeflate-dev         # raw deflate
  libssl-dev                        # SHA-256, SHA-1, Ed25519, secure random
  libicu-dev                        # NFC, grapheme counts, locale formatting
  libexpat1-dev                     # event-based XML
  libasio-dev                       # TCP and timers of the Direct Connect trainer link
  libsdbus-c++-dev                  # BlueZ over D-Bus for the Bluetooth trainer links
  libavahi-client-dev               # DNS-SD browse for trainers on the local network
  dbus-daemon python3-dbusmock      # tests: a fake org.bluez on a private bus
  libpng-dev libjpeg-dev            # benchmark peers and Qt-free pictures
  libcairo2-dev libfontconfig-dev   # Qt-free drawings (the chart picture), with FreeType/fontconfig text
  libsecret-1-dev                   # the author's key in the Secret Service
  gnome-keyring dbus-daemon         # tests: a Secret Service on a private D-Bus session
  # the 3-D scene layer: OpenGL 3.3 core through libepoxy, glm maths, and
  # headless rendering through EGL on Mesa's surfaceless llvmpipe
  libepoxy-dev libglm-dev libegl-dev libgl-dev libgl1-mesa-dri libegl-mesa0
  xvfb xauth                        # the hosted scene item's test needs a real X window
  # Qt 6.4 Qt Quick: the app's screens and the framebuffer-object item that hosts the scene
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev
  qml6-module-qtqml qml6-module-qtqml-models qml6-module-qtqml-workerscript
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-layouts
  qml6-module-qtquick-templates qml6-module-qtquick-window
  qml6-module-qtquick-dialogs       # the studio's open and export panels
  fontconfig fonts-dejavu-core       # fonts for Qt's text and the Qt-free chart labels
  libcurl4-openssl-dev              # web requests (HttpClient)
  libcpp-httplib-dev                # tests only: the loopback web server that web clients are tested against
  # benchmark peers only
  rapidjson-dev libzip-dev
  libsimdjson-dev                   # second JSON parser peer in bench/JSONBench
  libtorrent-rasterbar-dev          # tests and benchmarks only: a real DHT peer on loopback, and the bencode decoder peer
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
