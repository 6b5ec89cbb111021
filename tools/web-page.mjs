// Writes the site's index.html from web/index.html with the game's script
// (laneway.js) and its content pack (laneway.data) inside the page, and the
// size of the one file the page still downloads itself, the wasm, for its
// loading bar (the browser counts bytes it got no length for when the server
// compresses them).
//
// Why inside: on a phone's network every request waits a round trip before
// its first byte. The wasm's request leaves as soon as the page's first bytes
// are in, and while it waits, the page's own response is the only thing on the
// line: the script and the pack that travel in it arrive in that time instead
// of sharing the bandwidth with the wasm afterwards.
//
// The pack is binary. It goes in a <script type="application/octet-stream">
// element as one character per byte (the byte's value as its code point), so
// the page reads it back with charCodeAt; the three bytes the HTML parser
// would not hand back as they are (NUL becomes U+FFFD, CR and CR LF become
// LF, and "<" could end the element) are written as U+0100 + the byte, and
// `& 255` undoes that too. Gzip takes this in 4 % more than the pack alone
// (base64 would be 40 % more).
//   node tools/web-page.mjs SRC_INDEX OUT_INDEX WASM SCRIPT PACK
import { readFileSync, statSync, writeFileSync } from 'node:fs';
import { pathToFileURL } from 'node:url';

const ESCAPED = new Set([0x00, 0x0d, 0x3c]);

// The pack's bytes as the text of the page's pack element.
export function packText(bytes) {
  const parts = [];
  const CHUNK = 8192;
  for (let at = 0; at < bytes.length; at += CHUNK) {
    const codes = Array.from(bytes.subarray(at, at + CHUNK), (b) => (ESCAPED.has(b) ? 0x100 + b : b));
    parts.push(String.fromCharCode(...codes));
  }
  return parts.join('');
}

// The page with the script and the pack in place of their markers.
export function writePage(page, { wasmBytes, script, pack }) {
  const markers = {
    bytes: '0 /* LANEWAY_DOWNLOAD_BYTES */',
    pack: '<!-- LANEWAY_PACK -->',
    script: '<!-- LANEWAY_SCRIPT -->',
  };
  for (const m of Object.values(markers)) if (page.split(m).length !== 2) throw new Error(`the page needs one ${m}`);
  // Inside a <script> element only "</script" (any case) ends it and "<!--"
  // changes how the parser reads on; the minified script has neither today.
  if (/<\/script|<!--/i.test(script)) throw new Error('the script holds "</script" or "<!--": it cannot go in the page as it is');
  // Functions as replacements: a "$" in the script or the pack stays a "$".
  return page
    .replace(markers.bytes, () => String(wasmBytes))
    .replace(markers.pack, () => `<script type="application/octet-stream" id="pack">${packText(pack)}</script>`)
    .replace(markers.script, () => `<script>${script}</script>`);
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [src, out, wasm, script, pack] = process.argv.slice(2);
  if (!src || !out || !wasm || !script || !pack) {
    console.error('usage: node tools/web-page.mjs SRC_INDEX OUT_INDEX WASM SCRIPT PACK');
    process.exit(2);
  }
  try {
    const page = writePage(readFileSync(src, 'utf8'), {
      wasmBytes: statSync(wasm).size,
      script: readFileSync(script, 'utf8'),
      pack: readFileSync(pack),
    });
    writeFileSync(out, page);
  } catch (e) {
    console.error(`web-page: ${src}: ${e.message}`);
    process.exit(1);
  }
}
