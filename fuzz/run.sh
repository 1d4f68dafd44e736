#!/usr/bin/env bash
# Short, bounded runs of every fuzz target of a build:
#   bash fuzz/run.sh BUILD_DIR [RUNS]
# Each target fuzzes a scratch copy of its seed corpus fuzz/corpus/<name>/ (so
# nothing is written into the source tree) for RUNS inputs (default 20000, or
# $CRANKLET_FUZZ_RUNS): a fixed amount of work, not of time, so that a slow
# machine does the same run as a fast one. Any crash, leak, timeout, out-of-memory or
# sanitizer report fails the run; the input that caused it is kept under
# BUILD_DIR/fuzz-findings/<name>/ and printed in base64 so a CI log holds it.
# The mutations start from a fixed seed ($CRANKLET_FUZZ_SEED, default 1), so
# a run that gates a submission is repeatable; longer runs by hand with other
# seeds are where new findings come from, and each becomes a seed here.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
if [ $# -lt 1 ] || [ ! -d "$1" ]; then
  echo "usage: bash fuzz/run.sh BUILD_DIR [RUNS]" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
runs=${2:-${CRANKLET_FUZZ_RUNS:-20000}}
seed=${CRANKLET_FUZZ_SEED:-1}
case "$runs" in
  '' | *[!0-9]*) echo "fuzz: RUNS must be a whole number, not '$runs'" >&2; exit 2 ;;
esac
case "$seed" in
  '' | *[!0-9]*) echo "fuzz: CRANKLET_FUZZ_SEED must be a whole number, not '$seed'" >&2; exit 2 ;;
esac

# A sanitizer report must stop the target so that it counts as a finding.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}

scratch=$(mktemp -d "${TMPDIR:-/tmp}/cranklet-fuzz.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

shopt -s nullglob
sources=("$here"/*_fuzz.cpp)
if [ ${#sources[@]} -eq 0 ]; then
  echo "fuzz: no targets in $here" >&2
  exit 1
fi

failed=()
for source in "${sources[@]}"; do
  name=$(basename "$source" .cpp)
  binary="$build/fuzz/$name"
  if [ ! -x "$binary" ]; then
    echo "fuzz: $name is not built in $build (configure with -DCRANKLET_FUZZ=ON and build)" >&2
    failed+=("$name")
    continue
  fi
  corpus="$scratch/$name/corpus"
  findings="$build/fuzz-findings/$name"
  rm -rf "$findings"
  mkdir -p "$corpus" "$findings"
  if [ -d "$here/corpus/$name" ]; then
    cp -R "$here/corpus/$name/." "$corpus/"
  fi
  options=(-runs="$runs" -seed="$seed" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1
           -artifact_prefix="$findings/")
  if [ -f "$here/$name.dict" ]; then
    options+=(-dict="$here/$name.dict")
  fi
  log="$scratch/$name/log"
  echo "fuzz: $name for $runs runs over $(find "$corpus" -type f | wc -l) seeds"
  if "$binary" "${options[@]}" "$corpus" >"$log" 2>&1; then
    grep -E '^stat::number_of_executed_units|^Done ' "$log" || true
  else
    echo "fuzz: $name FAILED" >&2
    tail -n 80 "$log" >&2
    for artifact in "$findings"/*; do
      [ -f "$artifact" ] || continue
      echo "fuzz: input kept at $artifact (base64 follows)" >&2
      base64 -w 0 "$artifact" >&2
      echo >&2
    done
    failed+=("$name")
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: failed: ${failed[*]}" >&2
  exit 1
fi
echo "fuzz: all targets ran clean"
