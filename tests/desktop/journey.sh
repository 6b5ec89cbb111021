#!/usr/bin/env bash
# The desktop game in a real window under Xvfb, played with the mouse and the
# arrow keys as a player would: PLAY in the menu after the window was dragged
# to a landscape shape, the garage's first-visit path
# by mouse clicks, the first drive's three tutorial prompts answered with the
# arrow keys, NEXT on the completed page. Each step waits for the game's own
# log line, so the run follows the game's pace in real time.
#   tests/desktop/journey.sh LANEWAY_BINARY
set -uo pipefail
game="$1"
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

work="$(mktemp -d)"
log="$work/game.log"
display=":$((300 + $$ % 4000))"
cleanup() {
  [ -n "${game_pid:-}" ] && kill "$game_pid" 2>/dev/null
  [ -n "${x_pid:-}" ] && kill "$x_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb "$display" -screen 0 900x1000x24 -nolisten tcp -noreset >/dev/null 2>&1 &
x_pid=$!
export DISPLAY="$display"
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done

"$game" --prefs "$work/progress.sqlite" --seconds 150 >"$log" 2>&1 &
game_pid=$!

fail() { echo "FAIL: $*"; echo "---- game log"; cat "$log"; exit 1; }
# Waits (up to $2 seconds) for the log to contain $1.
await() {
  local deadline=$((SECONDS + ${2:-30}))
  until grep -qF -- "$1" "$log"; do
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended before: $1"
    [ $SECONDS -ge $deadline ] && fail "no \"$1\" in time"
    sleep 0.1
  done
  echo "ok: $1"
}

window="$(xdotool search --sync --onlyvisible --name Laneway | head -1)"
[ -n "$window" ] || fail "no game window"
# A click at a point of the 800 x 1280 reference page (origin bottom-left),
# on the game's screen: the window, or its portrait middle when the window
# is wider than the page.
click() {
  eval "$(xdotool getwindowgeometry --shell "$window")" # WIDTH, HEIGHT
  local game=$(( WIDTH * 1280 > HEIGHT * 800 ? HEIGHT * 800 / 1280 : WIDTH ))
  local x=$(( (WIDTH - game) / 2 + $1 * game / 800 )) y=$(( HEIGHT - $2 * HEIGHT / 1280 ))
  xdotool mousemove --window "$window" "$x" "$y" click 1
}
key() { xdotool key --window "$window" "$1"; }

await '[progress] start-up opens "Menu"'
# Dragged to a landscape 1000 x 640: the menu is laid out again on a portrait
# screen in the window's middle, and PLAY is where it is drawn.
sleep 2.5; xdotool windowsize "$window" 1000 640
await '[ui] screen buttons sized again for 400 x 640'
sleep 0.5
click 400 422
await '[ui] MenuPlay'
xdotool windowsize "$window" 450 720
await 'loading screen opens "Garage"' 20
sleep 2.0; click 590 350
await '[ui] BuyGold'
sleep 1.5; click 400 350
await '[ui] CarSelectionPlay'
sleep 1.5; click 400 845
await '[ui] StuntRun'
sleep 1.5; click 400 206
await 'loading screen opens "GameScene1"' 20
await '[tutorial] prompt forLeft' 40
sleep 0.6; key Left
await '[tutorial] prompt forRight' 40
sleep 0.6; key Right
await '[tutorial] prompt forJumpUp' 40
sleep 0.6; key Up
await 'EndTrigger' 40
sleep 4; click 400 400
await '[ui] next' 10
await 'loading screen opens "Garage"' 20

kill "$game_pid"; wait "$game_pid" 2>/dev/null; game_pid=
stored="$(sqlite3 "$work/progress.sqlite" "select key || '=' || value from prefs where key in ('UnlockedCars','TotalGold','Theme1UnlockedLevels') order by key" 2>&1)"
money="$(sqlite3 "$work/progress.sqlite" "select value from prefs where key = 'TotalMoney'" 2>&1)"
echo "$stored"; echo "TotalMoney=$money"
# The prompts' swipes alone earn the third star, which pays one gold.
expected=$'Theme1UnlockedLevels=1\nTotalGold=1\nUnlockedCars=1_0_0_0_0_'
[ "$stored" = "$expected" ] || fail "stored progress: $stored"
# Real time, yet a slow frame costs no bonus (the car is followed along its
# whole move, so it cannot jump a ramp's trigger): the fixed-step pay-out.
[ "$money" = 4400 ] || fail "stored money: $money"
echo "PASS"
