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
# The Python package, for Debian's python3, from the installed files alone.
env -u PYTHONPATH /usr/bin/python3 - <<'PYTHON'
import zotlings
assert zotlings.__file__.startswith("/usr/lib/python3/dist-packages/zotlings/"), zotlings.__file__
world = zotlings.World(seed=3, mode=2)
world.step(20)
assert world.dump()["frames"] == 20
runs = zotlings.run_many(seeds=[3, 4], mode=2, frames=20, threads=1)
assert list(runs["seed"]) == [3, 4] and list(runs["frames"]) == [20, 20]
PYTHON
rm -rf "$work"
echo "package: installed, ran headless in both modes and from Python, removed"
