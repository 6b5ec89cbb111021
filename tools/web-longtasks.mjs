// What the page's main thread did in its long tasks, from a CPU profile of a
// journey (tests/web/journey.test.mjs writes one with LANEWAY_JOURNEY_PROFILE=FILE;
// link the page with --profiling-funcs so the wasm frames have names):
//   node tools/web-longtasks.mjs FILE [--over 50] [--top 12]
// A task is a run of samples with no idle sample in between; each task over
// the threshold is printed with its time split by phase (the innermost
// matching frame of each sample decides) and its heaviest functions.
import { readFileSync } from 'node:fs';

const args = process.argv.slice(2);
const file = args.find((a) => !a.startsWith('--'));
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 ? Number(args[i + 1]) : fallback;
};
const over = option('--over', 50);
const top = option('--top', 12);
if (!file) {
  console.error('usage: node tools/web-longtasks.mjs PROFILE.cpuprofile [--over MS] [--top N]');
  process.exit(2);
}
// The journey's file holds the profile, the page's own long tasks ([start, ms]
// on the page's clock) and when a marked busy wait ran on that clock; a bare
// .cpuprofile has only the samples, and its tasks are found between idle ones.
const saved = JSON.parse(readFileSync(file, 'utf8'));
const profile = saved.profile || saved;

// Phases by function name: the innermost frame that any rule matches names
// the sample's phase (the first such rule, where several match it).
const phases = [
  ['gc', /^\(garbage collector\)$/],
  ['memory growth', /emscripten_resize_heap|growMemory|updateMemoryViews|updateGlobalBufferAndViews|emmalloc.*(sbrk|grow)|^sbrk$/],
  ['shader compile/link', /compileShader|linkProgram|getProgramParameter|getShaderParameter|GlProgram/],
  ['texture upload', /texImage2D|texSubImage2D|generateMipmap|textureOnGpu|fontOnGpu|atlasOnGpu/],
  ['mesh upload', /bufferData|bufferSubData|meshOnGpu/],
  ['font rasterizing', /stbtt|FontAtlas|Font::/],
  ['texture baking', /bakeTexture|TextureBake|TextureRecipe|IconShapes|Texture::|TextureLibrary|paintIcon/],
  ['mesh building', /MeshLibrary|MeshBuilder/],
  ['sound synthesis', /SoundRecipe|Synth|ClipLibrary|makeSomeSounds|renderEvent|renderFill|Oscillator|SineTable|Filter|noiseAt/],
  ['sound to the page', /WebAudio|createBuffer|copyToChannel|getChannelData/],
  ['old scene freed', /World::destroyNow|World::freeObject|onDestroy/],
  ['content reading (JSON)', /SceneLoader|Content::|nlohmann|parseJson|strtod|__divtf3|Json|readField|FieldOps|readRecord|DescParser/],
  ['object creation', /World::attachStaged|World::refreshActive|World::stageComponent|World::stageObject|World::instantiate|onCreate|onEnable|onAwake/],
  ['game frame', /World::frame/],
  ['drawing', /GlRenderer|GuiDrawList/],
];
const phaseOf = (stack) => {
  for (const frame of stack) for (const [name, re] of phases) if (re.test(frame)) return name;
  return 'other';
};

const byId = new Map(profile.nodes.map((n) => [n.id, n]));
const parent = new Map();
for (const n of profile.nodes) for (const c of n.children || []) parent.set(c, n.id);
const stackCache = new Map();
const stackOf = (id) => {
  if (stackCache.has(id)) return stackCache.get(id);
  const names = [];
  for (let at = id; at !== undefined; at = parent.get(at)) names.push(byId.get(at).callFrame.functionName || '(anonymous)');
  stackCache.set(id, names); // leaf first
  return names;
};

// Sample times in ms from the profile's start.
let t = 0;
const samples = profile.samples.map((id, i) => {
  t += profile.timeDeltas[i] / 1000;
  return { id, at: t };
});
const idle = (s) => {
  const leaf = byId.get(s.id).callFrame.functionName;
  return leaf === '(idle)' || leaf === '(root)';
};

const add = (task, s, weight) => {
  const stack = stackOf(s.id);
  const phase = phaseOf(stack);
  task.phases.set(phase, (task.phases.get(phase) || 0) + weight);
  task.funcs.set(stack[0], (task.funcs.get(stack[0]) || 0) + weight);
};
const tasks = [];
const mark = saved.markAt !== undefined && samples.find((s) => stackOf(s.id).includes('lanewayProfileMark'));
if (mark && saved.longTasks) {
  // The page's long tasks, on the profile's clock.
  const offset = mark.at - saved.markAt;
  for (const [start, ms] of saved.longTasks) {
    const task = { start: start + offset, ms, phases: new Map(), funcs: new Map() };
    for (let i = 0; i + 1 < samples.length; ++i) {
      const s = samples[i];
      if (s.at < task.start || s.at >= task.start + ms || idle(s)) continue;
      add(task, s, samples[i + 1].at - s.at);
    }
    tasks.push(task);
  }
} else {
  let current = null;
  for (let i = 0; i < samples.length; ++i) {
    const s = samples[i];
    const next = samples[i + 1];
    const weight = next ? next.at - s.at : 0;
    if (idle(s)) {
      if (current) tasks.push(current);
      current = null;
      continue;
    }
    if (!current) current = { start: s.at, ms: 0, phases: new Map(), funcs: new Map() };
    current.ms += weight;
    add(current, s, weight);
  }
  if (current) tasks.push(current);
}

const long = tasks.filter((k) => k.ms > over);
const sorted = (m) => [...m.entries()].sort((a, b) => b[1] - a[1]);
const totals = new Map();
console.log(`${tasks.length} tasks, ${long.length} over ${over} ms (profile of ${(t / 1000).toFixed(1)} s)`);
for (const k of long) {
  // The journey's steps are measured after what they name: a task belongs to the next one.
  const step = mark && saved.steps?.find((st) => st.at + (mark.at - saved.markAt) >= k.start);
  console.log(`\ntask at ${(k.start / 1000).toFixed(2)} s: ${k.ms.toFixed(0)} ms${step ? ` (before "${step.step}")` : ''}`);
  for (const [p, ms] of sorted(k.phases)) {
    console.log(`  ${p.padEnd(26)} ${ms.toFixed(1).padStart(7)} ms`);
    totals.set(p, (totals.get(p) || 0) + ms);
  }
  console.log('  heaviest functions (self):');
  for (const [f, ms] of sorted(k.funcs).slice(0, top)) console.log(`    ${ms.toFixed(1).padStart(7)} ms  ${f}`);
}
if (long.length) {
  console.log(`\nall long tasks, by phase:`);
  for (const [p, ms] of sorted(totals)) console.log(`  ${p.padEnd(26)} ${ms.toFixed(1).padStart(7)} ms`);
}
// The start-up's own tasks (instantiation, the WebGL context, the first
// scene) end with the first frame; what comes after is what the player feels.
if (mark && saved.firstFrameMs !== undefined) {
  const firstFrame = saved.firstFrameMs + (mark.at - saved.markAt);
  const later = long.filter((k) => k.start >= firstFrame);
  const after = new Map();
  for (const k of later) for (const [p, ms] of k.phases) after.set(p, (after.get(p) || 0) + ms);
  console.log(`\nafter the first frame: ${later.length} long tasks, the longest ${Math.max(0, ...later.map((k) => k.ms)).toFixed(0)} ms; by phase:`);
  for (const [p, ms] of sorted(after)) console.log(`  ${p.padEnd(26)} ${ms.toFixed(1).padStart(7)} ms`);
}
