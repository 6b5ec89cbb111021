#!/usr/bin/env bash
# Runs every test through CTest, in each build folder given (the native build,
# then the browser build), and ends with one plain summary line over all of
# them: "N passed, N failed". The exit status is non-zero when any run failed.
#   tools/run-tests.sh [BUILD ...]      (default: build)
set -uo pipefail
[ $# -eq 0 ] && set -- build
jobs="${JOBS:-$(nproc)}"
log="$(mktemp)"
trap 'rm -f "$log"' EXIT

passed=0
failed=0
status=0
for build in "$@"; do
  ctest --test-dir "$build" -j "$jobs" --output-on-failure --timeout 300 2>&1 | tee "$log"
  run_status=${PIPESTATUS[0]}
  line="$(grep -E '[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -1)"
  if [ -z "$line" ]; then
    echo "run-tests: CTest printed no summary in $build (did the build produce tests?)" >&2
    failed=$((failed + 1))
    status=1
    continue
  fi
  f="$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$line")"
  t="$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\2/' <<<"$line")"
  if [ "$t" -eq 0 ]; then
    echo "run-tests: no tests in $build" >&2
    status=1
  fi
  passed=$((passed + t - f))
  failed=$((failed + f))
  [ "$run_status" -ne 0 ] && status=$run_status
done
echo "${passed} passed, ${failed} failed"
exit "$status"
