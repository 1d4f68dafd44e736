#!/usr/bin/env bash
# Figures of the web build (not a test): what a player downloads, gzip-
# compressed as a web server would send it (goal: under 8 MB), and the time
# from page load to the first drawn frame in headless Chromium.
#
#   bash bench/web_figures.sh [BUILD_DIR]     (default: build-web, built first)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build-web}
cmake --build "$BUILD" --target cranklet >/dev/null
SITE=$BUILD/src/app
total=0
for f in cranklet.wasm cranklet.js cranklet.data cranklet.html; do
  raw=$(stat -c %s "$SITE/$f")
  gz=$(gzip -9 -c "$SITE/$f" | wc -c)
  total=$((total + gz))
  printf '%-14s %10d bytes, gzip %10d\n' "$f" "$raw" "$gz"
done
awk -v t="$total" 'BEGIN { printf "download, gzip: %d bytes (%.2f MB; goal < 8 MB)\n", t, t / 1e6 }'
[ -d tests/web/node_modules ] || (cd tests/web && npm ci --no-audit --no-fund >/dev/null)
node tests/web/figures.mjs "$BUILD" 5
