#!/usr/bin/env bash
# Figures of the campaign proof (not a test): `verify` of every packaged
# level with every check on 8 threads (goal: under 10 s) and on one, the
# same under Node.js (the web build of the tool, one thread) as a ratio to
# the native single thread, and that ratio on the levels of the longest runs.
#
#   bash bench/proof_figures.sh [BUILD_DIR] [NODE_BUILD_DIR]   (default: build, build-node)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
NODE_BUILD=${2:-build-node}
native=$BUILD/tools/cranklet-level
wasm=$NODE_BUILD/tools/cranklet-level.js
cmake --build "$BUILD" --target cranklet-level >/dev/null
cmake --build "$NODE_BUILD" --target cranklet-level >/dev/null

seconds() { # seconds COMMAND... -> wall seconds of the best of three runs
  local best=
  for _ in 1 2 3; do
    local t0 t1
    t0=$(date +%s.%N)
    "$@" >/dev/null
    t1=$(date +%s.%N)
    best=$(awk -v a="$t0" -v b="$t1" -v best="$best" 'BEGIN { t = b - a; if (best == "" || t < best) best = t; printf "%.3f", best }')
  done
  echo "$best"
}

levels=$(grep -vc '^#' content/proof.tsv)
eight=$(seconds "$native" verify content --jobs 8)
one=$(seconds "$native" verify content --jobs 1)
node_one=$(seconds node "$wasm" verify content)
printf 'verify of %d levels, every check: %s s on 8 threads (goal < 10 s), %s s on 1\n' "$levels" "$eight" "$one"
awk -v n="$node_one" -v o="$one" 'BEGIN { printf "under Node.js %s: %.3f s, %.2fx the native single thread\n", "'"$(node --version)"'", n, n / o }'

# Per level, as verify times it (all of its runs, without Node's start-up):
# the five levels of the longest reference runs.
"$native" verify content --jobs 1 >"$BUILD/proof-native.txt"
node "$wasm" verify content >"$BUILD/proof-node.txt"
join <(sort "$BUILD/proof-native.txt") <(sort "$BUILD/proof-node.txt") |
  awk '$2 == "ok" && $7 == "ok" { print $4, $1, $5, $10 }' | sort -n | tail -5 |
  awk '{ printf "level %s (%d ticks): native %.1f ms, Node.js %.1f ms, %.2fx\n", $2, $1, $3, $4, $4 / $3 }'
