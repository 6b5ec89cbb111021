#!/usr/bin/env node
// Writes the site's service worker from its template (web/sw.js): the list of
// every file in the site folder and a version that is a hash of their names
// and contents, so each build that changes any file is a new worker with a
// cache of its own, and a build that changes nothing keeps the old one.
//   node tools/web-offline.mjs SITE_DIR TEMPLATE
import { createHash } from 'node:crypto';
import { readFileSync, readdirSync, statSync, writeFileSync } from 'node:fs';
import path from 'node:path';

const [site, template] = process.argv.slice(2);
if (!site || !template) {
  console.error('usage: node tools/web-offline.mjs SITE_DIR TEMPLATE');
  process.exit(2);
}
const worker = 'sw.js';
const files = readdirSync(site)
  // The .gz copies are how the server sends a file, not files of their own:
  // the worker asks for index.html and gets whichever the server sends.
  .filter((f) => f !== worker && !f.startsWith('.') && !f.endsWith('.gz') && statSync(path.join(site, f)).isFile())
  .sort();
for (const wanted of ['index.html', 'laneway.wasm'])
  if (!files.includes(wanted)) {
    console.error(`web-offline: ${site}/${wanted} is missing`);
    process.exit(1);
  }
const hash = createHash('sha256');
for (const f of files) hash.update(f + '\0').update(readFileSync(path.join(site, f)));
const version = hash.digest('hex').slice(0, 16);

const text = readFileSync(template, 'utf8');
const out = text
  .replace("'__LANEWAY_VERSION__'", JSON.stringify(version))
  .replace("['__LANEWAY_FILES__']", JSON.stringify(files));
if (out === text || out.includes('__LANEWAY_')) {
  console.error(`web-offline: ${template} lacks the version or file list placeholder`);
  process.exit(1);
}
writeFileSync(path.join(site, worker), out);
console.log(`web-offline: ${files.length} files, version ${version}`);
