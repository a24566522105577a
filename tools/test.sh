#!/usr/bin/env bash
# Installs what is missing, builds, starts a throwaway PostgreSQL server and
# runs the whole test suite through ctest, on SQLite and on PostgreSQL.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KV_BUILD_DIR:-$root/build}

"$root/tools/deps.sh"
KV_BUILD_DIR=$build "$root/tools/build.sh"

lauf=$(mktemp -d /tmp/kvlauf.XXXXXX)
source "$root/tools/pg_wegwerf.sh"
aufraeumen() { pg_wegwerf_stop; rm -rf "$lauf"; }
trap aufraeumen EXIT
pg_wegwerf_start

# Per-run folders, so that tests touch nothing of the user's.
mkdir -p "$lauf/tmp" "$lauf/run" "$lauf/config" "$lauf/data"
chmod 700 "$lauf/run"
export TMPDIR=$lauf/tmp XDG_RUNTIME_DIR=$lauf/run XDG_CONFIG_HOME=$lauf/config XDG_DATA_HOME=$lauf/data

# One template database with the shipped content; each test clones it.
KV_LOGIN_PW=$PGPASSWORD KV_ADMIN_PW=$PGPASSWORD "$build/dbsetup/korvalis5_dbstp" --postgres \
  --host "$PGHOST" --port "$PGPORT" --db korvalis_vorlage --admin "$PGUSER" --login "$PGUSER" >"$lauf/vorlage.log" 2>&1 \
  || { cat "$lauf/vorlage.log"; exit 1; }
export KV_PG_VORLAGE=korvalis_vorlage

cd "$build"
ctest --output-on-failure -j"$(nproc)" "$@"
