#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
cd "${ZOTLINGS_BUILD_DIR:-build}"
ctest --output-on-failure -j "$(nproc)"
