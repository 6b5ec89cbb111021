// Writes the content bundle as one pack (laneway.data), the file the browser
// build downloads and reads with Content::openPack (src/platform/core/Content.h
// describes the layout). Files and folders whose names start with "." (the
// build's .stamp) stay out; the order is sorted, so a pack of the same files
// is the same bytes.
//   node tools/web-pack.mjs CONTENT_DIR OUT.data
import { readdirSync, readFileSync, renameSync, writeFileSync } from 'node:fs';
import path from 'node:path';

const [dir, out] = process.argv.slice(2);
if (!dir || !out) {
  console.error('usage: node tools/web-pack.mjs CONTENT_DIR OUT.data');
  process.exit(2);
}

function walk(folder, prefix, files) {
  for (const entry of readdirSync(folder, { withFileTypes: true })) {
    if (entry.name.startsWith('.')) continue;
    const rel = prefix ? `${prefix}/${entry.name}` : entry.name;
    if (entry.isDirectory()) walk(path.join(folder, entry.name), rel, files);
    else if (entry.isFile()) files.push(rel);
  }
  return files;
}

const names = walk(dir, '', []).sort();
const bodies = names.map((n) => readFileSync(path.join(dir, n)));
const u32 = (n) => {
  const b = Buffer.alloc(4);
  b.writeUInt32LE(n);
  return b;
};
const parts = [Buffer.from('LWPACK1\n', 'latin1'), u32(names.length)];
names.forEach((n, i) => {
  const name = Buffer.from(n, 'utf8');
  parts.push(u32(name.length), u32(bodies[i].length), name);
});
parts.push(...bodies);
// Written beside the target and renamed, so a reader never sees half a pack.
writeFileSync(`${out}.tmp`, Buffer.concat(parts));
renameSync(`${out}.tmp`, out);
