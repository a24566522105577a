#!/usr/bin/env bash
# Installs what is missing, builds the two programs (tools/test.sh builds the
# tests and benchmarks), creates the embedded SQLite database on first use and
# starts korvalis5 on it. Arguments go to korvalis5: --demo creates the demo
# competition and opens it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KV_BUILD_DIR:-$root/build}

"$root/tools/deps.sh"
KV_BUILD_DIR=$build "$root/tools/build.sh" korvalis5 korvalis5_dbstp

# Without a settings file the database lives in the user's data folder.
db="${XDG_DATA_HOME:-$HOME/.local/share}/korvalis/korvalis5.db"
if [ ! -f "$db" ]; then
  mkdir -p "$(dirname "$db")"
  "$build/dbsetup/korvalis5_dbstp" --sqlite "$db"
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Kein Bildschirm gefunden: korvalis5 läuft in einem virtuellen X-Server (xvfb-run)." >&2
  exec xvfb-run -a "$build/app/korvalis5" "$@"
fi
exec "$build/app/korvalis5" "$@"
