// Times the page in headless Chromium (Debian's, through playwright-core), as
// a phone opening it for the first time (empty cache, fresh storage):
//   - first frame: from navigation to the game's first drawn frame
//     (window.lanewayFirstFrameMs, set by the page);
//   - playable: from navigation to the moment a tap sent right at the first
//     frame is seen by the game's frame loop (its "[input] tap at" line).
// Once on loopback and once on Chromium DevTools' 3G profile (562.5 ms round
// trip, 1.44 Mbit/s down, 675 kbit/s up) set over a CDP session, served as
// `make serve` serves it (brotli to browsers that take it); then once more on
// 3G with gzip only, as a server without brotli would send it (threeGGzip).
//   node tools/web-timing.mjs SITE_DIR      prints one JSON line
import { existsSync } from 'node:fs';
import path from 'node:path';
import { launchChromium } from './web-chromium.mjs';
import { startServer } from './web-serve.mjs';

const site = path.resolve(process.argv[2] || 'build/web');
if (!existsSync(path.join(site, 'index.html'))) {
  console.error(`web-timing: ${site}/index.html is missing: build the page first (make web)`);
  process.exit(2);
}

const THREE_G = { offline: false, latency: 562.5, downloadThroughput: (1.6e6 * 0.9) / 8, uploadThroughput: (750e3 * 0.9) / 8 };
const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

async function timeOnce(browser, url, network) {
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  const lines = [];
  page.on('console', (m) => lines.push({ text: m.text(), at: Date.now() }));
  try {
    if (network) {
      const cdp = await context.newCDPSession(page);
      await cdp.send('Network.enable');
      await cdp.send('Network.emulateNetworkConditions', network);
    }
    const started = Date.now();
    await page.goto(url, { waitUntil: 'commit' });
    await page.waitForFunction(() => window.lanewayFirstFrameMs !== undefined, null, { timeout: 60000 });
    const firstFrameMs = await page.evaluate(() => window.lanewayFirstFrameMs);
    // performance.now() counts from navigation start; the tap is timed on the same clock.
    const offset = Date.now() - started - (await page.evaluate(() => performance.now()));
    await page.touchscreen.tap(195, 422);
    const end = Date.now() + 10000;
    let echoed;
    while (!(echoed = lines.find((l) => l.text.startsWith('[input] tap at'))) && Date.now() < end) await page.waitForTimeout(5);
    if (!echoed) throw new Error('the game never saw the tap');
    return { firstFrameMs: Math.round(firstFrameMs), playableMs: Math.round(echoed.at - started - offset) };
  } finally {
    await context.close();
  }
}

// As `make serve` serves it: brotli for the browsers that take it (all of
// today's), made before the first request.
const server = await startServer({ root: site, host: '127.0.0.1', port: 0, brotli: true });
await server.ready;
const gzipOnly = await startServer({ root: site, host: '127.0.0.1', port: 0 });
const browser = await launchChromium();
try {
  // The best of three on loopback (a loaded machine adds noise); one run on 3G.
  const loopback = [];
  for (let i = 0; i < 3; ++i) loopback.push(await timeOnce(browser, server.url, null));
  loopback.sort((a, b) => a.firstFrameMs - b.firstFrameMs);
  const slow = await timeOnce(browser, server.url, THREE_G);
  const slowGzip = await timeOnce(browser, gzipOnly.url, THREE_G);
  console.log(JSON.stringify({ loopback: loopback[0], threeG: slow, threeGGzip: slowGzip }));
} finally {
  await browser.close();
  await server.close();
  await gzipOnly.close();
}
