#!/usr/bin/env bash
# The packaged campaign plays as its proof table says, and verify shows a
# table that a run no longer matches:
#   bash tools/level/proof_table.sh PATH_TO_CRANKLET_LEVEL CONTENT_DIR
set -uo pipefail
tool=$1
content=$2
dir=$(mktemp -d "${TMPDIR:-/tmp}/cranklet-proof-check.XXXXXX")
trap 'rm -rf "$dir"' EXIT
failed=0
fail() {
  echo "FAIL: $*" >&2
  failed=1
}
expect() { # expect OUTPUT PATTERN...
  local out=$1
  shift
  for pattern in "$@"; do
    grep -q -- "$pattern" <<<"$out" || fail "no line matching \"$pattern\" in:"$'\n'"$out"
  done
}

# Every packaged level, every check, compared with the committed table.
rows=$(grep -vc '^#' "$content/proof.tsv")
out=$("$tool" verify "$content" 2>&1)
status=$?
[ "$status" -eq 0 ] || fail "verify $content: status $status"$'\n'"$(grep -v ' ok ticks ' <<<"$out")"
expect "$out" "; $rows runs compared with proof.tsv$"

# A small campaign: the lessons and the first ten journey levels.
mkdir -p "$dir/c"
cp -r "$content/." "$dir/c/"
find "$dir/c/journey" -name '*.json' | while read -r f; do
  n=$(basename "$f" .json)
  [ "$((10#$n))" -le 20 ] || rm "$f"
done
out=$("$tool" verify "$dir/c" --write-proof 2>&1) || fail "write: $out"
expect "$out" "; 20 runs written to proof.tsv$"
[ "$(grep -vc '^#' "$dir/c/proof.tsv")" -eq 20 ] || fail "the written table has not 20 rows"
out=$("$tool" verify "$dir/c" 2>&1) || fail "verify after write: $out"
expect "$out" "; 20 runs compared with proof.tsv$"

# One change a row: digest, end tick, outcome, final hash; a row missing
# and one without its level.
cp "$dir/c/proof.tsv" "$dir/table"
awk -F'\t' -v OFS='\t' '
  $1 == "012" { $4 = "0123456789abcdef" }
  $1 == "013" { $3 = $3 + 1 }
  $1 == "014" { $2 = "failure" }
  $1 == "016" { $5 = "fedcba9876543210" }
  $1 == "015" { next }
  { print }
  END { print "150", "success", "10", "0000000000000000", "0000000000000000" }' "$dir/table" >"$dir/c/proof.tsv"
out=$("$tool" verify "$dir/c" 2>&1)
status=$?
[ "$status" -eq 1 ] || fail "changed table: status $status, not 1"
expect "$out" \
  "^012 FAILED .*: proof.tsv: tick digest [0-9a-f]\{16\}, the table has 0123456789abcdef$" \
  "^013 FAILED .*: proof.tsv: ended at tick [0-9]*, the table has [0-9]*$" \
  "^014 FAILED .*: proof.tsv: outcome success, the table has failure$" \
  "^015 FAILED .*: proof.tsv: not in proof.tsv$" \
  "^016 FAILED .*: proof.tsv: final hash [0-9a-f]\{16\}, the table has fedcba9876543210$" \
  "^017 ok " \
  "proof.tsv: level 150 has no level file$" \
  "; 19 runs compared with proof.tsv, 1 rows without a level$"

# A broken table is refused before anything runs, and stays as it was.
printf '# level\toutcome\tticks\tdigest\tfinal\n001\tsuccess\t212\n' >"$dir/c/proof.tsv"
cp "$dir/c/proof.tsv" "$dir/broken"
out=$("$tool" verify "$dir/c" 2>&1)
status=$?
[ "$status" -eq 1 ] || fail "broken table: status $status, not 1"
expect "$out" "proof.tsv: line 2: not a row of level, outcome, ticks, digest and final hash$"
grep -q ' ticks ' <<<"$out" && fail "levels ran with a broken table"
cmp -s "$dir/broken" "$dir/c/proof.tsv" || fail "the broken table was changed"
exit $failed
