// The page as built: its content pack (inside index.html) holds every .json compiled (none as
// text), and its wasm links no JSON text parser (none of the lexer's
// messages is in it). A parse call added on the page's path, or a content
// file the build left as text, fails here.
//   LANEWAY_WEB_SITE=build/web node --test tests/web/compiled-content.test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { writePage } from '../../tools/web-page.mjs';

const site = process.env.LANEWAY_WEB_SITE || 'build/web';

// The pack as the page holds it: one character a byte (tools/web-page.mjs).
function packOfPage() {
  const page = readFileSync(path.join(site, 'index.html'), 'utf8');
  const found = /<script type="application\/octet-stream" id="pack">([^<]*)<\/script>/.exec(page);
  assert.ok(found, 'the page holds the content pack');
  return Buffer.from(Array.from(found[1], (c) => c.charCodeAt(0) & 255));
}

test('every .json of the pack is compiled', () => {
  const pack = packOfPage();
  assert.equal(pack.toString('latin1', 0, 8), 'LWPACK1\n');
  const count = pack.readUInt32LE(8);
  let at = 12;
  const entries = [];
  for (let i = 0; i < count; ++i) {
    const nameSize = pack.readUInt32LE(at), size = pack.readUInt32LE(at + 4);
    entries.push({ name: pack.toString('utf8', at + 8, at + 8 + nameSize), size });
    at += 8 + nameSize;
  }
  const magic = Buffer.from([0, 0x4c, 0x57, 0x4a, 1]); // "\0LWJ" 1: core/BinaryJson.h
  let json = 0;
  for (const { name, size } of entries) {
    if (name.endsWith('.json')) {
      ++json;
      assert.ok(pack.subarray(at, at + magic.length).equals(magic), `${name} is not compiled`);
    }
    at += size;
  }
  assert.equal(at, pack.length);
  assert.ok(json > 50, `only ${json} .json files in the pack`);
});

test('the page links no JSON text parser', () => {
  const wasm = readFileSync(path.join(site, 'laneway.wasm')).toString('latin1');
  for (const message of ['missing closing quote', 'invalid literal', 'syntax error while parsing'])
    assert.ok(!wasm.includes(message), `the page's wasm holds the JSON lexer ("${message}")`);
});

test('the page refuses a script that would end its own element', () => {
  const page = '0 /* LANEWAY_DOWNLOAD_BYTES */ <!-- LANEWAY_PACK --> <!-- LANEWAY_SCRIPT -->';
  const pack = Buffer.from('LWPACK1\n');
  for (const script of ['x = "</script>";', 'x = "</SCRIPT ";', 'a <!-- b'])
    assert.throws(() => writePage(page, { wasmBytes: 1, script, pack }), /cannot go in the page/, script);
  assert.throws(() => writePage('<!-- LANEWAY_PACK -->', { wasmBytes: 1, script: '', pack }), /needs one/);
  const written = writePage(page, { wasmBytes: 1234, script: 'var s = "$&$1";', pack });
  assert.ok(written.startsWith('1234 <script type="application/octet-stream" id="pack">LWPACK1\n</script> <script>var s = "$&$1";</script>'), written);
});
