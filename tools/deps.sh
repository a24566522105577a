#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need;
# only what is missing, so a second run is quick.
set -euo pipefail

pakete=(
  build-essential cmake ninja-build ccache lld pkg-config
  qt6-base-dev qt6-translations-l10n qt6-serialport-dev qt6-multimedia-dev qt6-tools-dev qt6-tools-dev-tools
  libqt6sql6-sqlite libqt6sql6-psql libsqlite3-dev sqlite3 libgl-dev
  gstreamer1.0-plugins-good poppler-utils xvfb xauth socat python3
  libquazip1-qt6-dev fonts-liberation2 libxml2-dev
  libpugixml-dev libpoppler-qt6-dev libreoffice-writer-nogui
  postgresql postgresql-client
  qt6-svg-dev chromium
  libqrencode-dev libzxing-dev openssh-server openssh-client rsync
  dpkg-dev help2man lintian desktop-file-utils appstream
)

fehlend=()
for p in "${pakete[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || fehlend+=("$p")
done
[ ${#fehlend[@]} -eq 0 ] && exit 0

echo "Installiere: ${fehlend[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${fehlend[@]}" >/dev/null
