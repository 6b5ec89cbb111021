// The development server (tools/web-serve.mjs) on a folder of its own: files
// that vanish or fail between its check and its read are answered, not fatal,
// and each encoding of a file has an ETag of its own.
//   node --test tests/web/web-serve.test.mjs
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, utimesSync, writeFileSync } from 'node:fs';
import { createRequire, syncBuiltinESMExports } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { gzipSync } from 'node:zlib';
import { startServer } from '../../tools/web-serve.mjs';

// The server's own fs calls, replaced for a test: the builtin's named exports
// follow its module object once synced.
const fsPromises = createRequire(import.meta.url)('node:fs/promises');
const realReadFile = fsPromises.readFile;
function readFileDoes(replacement) {
  fsPromises.readFile = replacement;
  syncBuiltinESMExports();
}

let root;
let server;

before(async () => {
  root = mkdtempSync(path.join(os.tmpdir(), 'laneway-serve-'));
  writeFileSync(path.join(root, 'index.html'), '<!doctype html><title>t</title>\n'.repeat(50));
  writeFileSync(path.join(root, 'laneway.js'), 'console.log("laneway");\n'.repeat(200));
  server = await startServer({ root, host: '127.0.0.1', port: 0, brotli: true });
  await server.ready;
});

after(async () => {
  readFileDoes(realReadFile);
  await server?.close();
  rmSync(root, { recursive: true, force: true });
});

// A request the server never answers fails the test instead of hanging it.
const get = (name, headers = {}) => fetch(server.url + name, { headers, signal: AbortSignal.timeout(10000) });

describe('a file that fails between the check and the read', () => {
  const failures = [
    {
      what: 'removed after its check',
      status: 404,
      readFile: async (file, ...rest) => {
        rmSync(file, { force: true });
        return realReadFile(file, ...rest);
      },
    },
    { what: 'unreadable', status: 500, readFile: async () => { throw Object.assign(new Error('denied'), { code: 'EACCES' }); } },
    { what: 'failing oddly', status: 500, readFile: async () => { throw new TypeError('no code at all'); } },
  ];
  for (const { what, status, readFile } of failures) {
    test(`${what}: ${status}, and the server keeps serving`, async () => {
      const name = `vanishing-${status}-${what.length}.txt`;
      writeFileSync(path.join(root, name), 'here for a moment\n');
      readFileDoes(readFile);
      try {
        const res = await get(name, { 'Accept-Encoding': 'identity' });
        assert.equal(res.status, status);
        await res.text();
      } finally {
        readFileDoes(realReadFile);
      }
      const next = await get('index.html');
      assert.equal(next.status, 200);
      assert.match(await next.text(), /doctype/);
    });
  }

  test('the gzip path too', async () => {
    writeFileSync(path.join(root, 'late.js'), 'x();\n'.repeat(100));
    readFileDoes(async (file, ...rest) => {
      rmSync(file, { force: true });
      return realReadFile(file, ...rest);
    });
    try {
      const res = await get('late.js', { 'Accept-Encoding': 'gzip' });
      assert.equal(res.status, 404);
      await res.text();
    } finally {
      readFileDoes(realReadFile);
    }
    assert.equal((await get('laneway.js')).status, 200);
  });
});

describe('ETags', () => {
  test('brotli, gzip and plain answers each have their own, and a 304 only for the same one', async () => {
    const tags = {};
    for (const encoding of ['br', 'gzip', 'identity']) {
      const res = await get('laneway.js', { 'Accept-Encoding': encoding });
      assert.equal(res.status, 200);
      assert.equal(res.headers.get('content-encoding'), encoding === 'identity' ? null : encoding);
      // fetch decodes the body; it must read back as the file either way.
      assert.match(await res.text(), /^console\.log/);
      tags[encoding] = res.headers.get('etag');
    }
    assert.equal(new Set(Object.values(tags)).size, 3, JSON.stringify(tags));

    for (const [asked, held, expected] of [
      ['gzip', tags.gzip, 304],
      ['br', tags.br, 304],
      ['identity', tags.identity, 304],
      ['identity', tags.gzip, 200], // a gzip copy is not the plain file
      ['gzip', tags.br, 200],
      ['br', `"other", ${tags.br}`, 304], // one of a list
      ['gzip', `W/${tags.gzip}`, 304],
    ]) {
      const res = await get('laneway.js', { 'Accept-Encoding': asked, 'If-None-Match': held });
      assert.equal(res.status, expected, `${asked} with ${held}`);
      if (expected === 304) assert.equal(res.headers.get('etag'), tags[asked]);
      await res.arrayBuffer();
    }
  });
});

describe("the build's gzip copies (FILE.gz)", () => {
  // A copy made at level 1 is larger than the server's own gzip -9, so the
  // length tells which one was sent.
  const text = 'drive(); jump(); boost();\n'.repeat(300);
  const copy = gzipSync(text, { level: 1 });
  const own = gzipSync(text, { level: 9 });
  const cases = [
    { what: 'a copy made from this version of the file is sent', name: 'fresh.js', age: +10, length: copy.length },
    { what: 'a copy older than the file is not', name: 'stale.js', age: -10, length: own.length },
  ];
  for (const { what, name, age, length } of cases) {
    test(what, async () => {
      const file = path.join(root, name);
      writeFileSync(file, text);
      writeFileSync(file + '.gz', copy);
      const now = Date.now() / 1000;
      utimesSync(file, now, now);
      utimesSync(file + '.gz', now + age, now + age);
      const res = await get(name, { 'Accept-Encoding': 'gzip' });
      assert.equal(res.status, 200);
      assert.equal(res.headers.get('content-encoding'), 'gzip');
      assert.equal(Number(res.headers.get('content-length')), length);
      assert.equal(await res.text(), text);
    });
  }
});
