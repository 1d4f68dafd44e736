#!/usr/bin/env bash
# Checks beyond the unit tests, run after them with the build folder as $1:
# every packaged campaign level is proven solvable by the run that plays it,
# and the level checks are shown to catch the faults they exist for.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-build}"
case "$build" in /*) ;; *) build="$root/$build" ;; esac
tool="$build/tools/cranklet-level"
"$tool" verify "$root/content"

# A folder of broken levels: one fault each (a lesson without a budget, and
# journey levels, among them a "medium" one whose idle parts would leave it
# too few parts for its difficulty), and two that pass (a plain level, and a knife-edge level
# that gives its reason).
faults="$root/tests/tools/verify_faults"
if out="$("$tool" verify "$faults")"; then
  echo "verify passed a folder of broken levels" >&2
  exit 1
fi
expected=(
  "001 FAILED .*check 1: budget 0 is not positive"
  "011 FAILED .*check 2: succeeds without idle"
  "012 ok "
  "013 FAILED .*check 6: same solution kinds and fixed field as the level before"
  "014 FAILED .*check 5: introduces fan without using it"
  "015 FAILED .*check 3: s1 is off the placement grid"
  "016 FAILED .*check 4: s1 holds 2 of 4 shifts"
  "017 FAILED .*check 2: succeeds without idle"
  "019 ok "
)
for line in "${expected[@]}"; do
  if ! grep -q -- "^$line" <<<"$out"; then
    echo "verify of $faults: no line matching \"$line\"" >&2
    echo "$out" >&2
    exit 1
  fi
done
echo "verify catches every fault of $faults"

# A contact sheet of every journey page (ten levels, each as its screen shows
# it 1.5 s into the run) in the build folder, to look at the campaign's arc.
sheets="$build/level-sheets"
mkdir -p "$sheets"
render="$build/tools/cranklet-render-scene"
for first in $(seq 11 10 191); do
  files=()
  for n in $(seq "$first" $((first + 9))); do
    f="$root/content/journey/$(printf '%02d' "$n").json"
    [ -f "$f" ] || f="$root/content/journey/$(printf '%03d' "$n").json"
    [ -f "$f" ] && files+=("$f")
  done
  [ ${#files[@]} -gt 0 ] || continue
  echo "$sheets/page-$(( (first - 1) / 10 + 1 )).png ${files[*]}"
done | SDL_VIDEODRIVER=dummy xargs -P "$(nproc)" -L 1 sh -c '"$0" sheet "$@" >/dev/null' "$render"
echo "contact sheets of the journey pages in $sheets"
