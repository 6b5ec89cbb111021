#!/usr/bin/env bash
# Runs the benchmarks and prints one table of the figures against their goals.
#   tools/bench-table.sh [BUILD [WEB_BUILD [WEB_SITE]]]     (default: build build-web build/web)
# The native rows need BUILD; the WebAssembly frame needs WEB_BUILD (its
# driving_frame target is built here), the download and the browser timings
# need the page in WEB_SITE (make web). A row whose input is missing says so.
set -uo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
web_build="${2:-build-web}"
site="${3:-build/web}"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

run() { # NAME [ARGS]: a Google Benchmark program's JSON into $out/NAME.json
  local name="$1"
  shift
  if [ -x "$build/bench/$name" ]; then
    echo "bench-table: $name" >&2
    "$build/bench/$name" --benchmark_out="$out/$name.json" --benchmark_out_format=json "$@" >&2 || true
  fi
}
run frame_bench --benchmark_min_time=0.2
run broadphase_bench --benchmark_min_time=0.3 --benchmark_filter='Grid|Brute|PhysicsStep'
run mission_bench --benchmark_filter=Replay
run menu_bench --benchmark_min_time=0.5
run driving_bench
run render_bench --benchmark_min_time=0.5
run synth_bench
run memory_bench
run bullet_bench --benchmark_min_time=0.5

[ -x "$build/bench/driving_frame" ] && "$build/bench/driving_frame" >"$out/frame-native.json" 2>/dev/null
if [ -f "$web_build/CMakeCache.txt" ]; then
  echo "bench-table: driving_frame (WebAssembly)" >&2
  if cmake --build "$web_build" --target driving_frame >&2; then
    (cd "$web_build/bench" && node --no-experimental-fetch driving_frame.js) >"$out/frame-wasm.json" 2>/dev/null
  fi
fi
# The site's index.html holds the script and the pack (tools/web-page.mjs);
# they are sized on their own from the web tree's page/ for the code and data figures.
# Each file: raw, gzip -9, and what a gzip-only server sends: the site's zopfli
# copy (FILE.gz, tools/web-precompress.mjs) where it has one, else gzip -9.
sent_size() {
  if [ -f "$1.gz" ] && [ ! "$1.gz" -ot "$1" ]; then stat -c %s "$1.gz"
  elif [ "${2:-}" = page ] && command -v zopfli >/dev/null; then zopfli --i15 -c "$1" | wc -c
  else gzip -9 -c "$1" | wc -c; fi
}
{
  for f in "$site"/*; do
    case "$f" in *.gz) continue ;; esac
    [ -f "$f" ] && printf 'site %s %s %s %s\n' "$(basename "$f")" "$(stat -c %s "$f")" "$(gzip -9 -c "$f" | wc -c)" "$(sent_size "$f")"
  done
  for f in "$web_build/page/laneway.js" "$web_build/page/laneway.data"; do
    [ -f "$f" ] && printf 'part %s %s %s %s\n' "$(basename "$f")" "$(stat -c %s "$f")" "$(gzip -9 -c "$f" | wc -c)" "$(sent_size "$f" page)"
  done
} >"$out/download.txt"
if [ -f "$site/index.html" ] && [ -d node_modules/playwright-core ]; then
  echo "bench-table: page timings in Chromium" >&2
  node tools/web-timing.mjs "$site" >"$out/timing.json" || rm -f "$out/timing.json"
  echo "bench-table: the journey in Chromium (menu, garage, drive, garage, drive)" >&2
  LANEWAY_WEB_SITE="$site" node --test tests/web/journey.test.mjs 2>&1 |
    sed -n 's/^.*\[journey-figures\] //p' | tail -1 >"$out/journey.json"
fi

node - "$out" <<'JS'
const fs = require('fs');
const dir = process.argv[2];
const read = (f) => { try { return fs.readFileSync(`${dir}/${f}`, 'utf8'); } catch { return null; } };
const bench = (name) => { const t = read(`${name}.json`); return t ? JSON.parse(t).benchmarks : []; };
const find = (name, prefix) => bench(name).find((b) => b.name.startsWith(prefix) && b.run_type !== 'aggregate');
const ms = (b) => (b ? (b.real_time * { ns: 1e-6, us: 1e-3, ms: 1, s: 1e3 }[b.time_unit]) : null);
const fmt = (v, digits = 2) => (v == null ? 'n/a' : v.toFixed(digits));
const json = (f) => { const t = read(f); return t ? JSON.parse(t.trim().split('\n').pop()) : null; };
const rows = [];
const row = (what, figure, goal) => rows.push([what, figure, goal]);

const native = json('frame-native.json'), wasm = json('frame-wasm.json');
const drive = find('driving_bench', 'BM_DrivingFrame/');
row('game logic per frame, busiest mission, native', native ? `${fmt(native.frameMs, 3)} ms` : `${fmt(ms(drive), 3)} ms`, '');
const ratio = wasm && native ? ` (${fmt(wasm.frameMs / native.frameMs)}× native)` : '';
row('the same in WebAssembly (node), same run', wasm ? `${fmt(wasm.frameMs, 3)} ms${ratio}` : 'n/a (no web build)', '≤ 0.15 ms, ≤ 1.5× native');
const awake = find('driving_bench', 'BM_DrivingFrameAllTrafficAwake');
row('… with all 200 traffic cars awake, native', `${fmt(ms(awake), 3)} ms`, '');
const grid = find('broadphase_bench', 'BM_GridAllPairs'), brute = find('broadphase_bench', 'BM_BruteForcePairs');
row('collision pairs, 5,000 colliders: grid vs brute force', grid && brute ? `${fmt(ms(grid))} ms vs ${fmt(ms(brute), 1)} ms (${fmt(ms(brute) / ms(grid), 0)}×)` : 'n/a', '≥ 50×');
const replay = find('mission_bench', 'Replay');
row('headless simulation of a whole recorded mission (game logic only)', replay ? `${Math.round(replay['frames/s']).toLocaleString('en-US')} frames a second` : 'n/a', '≥ 200,000');
const gridStep = find('broadphase_bench', 'BM_GridPairs/');
row('the same pairs as a physics step finds them (only moved colliders re-queried)', gridStep ? `${fmt(ms(gridStep) * 1000, 0)} µs` : 'n/a', '');
const step = find('broadphase_bench', 'BM_PhysicsStep/5000'), still = find('broadphase_bench', 'BM_PhysicsStepStill/'),
  long = find('broadphase_bench', 'BM_PhysicsStepLongFrame/');
row('a whole physics step, 5,084 colliders: at 60 fps / nothing moving / 1/3 s frames (swept)', `${fmt(ms(step), 3)} ms / ${fmt(ms(still), 3)} ms / ${fmt(ms(long), 3)} ms`, '');
const ours = find('bullet_bench', 'BM_OurStep'), bulletSame = find('bullet_bench', 'BM_BulletStep/1'),
  bulletDefaults = find('bullet_bench', 'BM_BulletStep/0');
row('physics step against Bullet, same track: Bullet told the same pairs / ours',
    ours && bulletSame ? `${fmt(ms(bulletSame), 3)} ms / ${fmt(ms(ours), 3)} ms (${fmt(ms(bulletSame) / ms(ours), 1)}×; ` +
      `Bullet's defaults ${fmt(ms(bulletDefaults) / ms(ours), 1)}×)` : 'n/a (no libbullet-dev)', '≥ 2×');
const objects = find('frame_bench', 'BM_FrameWithObjects/10000');
row('a frame with 10,000 objects, one per-frame component each', `${fmt(ms(objects), 3)} ms`, '< 1 ms');
const render = find('render_bench', 'BM_BusyDrivingFrame/800/1280');
row('busiest frame in the renderer (llvmpipe, 800 × 1280)', render ? `${render.drawCalls} draw calls, ${fmt(ms(render), 1)} ms` : 'n/a (no EGL)', '≤ 50 draw calls');
const menu = find('menu_bench', 'BM_MenuFrame/800/1280');
row('the main menu in the renderer (llvmpipe, 800 × 1280)', menu ? `${menu.drawCalls} draw calls, ${fmt(ms(menu), 1)} ms` : 'n/a (no EGL)', '≤ 50 draw calls');
const synth = find('synth_bench', 'BM_SynthesizeAllSounds');
row('synthesizing every sound at start-up', synth ? `${fmt(ms(synth), 0)} ms (${synth.sounds} sounds)` : 'n/a', '< 200 ms');
const peaks = bench('memory_bench').filter((b) => b.peakHeapMB !== undefined);
const busiest = peaks.sort((a, b) => b.peakHeapMB - a.peakHeapMB)[0];
row('peak heap, native (counted new; sounds, then a mission or the busy drive)', busiest ? `${fmt(busiest.peakHeapMB, 1)} MB (${busiest.label})` : 'n/a', '≤ 16 MB');
row('WebAssembly memory at the end of the busiest frame run', wasm ? `${fmt(wasm.heapMB, 1)} MB` : 'n/a', '≤ 32 MB');

const lines = (read('download.txt') || '').trim().split('\n').filter(Boolean)
  .map((l) => { const [where, f, raw, gz, sent] = l.split(' '); return { where, f, raw: +raw, gz: +gz, sent: +sent }; });
const files = Object.fromEntries(lines.map((l) => [l.f, l]));
const kb = (n) => `${(n / 1000).toFixed(0)} KB`; // the README's KB: 1,000 bytes
const sum = (list) => list.reduce((s, l) => ({ raw: s.raw + l.raw, gz: s.gz + l.gz, sent: s.sent + l.sent }), { raw: 0, gz: 0, sent: 0 });
if (files['laneway.wasm'] && files['laneway.js']) {
  // Sizes as a gzip-only server sends them (zopfli's gzip), gzip -9 beside them.
  const code = sum([files['laneway.wasm'], files['laneway.js']]);
  row('web download: wasm + js (gzip as the site ships it, zopfli; gzip -9)', `${kb(code.raw)} raw, ${kb(code.sent)} gzip (${kb(code.gz)})`, '≤ 230 KB gzip');
  // Everything the site has: index.html (with the script and the pack in it),
  // the wasm, the worker, the manifest and the icons (all fetched in a first visit).
  const all = sum(lines.filter((l) => l.where === 'site'));
  row('web download in all (the site: index.html with the script and the data, the wasm, worker, manifest, icons)',
      `${kb(all.raw)} raw, ${kb(all.sent)} gzip (${kb(all.gz)})` +
      (files['laneway.data'] ? `; data ${kb(files['laneway.data'].sent)}` : ''), '≤ 330 KB gzip');
} else {
  row('web download', 'n/a (no page: make web)', '≤ 230 KB / ≤ 330 KB gzip');
}
const timing = json('timing.json');
row('first frame in headless Chromium, loopback', timing ? `${(timing.loopback.firstFrameMs / 1000).toFixed(2)} s` : 'n/a', '≤ 0.25 s');
const playable = (t) => `${(t.playableMs / 1000).toFixed(2)} s (first frame ${(t.firstFrameMs / 1000).toFixed(2)} s)`;
row('playable (first tap answered) on 3G, served as make serve does (brotli)', timing ? playable(timing.threeG) : 'n/a', '');
row('the same from a server that sends gzip only', timing && timing.threeGGzip ? playable(timing.threeGGzip) : 'n/a', '≤ 2.5 s');

const journey = json('journey.json');
row('the page\'s WebAssembly memory over the journey in Chromium (menu, garage, drive, garage, drive)',
    journey ? `${fmt(journey.peakMB, 1)} MB (heap top ${fmt(journey.heapTopMB, 1)} MB)` : 'n/a', '≤ 32 MB');
row('the longest main-thread task after the first frame, the same journey',
    // The browser reports only tasks of 50 ms and more: 0 means none reached it.
    journey ? (journey.longestAfterFirstFrameMs > 0 ? `${journey.longestAfterFirstFrameMs} ms` : 'none of 50 ms or more') : 'n/a', '≤ 50 ms');

const widths = [0, 1, 2].map((i) => Math.max(...rows.map((r) => r[i].length), ['what', 'figure', 'goal'][i].length));
const line = (r) => '| ' + r.map((c, i) => c.padEnd(widths[i])).join(' | ') + ' |';
console.log(line(['what', 'figure', 'goal']));
console.log('|' + widths.map((w) => '-'.repeat(w + 2)).join('|') + '|');
for (const r of rows) console.log(line(r));
JS
