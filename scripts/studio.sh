#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds the studio with the release preset
# and starts it. Arguments go to the studio, for example: -zaza-open <map folder>
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
(
  cd "$repo"
  bash scripts/setup.sh
  cmake --preset release >/dev/null
  cmake --build --preset release --target tavik-zaza
)
exec "$repo/build/release/Tavik_Zaza/tavik-zaza" "$@"
