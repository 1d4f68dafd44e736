#!/usr/bin/env bash
# Every benchmark program of a build:
#   bash bench/run.sh BUILD_DIR [OUT.json]   measures properly and writes the
#                                            results of all programs into one
#                                            JSON file (default BUILD_DIR/bench.json)
#   bash bench/run.sh BUILD_DIR --once       runs each benchmark once for the
#                                            least time, so that none rots;
#                                            fails if any program fails
# Extra options for the programs come from $CRANKLET_BENCH_ARGS, e.g.
# CRANKLET_BENCH_ARGS=--benchmark_filter=Run to measure a few.
set -euo pipefail

if [ $# -lt 1 ] || [ ! -d "$1" ]; then
  echo "usage: bash bench/run.sh BUILD_DIR [OUT.json | --once]" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
mode=full
out="$build/bench.json"
case "${2:-}" in
  --once) mode=once ;;
  '') ;;
  *) out=$2 ;;
esac
read -r -a extra <<<"${CRANKLET_BENCH_ARGS:-}"

shopt -s nullglob
programs=()
for p in "$build"/bench/*_bench; do
  [ -f "$p" ] && [ -x "$p" ] && programs+=("$p")
done
if [ ${#programs[@]} -eq 0 ]; then
  echo "bench: no benchmark programs in $build/bench (configure with -DCRANKLET_BENCH=ON and build)" >&2
  exit 1
fi

scratch=$(mktemp -d "${TMPDIR:-/tmp}/cranklet-bench.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

failed=()
for p in "${programs[@]}"; do
  name=$(basename "$p")
  log="$scratch/$name.log"
  if [ "$mode" = once ]; then
    # Google Benchmark 1.7 takes the least time as a plain number of seconds.
    if "$p" --benchmark_min_time=0.0001 "${extra[@]}" >"$log" 2>&1; then
      echo "bench: $name ok"
    else
      echo "bench: $name FAILED" >&2
      tail -n 40 "$log" >&2
      failed+=("$name")
    fi
  else
    echo "bench: $name"
    if ! "$p" --benchmark_out="$scratch/$name.json" --benchmark_out_format=json "${extra[@]}" 2>&1 | tee "$log"; then
      echo "bench: $name FAILED" >&2
      failed+=("$name")
    fi
  fi
done

if [ "$mode" = full ]; then
  # One file: the first program's context, and every result named with its
  # program.
  python3 - "$out" "$scratch" <<'EOF'
import json, pathlib, sys
out, scratch = sys.argv[1], pathlib.Path(sys.argv[2])
merged = {"context": None, "benchmarks": []}
for f in sorted(scratch.glob("*.json")):
    data = json.loads(f.read_text())
    if merged["context"] is None:
        merged["context"] = data.get("context", {})
    for b in data.get("benchmarks", []):
        b["program"] = f.stem
        merged["benchmarks"].append(b)
pathlib.Path(out).write_text(json.dumps(merged, indent=1) + "\n")
print(f"bench: {len(merged['benchmarks'])} results in {out}")
EOF
fi

if [ ${#failed[@]} -gt 0 ]; then
  echo "bench: failed: ${failed[*]}" >&2
  exit 1
fi
