// Where a WebAssembly file's bytes go: the size of every section, and of every
// function's code by the names in its name section. Link a copy with
// `--profiling-funcs` to keep the names, e.g. the page's own link line:
//   cd build-web && eval "$(head -1 CMakeFiles/laneway.dir/link.txt |
//     sed 's# -o [^ ]*laneway.js# -o /tmp/sizes/laneway.js --profiling-funcs#')"
//   node tools/web-sizes.mjs FILE.wasm [--top N] [--gzip] [--group REGEX]...
// Groups: each --group REGEX sums the functions whose name matches it (the
// first matching group wins); without any, a few useful ones are used. With
// --gzip, each group's marginal gzip too (all the code less the code without it).
import { readFileSync } from 'node:fs';
import { gzipSync } from 'node:zlib';

const args = process.argv.slice(2);
const file = args.find((a, i) => !a.startsWith('--') && !(i > 0 && args[i - 1].startsWith('--')));
if (!file) {
  console.error('usage: node tools/web-sizes.mjs FILE.wasm [--top N] [--group REGEX]...');
  process.exit(2);
}
let top = 40;
let marginal = false;
const groups = [];
for (let i = 0; i < args.length; ++i) {
  if (args[i] === '--top') top = Number(args[++i]);
  else if (args[i] === '--group') groups.push(args[++i]);
  else if (args[i] === '--gzip') marginal = true;
}
if (!groups.length)
  groups.push('nlohmann', 'FieldInfo|field|Field', 'std::__2::basic_string|char_traits', 'stbtt', 'printf|fmt_|pop_arg|vfprintf',
    'emmalloc|malloc|free', 'filesystem', 'Gl|gl[A-Z]', 'Physics|physics|Collider|Rigid', 'Synth|Sound|Clip|Audio|Voice',
    'Tween|tween', 'Spine|Skeleton', 'Ui|Button|Label|Widget', 'lw::');

const bytes = readFileSync(file);
let pos = 8;
const u32 = () => {
  let result = 0, shift = 0, b;
  do {
    b = bytes[pos++];
    result += (b & 0x7f) * 2 ** shift;
    shift += 7;
  } while (b & 0x80);
  return result;
};
const name = () => {
  const n = u32();
  const s = bytes.toString('utf8', pos, pos + n);
  pos += n;
  return s;
};

const sections = [];
let imports = 0;
const bodies = [];
const spans = []; // each body's bytes, for --gzip
const names = new Map();
const SECTION = ['custom', 'type', 'import', 'function', 'table', 'memory', 'global', 'export', 'start', 'element', 'code', 'data', 'datacount'];
while (pos < bytes.length) {
  const id = bytes[pos++];
  const size = u32();
  const start = pos, end = pos + size;
  let label = SECTION[id] || `#${id}`;
  if (id === 0) label = `custom "${name()}"`;
  sections.push({ label, size: end - start + 1 + (start - (start - 0)) });
  if (id === 2) {
    // Function imports take the first function numbers.
    for (let n = u32(); n > 0; --n) {
      name();
      name();
      const kind = bytes[pos++];
      if (kind === 0) { u32(); ++imports; }
      else if (kind === 1) { pos++; const f = u32(); u32(); if (f & 1) u32(); }
      else if (kind === 2) { const f = u32(); u32(); if (f & 1) u32(); }
      else if (kind === 3) { pos++; pos++; }
    }
  } else if (id === 10) {
    for (let n = u32(); n > 0; --n) {
      const s = u32();
      bodies.push(s + 1);
      spans.push([pos, pos + s]);
      pos += s;
    }
  } else if (label === 'custom "name"') {
    while (pos < end) {
      const sub = bytes[pos++];
      const subSize = u32();
      const subEnd = pos + subSize;
      if (sub === 1)
        for (let n = u32(); n > 0; --n) {
          const index = u32();
          names.set(index, name());
        }
      pos = subEnd;
    }
  }
  pos = end;
}

const kb = (n) => `${(n / 1000).toFixed(1)} KB`;
console.log(`${file}: ${kb(bytes.length)}`);
for (const s of sections) console.log(`  ${s.label.padEnd(28)} ${kb(s.size).padStart(10)}`);

const funcs = bodies.map((size, i) => ({ size, name: names.get(imports + i) || `function ${imports + i}` }));
const code = funcs.reduce((s, f) => s + f.size, 0);
console.log(`\ncode: ${funcs.length} functions, ${kb(code)}${names.size ? '' : ' (no name section: link with --profiling-funcs)'}`);
const sums = groups.map((g) => ({ g, re: new RegExp(g), size: 0, count: 0 }));
let rest = 0;
for (const f of funcs) {
  const hit = sums.find((s) => s.re.test(f.name));
  if (hit) { hit.size += f.size; hit.count++; } else rest += f.size;
}
// --gzip: what each group costs the download, as gzip -9 of all the code
// bodies in their order less gzip -9 of them without that group's (a group's
// own gzip would leave out what it shares with the rest of the code).
const gz = (keep) => gzipSync(Buffer.concat(spans.filter((_, i) => keep(i)).map(([a, b]) => bytes.subarray(a, b))), { level: 9 }).length;
const whole = marginal ? gz(() => true) : 0;
if (marginal) console.log(`  code bodies, gzip -9: ${kb(whole)}; per group, raw / marginal gzip:`);
for (const s of sums)
  console.log(`  ${kb(s.size).padStart(10)} ${String(s.count).padStart(5)}` +
      (marginal ? ` ${kb(whole - gz((i) => !s.re.test(funcs[i].name))).padStart(10)} gzip` : '') + `  /${s.g}/`);
console.log(`  ${kb(rest).padStart(10)}        (the rest)`);
console.log(`\nlargest ${top}:`);
for (const f of [...funcs].sort((a, b) => b.size - a.size).slice(0, top))
  console.log(`  ${kb(f.size).padStart(10)}  ${f.name.slice(0, 160)}`);
