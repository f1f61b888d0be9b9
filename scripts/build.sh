#!/usr/bin/env bash
# Installs what is missing, then configures and builds into build/ (or $ZOTLINGS_BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build_dir="${ZOTLINGS_BUILD_DIR:-build}"
cmake -S . -B "$build_dir" -DZOTLINGS_WERROR=ON "$@" >/dev/null
cmake --build "$build_dir" -j "$(nproc)"
