#!/usr/bin/env bash
# Records the replay fixtures of tests/app/replays again (each theme's first
# mission, won by the autopilot), keeping each fixture's comment. Run it when
# a change to the game or the engine alters the state a replay ends in.
#   tools/rerecord-replays.sh [BUILD]        (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
"$build/laneway" --headless --validate-levels --record "$out" >/dev/null
for pair in stunts1:theme1-mission1 getaway1:theme2-mission1 destruction1:theme3-mission1 endless-destruction:endless-theme3; do
  fixture="tests/app/replays/${pair%%:*}.json"
  python3 - "$fixture" "$out/${pair##*:}.json" <<'PY'
import json, sys
fixture, fresh = sys.argv[1], sys.argv[2]
comment = json.load(open(fixture)).get("comment")
text = open(fresh).read()
if comment is not None:
    body = text.lstrip()
    assert body.startswith("{"), fresh
    text = "{\n  \"comment\": " + json.dumps(comment) + "," + body[1:]
json.loads(text)  # still one valid document
open(fixture, "w").write(text)
PY
  echo "re-recorded $fixture"
done
