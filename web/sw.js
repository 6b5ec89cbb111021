// The service worker: keeps the whole game (page, code, data, icons) in one
// cache per build, so a game added to the home screen starts at once and
// without a connection. The build (tools/web-offline.mjs) writes the build's
// version, a hash of every file, and the file list in place of the two
// placeholders below; a new build is a new worker, which fills a new cache,
// takes over, and deletes the old cache. The page never mixes two builds: all
// of a build's files come from its own cache.
'use strict';
const VERSION = '__LANEWAY_VERSION__';
const FILES = ['__LANEWAY_FILES__'];
const CACHE = 'laneway-' + VERSION;
const PREFIX = 'laneway-';

self.addEventListener('install', (event) => {
  event.waitUntil(
    (async () => {
      const cache = await caches.open(CACHE);
      // 'no-cache': ask the server, so the cache never takes in a stale copy
      // from the browser's HTTP cache (a copy that is still current costs a 304).
      await cache.addAll(FILES.map((f) => new Request(f, { cache: 'no-cache' })));
      // The game loads everything at start-up and fetches nothing later, so a
      // page already running on the old build is not disturbed by taking over now.
      await self.skipWaiting();
    })(),
  );
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    (async () => {
      for (const name of await caches.keys())
        if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
      await self.clients.claim();
    })(),
  );
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  event.respondWith(
    (async () => {
      const cache = await caches.open(CACHE);
      // The page under any query ("?scene=Menu") is the one page.
      const page = request.mode === 'navigate' && /\/(index\.html)?$/.test(url.pathname);
      const cached = page
          ? await cache.match('index.html')
          : await cache.match(request, { ignoreSearch: true });
      return cached || fetch(request);
    })(),
  );
});
