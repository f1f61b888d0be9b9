#!/usr/bin/env bash
# Checks that every #include follows the layers, builds everything with warnings as errors
# and runs every test, builds the web page and tries it in headless Chromium, then builds
# again with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test there
# too, runs the library's many worlds under ThreadSanitizer, and last runs each fuzz target
# for a while from its seeds.
set -euo pipefail
cd "$(dirname "$0")/.."
python3 scripts/check-layers.py
bash scripts/build.sh
# Every engine of the batch's tests must start here: a skipped one fails.
(cd "${ZOTLINGS_BUILD_DIR:-build}" && ZOTLINGS_REQUIRE_ENGINES=1 ctest --output-on-failure -j "$(nproc)")
bash scripts/package-test.sh

# The web page: built with emscripten and tried in Debian's Chromium by puppeteer-core,
# installed from the committed lock file.
NODE_PATH=/usr/share/nodejs cmake --preset web >/dev/null
NODE_PATH=/usr/share/nodejs cmake --build --preset web -j "$(nproc)"
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
ZOTLINGS_SITE=build-web/site ZOTLINGS_BINARY="${ZOTLINGS_BUILD_DIR:-build}/zotlings" \
  node --test tests/web/
# The same page with emscripten's assertions, which stop it at a wait that Asyncify's list
# of the functions on the way to the page's waits misses (port/displays/web/web.cmake).
ZOTLINGS_SITE=build-web/site-checked ZOTLINGS_BINARY="${ZOTLINGS_BUILD_DIR:-build}/zotlings" \
  node --test tests/web/

# The sanitizer build, its settings and its test environment are the "sanitize" preset.
# Its tests run without leak checks: the window libraries keep some memory until exit.
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j "$(nproc)"
ctest --preset sanitize -j "$(nproc)"

# ThreadSanitizer over the library's worlds, many of them on threads of their own at once.
cmake --preset threads >/dev/null
cmake --build --preset threads -j "$(nproc)"
ctest --preset threads -j "$(nproc)"

# The fuzz targets: clang with libFuzzer and the sanitizers, in a tree of their own.
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"
ctest --preset fuzz -j "$(nproc)"
