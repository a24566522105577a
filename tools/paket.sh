#!/usr/bin/env bash
# Builds the Debian package korvalis5_<version>_<arch>.deb from the build tree
# ${KV_BUILD_DIR:-build} (built first if needed) into <build>/paket and prints
# its path. For a release: KV_BUILD_DIR=build-release KV_BUILD_TYPE=Release.
# Install it with: apt install ./korvalis5_*.deb
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KV_BUILD_DIR:-$root/build}

"$root/tools/deps.sh"
KV_BUILD_DIR=$build "$root/tools/build.sh"
cpack --config "$build/CPackConfig.cmake" -B "$build/paket" >/dev/null
ls -t "$build"/paket/korvalis5_*.deb | head -1
