#!/usr/bin/env node
// Writes FILE.gz beside each of the site's text and code files: gzip made
// with zopfli, the slow deflate that gets 4-5 % more out of the same format
// than gzip -9 does (the wasm: 290 KB to 276 KB). Every browser reads it as
// plain gzip, so a static server that sends precompressed files (ours,
// tools/web-serve.mjs; nginx's gzip_static; most hosts) saves those bytes on
// the phone's network without brotli. Made once per build, since zopfli takes
// a few seconds where gzip takes milliseconds.
//   node tools/web-precompress.mjs SITE_DIR
// Without the zopfli program it writes gzip -9 and says so: the site works
// either way, only a little larger.
import { execFileSync } from 'node:child_process';
import { readFileSync, readdirSync, renameSync, rmSync, statSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { gunzipSync, gzipSync } from 'node:zlib';

// What the server compresses (tools/web-serve.mjs's COMPRESSIBLE) and is worth
// a file of its own; smaller files cost more in a request than they save.
const KINDS = new Set(['.html', '.js', '.wasm', '.data', '.json', '.webmanifest', '.css', '.svg', '.txt']);
const SMALLEST = 1024;

const [site] = process.argv.slice(2);
if (!site) {
  console.error('usage: node tools/web-precompress.mjs SITE_DIR');
  process.exit(2);
}

function zopfli(file) {
  try {
    // An argument list, no shell: the site's file names go to zopfli as they are.
    return execFileSync('zopfli', ['--i15', '-c', file], { maxBuffer: 1 << 30, stdio: ['ignore', 'pipe', 'pipe'] });
  } catch (e) {
    if (e.code === 'ENOENT') return null;
    throw new Error(`zopfli failed on ${file}: ${e.stderr ? e.stderr.toString().trim() : e.message}`);
  }
}

let warned = false;
let written = 0;
let saved = 0;
const names = readdirSync(site);
for (const name of names) {
  const file = path.join(site, name);
  if (name.endsWith('.gz')) {
    // A copy whose source is gone (a file of an older build) would be served
    // to nobody, but kept by a host that uploads the whole folder.
    if (!names.includes(name.slice(0, -3))) rmSync(file, { force: true });
    continue;
  }
  if (!KINDS.has(path.extname(name).toLowerCase()) || !statSync(file).isFile()) continue;
  const raw = readFileSync(file);
  if (raw.length < SMALLEST) {
    rmSync(file + '.gz', { force: true });
    continue;
  }
  const plain = gzipSync(raw, { level: 9 });
  let body = zopfli(file);
  if (body === null) {
    if (!warned) console.warn('web-precompress: no zopfli program (apt-get install zopfli): writing gzip -9');
    warned = true;
    body = plain;
  }
  // The copy is what phones get instead of the file: it must be the file.
  if (!gunzipSync(body).equals(raw)) throw new Error(`web-precompress: ${name}.gz does not decompress to ${name}`);
  if (body.length > plain.length) body = plain;
  const tmp = `${file}.gz.tmp`;
  writeFileSync(tmp, body);
  renameSync(tmp, file + '.gz');
  written += 1;
  saved += plain.length - body.length;
}
console.log(`web-precompress: ${written} files, ${(saved / 1000).toFixed(1)} KB under gzip -9`);
