#!/usr/bin/env bash
# The Debian package: built from the existing build tree, unpacked into a
# fresh root folder; the installed setup tool creates a SQLite database from
# the installed scripts; desktop entries, AppStream data and manual pages are
# valid; lintian finds no error.
set -euo pipefail
build=$1
quelle=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fehler() { echo "FEHLER: $*"; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$tmp/paket" >"$tmp/cpack.log" 2>&1 || { cat "$tmp/cpack.log"; fehler "cpack"; }
deb=$(ls "$tmp"/paket/korvalis5_*.deb)
dpkg-deb --field "$deb" Package Version Depends Recommends
dpkg-deb --field "$deb" Depends | grep -q "libqt6sql6-sqlite" || fehler "Abhängigkeit libqt6sql6-sqlite fehlt"
dpkg-deb --field "$deb" Depends | grep -q "libqt6widgets6" || fehler "Qt-Bibliotheken fehlen in Depends"

root="$tmp/root"
dpkg -x "$deb" "$root"
for f in usr/bin/korvalis5 usr/bin/korvalis5_dbstp usr/bin/korvalis5_kampf \
         usr/share/korvalis/sql/sqlite/schema.sql usr/share/korvalis/sql/postgres/schema.sql \
         usr/share/korvalis/sql/daten.sql usr/share/korvalis/sql/vorlagen.sql \
         usr/share/korvalis/gong.wav usr/share/korvalis/muster/Urkunde_Muster.docx \
         usr/share/korvalis/muster/Urkunde_Muster.odt \
         usr/share/icons/hicolor/scalable/apps/korvalis5.svg \
         usr/share/man/man1/korvalis5_dbstp.1.gz usr/share/man/man1/korvalis5_kampf.1.gz \
         usr/share/doc/korvalis5/copyright; do
  [ -e "$root/$f" ] || fehler "$f fehlt im Paket"
done
# The programs look for their files at run time, not in the trees they came from.
if grep -rqa -e "$build/share" -e "$quelle/sql" -e "$quelle/docs" -e "$quelle/dist" "$root/usr/bin"; then
  fehler "Pfad des Bau- oder Quellordners in den Programmen"
fi
zcat "$root/usr/share/man/man1/korvalis5_dbstp.1.gz" | grep -q -- "sqlite" || fehler "Handbuchseite ohne --sqlite"

# Only the unpacked tree may serve as data folder.
export XDG_DATA_HOME="$tmp/home" XDG_DATA_DIRS="$tmp/leer"
"$root/usr/bin/korvalis5_dbstp" --help | grep -q -- "--sqlite" || fehler "korvalis5_dbstp --help"
"$root/usr/bin/korvalis5_dbstp" --sqlite "$tmp/turnier.db" >"$tmp/setup.log" 2>&1 || { cat "$tmp/setup.log"; fehler "Datenbank nicht erstellt"; }
[ "$(sqlite3 "$tmp/turnier.db" "select count(*) from listkopf")" -gt 0 ] || fehler "Vorlagen fehlen in der Datenbank"
[ "$(sqlite3 "$tmp/turnier.db" "select TPKEY from tabpos where TPTAB = 'DB-VER'")" != "" ] || fehler "Versionszeile fehlt"
# Without the installed scripts the tool says so instead of using others.
mv "$root/usr/share/korvalis/sql" "$tmp/sql_weg"
if "$root/usr/bin/korvalis5_dbstp" --sqlite "$tmp/zweite.db" >"$tmp/ohne.log" 2>&1; then fehler "Datenbank ohne Skripte erstellt"; fi
grep -q "nicht gefunden" "$tmp/ohne.log" || { cat "$tmp/ohne.log"; fehler "Meldung zu fehlenden Skripten"; }
[ ! -e "$tmp/zweite.db" ] || fehler "Datei trotz Fehler angelegt"
mv "$tmp/sql_weg" "$root/usr/share/korvalis/sql"

for d in "$root"/usr/share/applications/*.desktop; do
  desktop-file-validate "$d" || fehler "desktop-file-validate $(basename "$d")"
done
[ "$(ls "$root"/usr/share/applications/*.desktop | wc -l)" -eq 3 ] || fehler "drei Desktop-Einträge erwartet"
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml || fehler "AppStream-Daten"

# lintian: errors fail, warnings are shown.
lintian --tag-display-limit 0 --fail-on error "$deb" 2>&1 | tee "$tmp/lintian.log" || fehler "lintian meldet Fehler"
echo "ok: $(basename "$deb")"
