#!/usr/bin/env bash
# Configures and builds into ${KV_BUILD_DIR:-build}: everything, or only the
# targets named as arguments (tools/run.sh builds just the two programs).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KV_BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${KV_BUILD_TYPE:-Debug}" \
  -DKV_SANITIZER="${KV_SANITIZER:-OFF}" -DKV_WERROR="${KV_WERROR:-OFF}" \
  -DKV_NEBENPROGRAMME="${KV_NEBENPROGRAMME:-ON}" >/dev/null
ziele=()
for z in "$@"; do ziele+=(--target "$z"); done
cmake --build "$build" -j"$(nproc)" "${ziele[@]}"
