#!/usr/bin/env bash
# Checks beyond the unit tests, run after them with the build folder as $1:
# every packaged campaign level is proven solvable by the run that plays it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-build}"
case "$build" in /*) ;; *) build="$root/$build" ;; esac
"$build/tools/cranklet-level" verify "$root/content"
