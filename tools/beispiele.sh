#!/usr/bin/env bash
# After a build: writes the sample pictures and sheets of every subsystem
# into build/beispiele/ so that they can be looked at. Every program named
# beispiel_* in the build tree writes its files into the folder given in
# KV_BEISPIELE; each PDF is then also rendered as PNG pages.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KV_BUILD_DIR:-$root/build}
ziel=$build/beispiele
rm -rf "$ziel"
mkdir -p "$ziel"

lauf=$(mktemp -d /tmp/kvbeispiele.XXXXXX)
trap 'rm -rf "$lauf"' EXIT
mkdir -p "$lauf/tmp" "$lauf/run" "$lauf/config" "$lauf/data"
chmod 700 "$lauf/run"
export TMPDIR=$lauf/tmp XDG_RUNTIME_DIR=$lauf/run XDG_CONFIG_HOME=$lauf/config XDG_DATA_HOME=$lauf/data
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 KV_BEISPIELE=$ziel
# The samples run on the embedded database only.
unset PGHOST PGPORT PGUSER PGPASSWORD PGDATABASE KV_PG_VORLAGE

fehler=0
while IFS= read -r programm; do
  echo "== $(basename "$programm")"
  "$programm" || { echo "   fehlgeschlagen: $programm" >&2; fehler=1; }
done < <(find "$build" -type f -perm -u+x -name 'beispiel_*' | sort)

if command -v pdftoppm >/dev/null; then
  for pdf in "$ziel"/*.pdf; do
    [ -e "$pdf" ] || continue
    pdftoppm -r 80 -png "$pdf" "${pdf%.pdf}"
  done
fi
echo "Beispiele in $ziel:"
ls "$ziel"
exit $fehler
