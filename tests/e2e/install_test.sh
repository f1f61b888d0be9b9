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
# The program loads none of the desktop's libraries; a run with a window becomes the window's
# program in libexec, which does (here without a display it says it cannot open a window).
if ldd "$prefix/bin/zotlings" | grep -q SDL; then echo "bin/zotlings links SDL2"; exit 1; fi
ldd "$prefix/libexec/zotlings/zotlings-window" | grep -q SDL
status=0
said="$(env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 "$prefix/bin/zotlings" --seed 1 --keys esc 2>&1)" || status=$?
test "$status" = 1
case "$said" in
  "zotlings: cannot open a window: "*"is not installed"*|*"SDL2 cannot be opened"*)
    echo "the window's program was not reached: $said"; exit 1 ;;
  "zotlings: cannot open a window: "*) ;;
  *) echo "unexpected: $said"; exit 1 ;;
esac
# Alone, without the window's program beside it or in libexec, it says so.
alone="$(mktemp -d)"
cp "$prefix/bin/zotlings" "$alone/"
status=0
said="$("$alone/zotlings" --seed 1 --keys esc 2>&1)" || status=$?
rm -rf "$alone"
test "$status" = 1
test "$said" = "zotlings: cannot open a window: zotlings-window is not installed (use --headless to run without one)"
package="$prefix/lib/python3/dist-packages"
# The sanitizer build's runtimes, for its modules (tests/CMakeLists.txt).
PYTHONPATH="$package" LD_PRELOAD="${ZOTLINGS_PYTHON_PRELOAD:-}" "$python" -c "
import zotlings
assert zotlings.__file__ == '$package/zotlings/__init__.py', zotlings.__file__
runs = zotlings.run_many(seeds=[1], frames=5, threads=1)
assert list(runs['frames']) == [5]
"
echo "installed program opened the 256-colour mode, without the desktop libraries, and hands a window to its window program; its Python package imports"
