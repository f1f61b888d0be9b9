#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test, then builds again with
# AddressSanitizer and UndefinedBehaviorSanitizer and runs every test there too.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
(cd "${ZOTLINGS_BUILD_DIR:-build}" && ctest --output-on-failure -j "$(nproc)")
bash scripts/package-test.sh

# The sanitizer build, its settings and its test environment are the "sanitize" preset.
# Its tests run without leak checks: the window libraries keep some memory until exit.
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j "$(nproc)"
ctest --preset sanitize -j "$(nproc)"
