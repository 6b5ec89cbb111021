#!/usr/bin/env node
// A tiny static server for the web build: the right MIME type for .wasm (the
// browser only compiles it while downloading when it is application/wasm),
// gzip for the big files, 304 for unchanged files, and nothing outside the site folder.
//   node tools/web-serve.mjs [--root build/web] [--host 127.0.0.1] [--port 8080]
// Also imported by the browser tests: startServer({ root, host, port }).
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { networkInterfaces } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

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

export function startServer({ root, host = '127.0.0.1', port = 8080, quiet = true } = {}) {
  root = path.resolve(root);
  const gzipped = new Map(); // path -> { mtimeMs, body }

  const server = createServer(async (req, res) => {
    const send = (code, text) => {
      res.writeHead(code, { 'Content-Type': 'text/plain; charset=utf-8' });
      res.end(req.method === 'HEAD' ? undefined : text + '\n');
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
    } catch {
      return send(404, 'not found');
    }
    if (!info.isFile()) return send(404, 'not found');

    const ext = path.extname(file).toLowerCase();
    // Size and time of the file: a copy the browser (or the service worker,
    // which asks again for every file of a new build) holds already costs a 304.
    const etag = `"${info.size.toString(16)}-${Math.floor(info.mtimeMs).toString(16)}"`;
    const headers = {
      'Content-Type': TYPES[ext] || 'application/octet-stream',
      // A development server: the browser asks again every time, so a rebuild shows at once.
      'Cache-Control': 'no-cache',
      'X-Content-Type-Options': 'nosniff',
      ETag: etag,
    };
    if (req.headers['if-none-match'] === etag) {
      res.writeHead(304, headers);
      res.end();
      if (!quiet) console.log(`${req.method} ${req.url} 304`);
      return;
    }
    let body = await readFile(file);
    if (COMPRESSIBLE.has(ext) && /\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
      let cached = gzipped.get(file);
      if (!cached || cached.mtimeMs !== info.mtimeMs) {
        cached = { mtimeMs: info.mtimeMs, body: gzipSync(body, { level: 6 }) };
        gzipped.set(file, cached);
      }
      body = cached.body;
      headers['Content-Encoding'] = 'gzip';
      headers['Vary'] = 'Accept-Encoding';
    }
    headers['Content-Length'] = body.length;
    res.writeHead(200, headers);
    res.end(req.method === 'HEAD' ? undefined : body);
    if (!quiet) console.log(`${req.method} ${req.url} 200 ${body.length}`);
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
    started = await startServer({ root, host, port, quiet: false });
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
