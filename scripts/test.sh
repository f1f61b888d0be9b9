#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test, then builds again with
# AddressSanitizer and UndefinedBehaviorSanitizer and runs every test there too.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
(cd "${ZOTLINGS_BUILD_DIR:-build}" && ctest --output-on-failure -j "$(nproc)")
bash scripts/package-test.sh

sanitize_dir="${ZOTLINGS_SANITIZE_BUILD_DIR:-build-sanitize}"
ZOTLINGS_BUILD_DIR="$sanitize_dir" bash scripts/build.sh -DZOTLINGS_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
cd "$sanitize_dir"
# The window libraries keep some memory until exit; leaks are not what this run looks for.
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --output-on-failure -j "$(nproc)"
