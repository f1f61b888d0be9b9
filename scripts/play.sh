#!/usr/bin/env bash
# Builds the program and starts it in a window. Arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
exec "${ZOTLINGS_BUILD_DIR:-build}/zotlings" "$@"
