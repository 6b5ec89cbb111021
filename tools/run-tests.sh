#!/usr/bin/env bash
# Runs every test through CTest and ends with one plain summary line,
# "N passed, N failed". The exit status is CTest's.
set -uo pipefail
build="${1:-build}"
jobs="${JOBS:-$(nproc)}"
log="$(mktemp)"
trap 'rm -f "$log"' EXIT

ctest --test-dir "$build" -j "$jobs" --output-on-failure --timeout 300 2>&1 | tee "$log"
status=${PIPESTATUS[0]}

line="$(grep -E '[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -1)"
if [ -z "$line" ]; then
  echo "0 passed, 1 failed"
  echo "run-tests: CTest printed no summary (did the build produce tests?)" >&2
  exit 1
fi
failed="$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$line")"
total="$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\2/' <<<"$line")"
echo "$((total - failed)) passed, ${failed} failed"
if [ "$total" -eq 0 ]; then exit 1; fi
exit "$status"
