// Writes the site's index.html from web/index.html with the size in bytes of
// the files the page downloads itself (the wasm and the content pack) in place
// of the marker `0 /* LANEWAY_DOWNLOAD_BYTES */`, so the loading bar can show
// how far along they are even when the server compresses them (the browser
// then counts bytes it did not get a length for).
//   node tools/web-page.mjs SRC_INDEX OUT_INDEX FILE...
import { readFileSync, statSync, writeFileSync } from 'node:fs';

const [src, out, ...files] = process.argv.slice(2);
if (!src || !out) {
  console.error('usage: node tools/web-page.mjs SRC_INDEX OUT_INDEX FILE...');
  process.exit(2);
}
const marker = '0 /* LANEWAY_DOWNLOAD_BYTES */';
const page = readFileSync(src, 'utf8');
if (!page.includes(marker)) {
  console.error(`web-page: ${src} has no ${marker}`);
  process.exit(1);
}
const bytes = files.reduce((sum, f) => sum + statSync(f).size, 0);
writeFileSync(out, page.replace(marker, String(bytes)));
