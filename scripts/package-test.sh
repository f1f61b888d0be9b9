#!/usr/bin/env bash
# Builds the Debian package, installs it on this machine, runs the installed program
# headless from elsewhere, and removes the package again. Needs root (as in CI).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${ZOTLINGS_BUILD_DIR:-build}"
if [ "$(id -u)" -ne 0 ]; then
  echo "SKIPPED: installing the Debian package needs root"
  exit 0
fi
(cd "$build_dir" && rm -f zotlings_*.deb && cpack -G DEB >/dev/null)
deb="$(ls "$PWD/$build_dir"/zotlings_*.deb)"
export DEBIAN_FRONTEND=noninteractive
apt-get install -y -qq "$deb" >/dev/null
trap 'dpkg -r zotlings >/dev/null' EXIT
work="$(mktemp -d)"
cd "$work"
/usr/bin/zotlings --headless --seed 3 --keys 2 --frames 20 --dump dump.json --screenshot shot.png
grep -q '"open": true' dump.json
grep -q '"frames": 20' dump.json
test -s shot.png
/usr/bin/zotlings --headless --keys 1 --frames 1 --dump low.json
grep -q '"width": 320' low.json
test -f /usr/share/applications/zotlings.desktop
test -f /usr/share/man/man6/zotlings.6.gz
test -f /usr/share/icons/hicolor/48x48/apps/zotlings.png
rm -rf "$work"
echo "package: installed, ran headless in both modes, removed"
