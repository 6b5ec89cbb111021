#!/usr/bin/env node
// A tiny static server for the web build: the right MIME type for .wasm (the
// browser only compiles it while downloading when it is application/wasm),
// brotli or gzip for the big files, 304 for unchanged files, and nothing
// outside the site folder. Brotli at its best takes a second or two for the
// wasm, so the server makes those copies in the background when it starts
// (`ready` says when) and sends gzip until they are there; they are a fifth
// smaller than gzip's, which on a phone's network is a few tenths of a second.
// Gzip is the build's zopfli copy (FILE.gz) where it has one, else gzip -9.
//   node tools/web-serve.mjs [--root build/web] [--host 127.0.0.1] [--port 8080]
// Also imported by the browser tests: startServer({ root, host, port, brotli }).
import { createServer } from 'node:http';
import { readFile, readdir, stat } from 'node:fs/promises';
import { networkInterfaces } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompress, constants as zlib, gzipSync } from 'node:zlib';
import { promisify } from 'node:util';

const brotli = promisify(brotliCompress);

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json; charset=utf-8',
  '.webmanifest': 'application/manifest+json; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon',
  '.txt': 'text/plain; charset=utf-8',
};
const COMPRESSIBLE = new Set(['.html', '.js', '.mjs', '.wasm', '.data', '.json', '.webmanifest', '.css', '.svg', '.txt']);

// The build's zopfli copy of a file (tools/web-precompress.mjs), when there is
// one made from this version of it: smaller than gzip -9, in the same format.
async function precompressed(file, info) {
  try {
    const copy = await stat(file + '.gz');
    if (!copy.isFile() || copy.mtimeMs < info.mtimeMs) return null;
    return await readFile(file + '.gz');
  } catch {
    return null;
  }
}

// The file under `root` that `urlPath` names, or null when it would leave the folder.
export function resolveInside(root, urlPath) {
  let decoded;
  try {
    decoded = decodeURIComponent(urlPath.split('?')[0].split('#')[0]);
  } catch {
    return null;
  }
  if (decoded.includes('\0')) return null;
  if (decoded.endsWith('/')) decoded += 'index.html';
  const full = path.resolve(root, '.' + path.posix.normalize('/' + decoded));
  const rel = path.relative(root, full);
  if (!rel || rel.startsWith('..') || path.isAbsolute(rel)) return null;
  return full;
}

export function startServer({ root, host = '127.0.0.1', port = 8080, quiet = true, brotli: withBrotli = false } = {}) {
  root = path.resolve(root);
  const gzipped = new Map(); // path -> { mtimeMs, size, body }
  const brotlied = new Map(); // path -> { mtimeMs, size, body }
  const fresh = (cached, info) => cached && cached.mtimeMs === info.mtimeMs && cached.size === info.size;

  // The site's own files (not its sub-folders), compressed with brotli once
  // (the browser tests leave it off: it would take the CPU from their page).
  const ready = (async () => {
    if (!withBrotli) return;
    let names = [];
    try {
      names = await readdir(root);
    } catch {}
    await Promise.all(names.filter((n) => COMPRESSIBLE.has(path.extname(n).toLowerCase())).map(async (n) => {
      const file = path.join(root, n);
      try {
        const info = await stat(file);
        if (!info.isFile()) return;
        const raw = await readFile(file);
        const body = await brotli(raw, { params: { [zlib.BROTLI_PARAM_QUALITY]: 11, [zlib.BROTLI_PARAM_SIZE_HINT]: raw.length } });
        brotlied.set(file, { mtimeMs: info.mtimeMs, size: info.size, body });
      } catch {} // gone or unreadable: it is sent as gzip, or not at all
    }));
  })();

  // A file can vanish or turn unreadable between any two steps (a rebuild
  // rewrites the site while a phone is loading it): every failure is an answer
  // (404 when the file is gone, 500 otherwise), never the end of the server.
  const missing = (e) => e && (e.code === 'ENOENT' || e.code === 'ENOTDIR');

  const handle = async (req, res) => {
    const send = (code, text) => {
      res.writeHead(code, { 'Content-Type': 'text/plain; charset=utf-8' });
      res.end(req.method === 'HEAD' ? undefined : text + '\n');
      if (!quiet) console.log(`${req.method} ${req.url} ${code}`);
    };
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.setHeader('Allow', 'GET, HEAD');
      return send(405, 'method not allowed');
    }
    const file = resolveInside(root, req.url || '/');
    if (!file) return send(400, 'bad path');
    let info;
    try {
      info = await stat(file);
    } catch (e) {
      return missing(e) ? send(404, 'not found') : send(500, 'cannot read the file');
    }
    if (!info.isFile()) return send(404, 'not found');

    const ext = path.extname(file).toLowerCase();
    const accepts = req.headers['accept-encoding'] || '';
    const encoding = !COMPRESSIBLE.has(ext) ? ''
      : /\bbr\b/.test(accepts) && fresh(brotlied.get(file), info) ? 'br'
      : /\bgzip\b/.test(accepts) ? 'gzip' : '';
    // Size and time of the file, and the encoding: a copy the browser (or the
    // service worker, which asks again for every file of a new build) holds
    // already costs a 304, and a brotli copy is never taken for a gzip one.
    const etag = `"${info.size.toString(16)}-${Math.floor(info.mtimeMs).toString(16)}${encoding ? '-' + encoding : ''}"`;
    const headers = {
      'Content-Type': TYPES[ext] || 'application/octet-stream',
      // A development server: the browser asks again every time, so a rebuild shows at once.
      'Cache-Control': 'no-cache',
      'X-Content-Type-Options': 'nosniff',
      ETag: etag,
    };
    if (COMPRESSIBLE.has(ext)) headers['Vary'] = 'Accept-Encoding';
    const known = (req.headers['if-none-match'] || '').split(',').map((t) => t.trim().replace(/^W\//, ''));
    if (known.includes(etag) || known.includes('*')) {
      res.writeHead(304, headers);
      res.end();
      if (!quiet) console.log(`${req.method} ${req.url} 304`);
      return;
    }
    let body;
    if (encoding === 'br') {
      body = brotlied.get(file).body;
    } else {
      try {
        body = await readFile(file);
      } catch (e) {
        return missing(e) ? send(404, 'not found') : send(500, 'cannot read the file');
      }
      if (encoding === 'gzip') {
        let cached = gzipped.get(file);
        if (!fresh(cached, info)) {
          cached = { mtimeMs: info.mtimeMs, size: info.size, body: (await precompressed(file, info)) || gzipSync(body, { level: 9 }) };
          gzipped.set(file, cached);
        }
        body = cached.body;
      }
    }
    if (encoding) headers['Content-Encoding'] = encoding;
    headers['Content-Length'] = body.length;
    res.writeHead(200, headers);
    res.end(req.method === 'HEAD' ? undefined : body);
    if (!quiet) console.log(`${req.method} ${req.url} 200 ${body.length}`);
  };

  const server = createServer((req, res) => {
    handle(req, res).catch((e) => {
      if (!quiet) console.error(`${req.method} ${req.url}: ${e && e.message}`);
      if (res.headersSent) return res.destroy();
      res.writeHead(500, { 'Content-Type': 'text/plain; charset=utf-8' });
      res.end('server error\n');
    });
  });

  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => {
      server.off('error', reject);
      const { port: actual } = server.address();
      const shown = host.includes(':') ? `[${host}]` : host;
      resolve({
        server,
        url: `http://${shown}:${actual}/`,
        port: actual,
        ready,
        close: () => new Promise((done) => server.close(done)),
      });
    });
  });
}

async function main() {
  const args = process.argv.slice(2);
  const option = (name, fallback) => {
    const i = args.indexOf(name);
    return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
  };
  const root = option('--root', 'build/web');
  const host = option('--host', process.env.HOST || '127.0.0.1');
  const port = Number(option('--port', process.env.PORT || '8080'));
  try {
    if (!(await stat(path.join(root, 'index.html'))).isFile()) throw new Error();
  } catch {
    console.error(`web-serve: ${root}/index.html is missing; build the page first (make web)`);
    process.exit(1);
  }
  let started;
  try {
    started = await startServer({ root, host, port, quiet: false, brotli: true });
  } catch (e) {
    const hint = e.code === 'EADDRINUSE' ? ` (port ${port} is taken; try PORT=${port + 1})` : '';
    console.error(`web-serve: cannot listen on ${host}:${port}: ${e.message}${hint}`);
    process.exit(1);
  }
  console.log(`Serving ${root} on ${started.url} (Ctrl+C stops)`);
  if (host === '0.0.0.0' || host === '::') {
    for (const list of Object.values(networkInterfaces()))
      for (const a of list || [])
        if (a.family === 'IPv4' && !a.internal) console.log(`  from a phone on this network: http://${a.address}:${started.port}/`);
  }
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) main();
