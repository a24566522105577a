#!/usr/bin/env bash
# Configures and builds everything into ${KV_BUILD_DIR:-build}.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KV_BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${KV_BUILD_TYPE:-Debug}" >/dev/null
cmake --build "$build" -j"$(nproc)"
