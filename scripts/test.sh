#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test, then builds again with
# AddressSanitizer and UndefinedBehaviorSanitizer and runs every test there too, and last
# runs each fuzz target for a while from its seeds.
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

# The fuzz targets: clang with libFuzzer and the sanitizers, in a tree of their own.
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"
ctest --preset fuzz -j "$(nproc)"
