#!/usr/bin/env bash
# The shipped schema scripts are what the generator writes, and the check
# notices a script edited by hand.
set -euo pipefail
root=$1
gen="$root/tools/schema/schema.py"

python3 "$gen" --pruefen || { echo "FEHLER: sql/*/schema.sql weichen von tools/schema/schema.txt ab"; exit 1; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for engine in sqlite postgres; do
  cp -r "$root/sql" "$tmp/sql"
  sed -i 's/WKORT varchar(60)/WKORT varchar(61)/' "$tmp/sql/$engine/schema.sql"
  if python3 "$gen" --pruefen --sql "$tmp/sql" 2>/dev/null; then
    echo "FEHLER: von Hand geändertes $engine/schema.sql nicht erkannt"; exit 1
  fi
  rm -rf "$tmp/sql"
done

# A type of one engine written into the description is refused.
mkdir -p "$tmp/gen"
cp "$gen" "$tmp/gen/schema.py"
sed 's/REELL NOT NULL/real NOT NULL/' "$root/tools/schema/schema.txt" > "$tmp/gen/schema.txt"
if python3 "$tmp/gen/schema.py" --pruefen --sql "$root/sql" 2>/dev/null; then
  echo "FEHLER: Typ einer Engine in der Beschreibung nicht abgewiesen"; exit 1
fi
echo "ok"
