#!/usr/bin/env bash
# Installs the build into a temporary prefix and opens the 256-colour mode from elsewhere,
# and imports the Python package installed there with the given Python.
set -euo pipefail
build="$1"
python="$2"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
test -f "$prefix/share/zotlings/drive_c/rux/SVGA256.BGI"
cd "$prefix"
env -u ZOTLINGS_DRIVE_C "$prefix/bin/zotlings" --headless --keys 1 --frames 1 --dump "$prefix/dump.json"
grep -q '"open": true' "$prefix/dump.json"
grep -q '"width": 320' "$prefix/dump.json"
package="$prefix/lib/python3/dist-packages"
# The sanitizer build's runtimes, for its modules (tests/CMakeLists.txt).
PYTHONPATH="$package" LD_PRELOAD="${ZOTLINGS_PYTHON_PRELOAD:-}" "$python" -c "
import zotlings
assert zotlings.__file__ == '$package/zotlings/__init__.py', zotlings.__file__
runs = zotlings.run_many(seeds=[1], frames=5, threads=1)
assert list(runs['frames']) == [5]
"
echo "installed program opened the 256-colour mode; its Python package imports"
