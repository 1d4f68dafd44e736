#!/usr/bin/env bash
# cranklet-level answers at once, with a message and status 1, when a level
# "file" is a pipe that never ends, a FIFO that no one writes or a device:
#   bash tools/level/refuses_non_files.sh PATH_TO_CRANKLET_LEVEL
set -uo pipefail
tool=$1
dir=$(mktemp -d "${TMPDIR:-/tmp}/cranklet-level-check.XXXXXX")
trap 'rm -rf "$dir"' EXIT
mkfifo "$dir/fifo"
failed=0
fail() {
  echo "FAIL: $*" >&2
  failed=1
}

out=$(timeout 20 "$tool" validate <(yes) "$dir/fifo" /dev/zero 2>&1)
status=$?
[ "$status" -eq 1 ] || fail "validate: status $status, not 1"
refused=$(printf '%s\n' "$out" | grep -c ': Не удалось прочитать файл .*: это не обычный файл$')
[ "$refused" -eq 3 ] || fail "validate: $refused of 3 refused with the message"
printf '%s\n' "$out"

# verify reads the campaign's own files: one of them is a FIFO here.
mkdir -p "$dir/content/tutorial"
mkfifo "$dir/content/tutorial/01.json"
out=$(timeout 20 "$tool" verify "$dir/content" 2>&1)
status=$?
[ "$status" -eq 1 ] || fail "verify: status $status, not 1"
printf '%s\n' "$out" | grep -q 'это не обычный файл' || fail "verify: no message for the FIFO"
printf '%s\n' "$out"
exit "$failed"
