#!/usr/bin/env bash
# Builds the web page (after the native build, whose driver file it carries) into
# build-web/site, one folder of static files, and serves it on 127.0.0.1 only.
#
#   scripts/web.sh [PORT]     (default 8000)
set -euo pipefail
cd "$(dirname "$0")/.."
port=${1:-8000}
bash scripts/build.sh
# Debian's emscripten finds its JavaScript parser among Debian's Node.js modules.
export NODE_PATH=/usr/share/nodejs
cmake --preset web >/dev/null
cmake --build --preset web -j "$(nproc)"
echo "Zotlings in the browser: http://127.0.0.1:$port/   (Ctrl+C stops serving)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web/site
