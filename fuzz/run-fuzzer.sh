#!/usr/bin/env bash
# Runs one libFuzzer target for LANEWAY_FUZZ_SECONDS (default: the first
# argument): first every seed and every kept crash input, then new inputs.
# What it learns goes to the build tree's corpus, a crash to the crashes folder
# (copy it into fuzz/corpus/NAME once fixed, so every later run replays it).
#   run-fuzzer.sh DEFAULT_SECONDS FUZZER WORK_CORPUS CRASH_PREFIX [SEED_DIR | -flag=value]...
set -euo pipefail
seconds="${LANEWAY_FUZZ_SECONDS:-$1}"
fuzzer="$2"
work="$3"
crashes="$4"
shift 4
mkdir -p "$work" "$(dirname "$crashes")"
exec "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$crashes" "$work" "$@"
