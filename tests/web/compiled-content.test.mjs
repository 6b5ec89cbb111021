// The page as built: its content pack holds every .json compiled (none as
// text), and its wasm links no JSON text parser (none of the lexer's
// messages is in it). A parse call added on the page's path, or a content
// file the build left as text, fails here.
//   LANEWAY_WEB_SITE=build/web node --test tests/web/compiled-content.test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';

const site = process.env.LANEWAY_WEB_SITE || 'build/web';

test('every .json of the pack is compiled', () => {
  const pack = readFileSync(path.join(site, 'laneway.data'));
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
