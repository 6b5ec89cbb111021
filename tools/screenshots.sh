#!/usr/bin/env bash
# The README's pictures, made by the headless runner through the real renderer:
#   tools/screenshots.sh [BUILD] [OUT]      (defaults: build, docs/screenshots)
# The drives are played by the autopilot, so each picture shows a real moment
# of a mission that is being won.
set -euo pipefail
build="${1:-build}"
out="${2:-docs/screenshots}"
mkdir -p "$out"
run() { "$build/laneway" --headless --memory-prefs --screen 390x844 --quiet "$@"; }
mission() { echo --scene GameScene1 --set selectedThemeNumber="$1" --set selectedLevelNumber="$2" \
  --set selectedCartoShow="$3" --set 'tutoShown="true"' --autopilot; }

run --scene Menu --seconds 3 --screenshot "$out/menu.png"
run --scene Garage --seconds 3 --screenshot "$out/garage.png"
# shellcheck disable=SC2046
run $(mission 1 2 1) --seconds 1.5 --screenshot "$out/intro.png"
# shellcheck disable=SC2046
run $(mission 1 2 2) --seconds 13 --screenshot "$out/drive-stunts.png"
# shellcheck disable=SC2046
run $(mission 2 3 3) --seconds 15 --screenshot "$out/drive-getaway.png"
# shellcheck disable=SC2046
run $(mission 3 2 5) --seconds 14 --screenshot "$out/drive-destruction.png"
# shellcheck disable=SC2046
run $(mission 1 1 1) --seconds 36 --screenshot "$out/results.png"
# The stunt run's endless road in its first tunnel, side ramps over a row of blocks ahead.
# shellcheck disable=SC2046
run $(mission 1 1 2) --set selectedRoad=endless --seconds 18.3 --screenshot "$out/drive-endless.png"
# The ghost: the recorded stunt replay wins mission 1 and leaves its run in a
# store of its own; a less steady autopilot then drives the mission beside it.
ghost_store="$(mktemp -d)/prefs.sqlite"
"$build/laneway" --headless --prefs "$ghost_store" --quiet --input tests/app/replays/stunts1.json
# shellcheck disable=SC2046
"$build/laneway" --headless --prefs "$ghost_store" --screen 390x844 --quiet $(mission 1 1 2) --novice 1 \
  --seconds 11.2 --screenshot "$out/ghost.png"
rm -rf "$(dirname "$ghost_store")"
echo "pictures in $out"
