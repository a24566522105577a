#!/usr/bin/env bash
# The window table of docs/ENTWICKLUNG.md covers every window of the code,
# and the check notices each way the table can go stale.
set -euo pipefail
root=$1
pruefung="$root/tools/pruefungen/fenstertabelle.py"
leitfaden="$root/docs/ENTWICKLUNG.md"

python3 "$pruefung" || { echo "FEHLER: Fenstertabelle passt nicht zum Code"; exit 1; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# name | sed expression that spoils the table
while IFS='|' read -r name aenderung; do
  sed "$aenderung" "$leitfaden" > "$tmp/leitfaden.md"
  cmp -s "$leitfaden" "$tmp/leitfaden.md" && { echo "FEHLER: Fall $name ändert nichts"; exit 1; }
  if python3 "$pruefung" --leitfaden "$tmp/leitfaden.md" 2>/dev/null; then
    echo "FEHLER: nicht erkannt: $name"; exit 1
  fi
done <<'FAELLE'
Fenster fehlt|/`TfrmWaage`/d
falsche Datei|s#`weighin/ui/tfrmwaage.h`#`weighin/ui/waage.h`#
falscher Titel|s/KORVALIS - Waage /KORVALIS - Wage /
Klasse gibt es nicht|s/`TfrmWaage`/`TfrmWaageAlt`/
doppelte Zeile|/`TfrmLosen`/p
FAELLE
echo "ok"
