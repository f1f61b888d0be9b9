#!/usr/bin/env bash
# Installs the build into a temporary prefix and opens the 256-colour mode from elsewhere.
set -euo pipefail
build="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
test -f "$prefix/share/zotlings/drive_c/rux/SVGA256.BGI"
cd "$prefix"
env -u ZOTLINGS_DRIVE_C "$prefix/bin/zotlings" --headless --keys 1 --frames 1 --dump "$prefix/dump.json"
grep -q '"open": true' "$prefix/dump.json"
grep -q '"width": 320' "$prefix/dump.json"
echo "installed program opened the 256-colour mode"
