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
// Each 3G case runs three times (the machine is shared); the figures are the
// median run's, all runs' are under `runs`. --trace adds each run's requests
// (when asked for, first byte, last byte, bytes on the wire) from the page's
// resource timings: what competed for the bandwidth before the tap.
//   node tools/web-timing.mjs SITE_DIR [--runs N] [--trace]   prints one JSON line
import { existsSync } from 'node:fs';
import path from 'node:path';
import { launchChromium } from './web-chromium.mjs';
import { startServer } from './web-serve.mjs';

const args = process.argv.slice(2);
const flag = (name) => args.includes(name);
const option = (name, fallback) => (args.includes(name) ? Number(args[args.indexOf(name) + 1]) : fallback);
const site = path.resolve(args.find((a, i) => !a.startsWith('--') && !(i > 0 && args[i - 1] === '--runs')) || 'build/web');
const RUNS = Math.max(1, option('--runs', 3));
const TRACE = flag('--trace');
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
    // The tap goes first: each call into the page waits for its main thread,
    // which is busy with the game's first frames, so anything asked before
    // it would delay the tap and count as the game's time.
    await page.touchscreen.tap(195, 422);
    const end = Date.now() + 10000;
    let echoed;
    while (!(echoed = lines.find((l) => l.text.startsWith('[input] tap at'))) && Date.now() < end) await page.waitForTimeout(5);
    if (!echoed) throw new Error('the game never saw the tap');
    const firstFrameMs = await page.evaluate(() => window.lanewayFirstFrameMs);
    // performance.now() counts from navigation start; the tap is timed on the same clock.
    const offset = Date.now() - started - (await page.evaluate(() => performance.now()));
    const result = { firstFrameMs: Math.round(firstFrameMs), playableMs: Math.round(echoed.at - started - offset) };
    if (TRACE) {
      result.requests = await page.evaluate(() =>
        performance.getEntriesByType('navigation').concat(performance.getEntriesByType('resource')).map((e) => ({
          name: e.name.replace(location.origin + '/', '') || 'index.html',
          start: Math.round(e.startTime), firstByte: Math.round(e.responseStart), end: Math.round(e.responseEnd),
          wire: e.transferSize,
        })));
    }
    return result;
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
  // The best of three on loopback (a loaded machine adds noise); the median of RUNS on 3G.
  const loopback = [];
  for (let i = 0; i < 3; ++i) loopback.push(await timeOnce(browser, server.url, null));
  loopback.sort((a, b) => a.firstFrameMs - b.firstFrameMs);
  const median = async (url) => {
    const runs = [];
    for (let i = 0; i < RUNS; ++i) runs.push(await timeOnce(browser, url, THREE_G));
    const sorted = [...runs].sort((a, b) => a.playableMs - b.playableMs);
    return { ...sorted[(sorted.length - 1) >> 1], runs: runs.map((r) => r.playableMs) };
  };
  const slow = await median(server.url);
  const slowGzip = await median(gzipOnly.url);
  console.log(JSON.stringify({ loopback: loopback[0], threeG: slow, threeGGzip: slowGzip }));
} finally {
  await browser.close();
  await server.close();
  await gzipOnly.close();
}
