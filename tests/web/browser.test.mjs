// The web build in a real browser: Chromium (the system's, driven by
// playwright-core) opens the page as a 390 x 844 phone with a touch screen.
//   LANEWAY_WEB_SITE=build/web node tests/web/browser.test.mjs
// CHROMIUM=/path/to/chromium picks the browser; otherwise the one on PATH.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { cpSync, existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchChromium } from '../../tools/web-chromium.mjs';
import { startServer } from '../../tools/web-serve.mjs';
import { writePage } from '../../tools/web-page.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const site = path.resolve(process.env.LANEWAY_WEB_SITE || path.join(here, '../../build/web'));
const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

let server;
let browser;

before(async () => {
  assert.ok(existsSync(path.join(site, 'index.html')), `${site}/index.html is missing: build the page first`);
  server = await startServer({ root: site, host: '127.0.0.1', port: 0 });
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  await server?.close();
});

// A page of its own (fresh storage) that records the console. The engine's
// sample scene by default: its RunCounter writes "sample.runs" on every start.
// `insets`: the phone's safe-area bands in CSS pixels ({top, bottom, ...}).
async function openGame(contextOptions = PHONE, { beforeLoad, query = '?scene=Sample', insets } = {}) {
  const context = await browser.newContext(contextOptions);
  const page = await context.newPage();
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  page.on('pageerror', (e) => lines.push('pageerror: ' + e.message));
  if (beforeLoad) await page.addInitScript(beforeLoad);
  if (insets) {
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: { top: 0, right: 0, bottom: 0, left: 0, ...insets } });
  }
  await page.goto(server.url + query);
  await page.waitForFunction(() => window.lanewayFirstFrameMs !== undefined, null, { timeout: 20000 });
  const waitForLine = async (wanted, timeout = 5000) => {
    const end = Date.now() + timeout;
    while (Date.now() < end) {
      const hit = lines.find((l) => (wanted instanceof RegExp ? wanted.test(l) : l.includes(wanted)));
      if (hit) return hit;
      await page.waitForTimeout(20);
    }
    throw new Error(`no console line ${wanted}; the page said:\n${lines.join('\n')}`);
  };
  return { context, page, lines, waitForLine };
}

// The average colour of the middle of the screen, decoded by the browser from a screenshot.
// How much picture there is: the distinct colours on a coarse grid over the
// screenshot, and whether any of them is not black.
async function pictureStats(page) {
  const png = (await page.screenshot({ type: 'png' })).toString('base64');
  return page.evaluate(async (data) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + data;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const px = g.getImageData(0, 0, img.width, img.height).data;
    const seen = new Set();
    let nonBlack = 0;
    for (let y = 0; y < img.height; y += Math.max(1, Math.floor(img.height / 40)))
      for (let x = 0; x < img.width; x += Math.max(1, Math.floor(img.width / 20))) {
        const i = (y * img.width + x) * 4;
        seen.add(((px[i] >> 3) << 10) | ((px[i + 1] >> 3) << 5) | (px[i + 2] >> 3));
        if (px[i] + px[i + 1] + px[i + 2] > 30) ++nonBlack;
      }
    return { distinct: seen.size, nonBlack };
  }, png);
}

// The game's frame counter and clocks (seconds), from the functions WebApp exports.
const clock = (page) =>
  page.evaluate(() => ({
    frames: Module._laneway_frames(),
    real: Module._laneway_real_time(),
    scale: Module._laneway_time_scale(),
    wall: performance.now() / 1000,
  }));

// What the phone does when the player switches apps: the page turns hidden,
// then visible again (document.hidden and visibilityState follow).
const setHidden = (page, hidden) =>
  page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);

// The state of the page's AudioContext.
const audioState = (page) =>
  page.evaluate(() => (Module.lanewayAudioContext && Module.lanewayAudioContext() ? Module.lanewayAudioContext().state : 'no context'));

describe('the game page on a phone', () => {
  test('loads, fills the screen at the device pixel ratio and draws its first frame', async () => {
    const { context, page, lines } = await openGame(PHONE, { query: '' }); // the start-up scene
    try {
      const shown = await page.evaluate(() => ({
        canvas: [document.getElementById('canvas').width, document.getElementById('canvas').height],
        loadingHidden: document.getElementById('loading').hidden,
        uprightShown: getComputedStyle(document.getElementById('upright')).display !== 'none',
        webgl2: !!document.createElement('canvas').getContext('webgl2'),
        firstFrameMs: window.lanewayFirstFrameMs,
        antialias: Module.lanewayGLContext().getContextAttributes().antialias,
      }));
      assert.ok(shown.webgl2, 'this Chromium has no WebGL 2');
      assert.deepEqual(shown.canvas, [1170, 2532]);
      assert.equal(shown.antialias, false, 'no multisampling at a device pixel ratio of 3');
      assert.ok(shown.loadingHidden, 'the loading bar goes when the first frame is drawn');
      assert.ok(!shown.uprightShown, 'upright: no "turn your phone" overlay');
      const stats = await pictureStats(page);
      assert.ok(stats.nonBlack > 0, `the first frame is drawn, not a blank canvas: ${JSON.stringify(stats)}`);
      assert.ok(!lines.some((l) => /error/i.test(l)), 'no errors: ' + lines.join(' | '));
      console.log(`# time to first frame on loopback, the browser's first page: ${Math.round(shown.firstFrameMs)} ms after navigation`);
    } finally {
      await context.close();
    }
  });

  // The pack travels as text in the page (tools/web-page.mjs): the bytes the
  // HTML parser would change (NUL, CR, CR LF, "<" and with it "</script>")
  // must come back from the page's own reader exactly as they were.
  test('every byte of the pack comes back out of the page as it went in', async () => {
    const context = await browser.newContext(PHONE);
    try {
      const page = await context.newPage();
      await page.goto(server.url);
      await page.waitForFunction(() => window.lanewayFirstFrameMs !== undefined, null, { timeout: 20000 });
      const tricky = Buffer.from('\r\n\r\r\0</script><!-- $& $\' <\/SCRIPT\n', 'latin1');
      const pack = Buffer.concat([Buffer.from(Array.from({ length: 256 }, (_, i) => i)), tricky, tricky]);
      const template = readFileSync(path.join(here, '../../web/index.html'), 'utf8');
      const html = writePage(template, { wasmBytes: 1, script: '', pack });
      const back = await page.evaluate((text) => {
        const element = new DOMParser().parseFromString(text, 'text/html').getElementById('pack');
        return Array.from(window.lanewayLoad.unpack(element.textContent));
      }, html);
      assert.deepEqual(Buffer.from(back), pack);
    } finally {
      await context.close();
    }
  });

  // The loader in the page runs as the page is read, even where it cannot
  // work: the page's own word must stay, not the loader's error.
  test('a browser without WebAssembly is told so', async () => {
    const context = await browser.newContext(PHONE);
    try {
      const page = await context.newPage();
      await page.addInitScript(() => { delete window.WebAssembly; });
      await page.goto(server.url);
      await page.waitForFunction(() => !document.getElementById('fatal').hidden, null, { timeout: 10000 });
      await page.waitForTimeout(200); // anything the loader does next has happened
      assert.match(await page.textContent('#fatal'), /cannot run the game: WebAssembly is not available/);
      assert.ok(await page.evaluate(() => document.getElementById('fatal').querySelector('button').hidden), 'no "Try again": it would not help');
    } finally {
      await context.close();
    }
  });

  // The script and the content pack come inside the page; the page fetches
  // the code itself and asks for nothing else (icons, manifest, service
  // worker) until the game runs; the bar shows real progress; a download that
  // fails is said.
  test('the page downloads the code alone, shows its progress, and says when it fails', async () => {
    const context = await browser.newContext(PHONE);
    const cleanup = [() => context.close()];
    try {
      const page = await context.newPage();
      const asked = [];
      page.on('request', (r) => asked.push({ file: new URL(r.url()).pathname, at: Date.now() }));
      await page.addInitScript(() => {
        window.barWidths = [];
        new MutationObserver(() => {
          const fill = document.querySelector('#loading .fill');
          if (fill && fill.style.width) window.barWidths.push(parseFloat(fill.style.width));
        }).observe(document, { subtree: true, attributes: true, attributeFilter: ['style'] });
      });
      await page.goto(server.url);
      await page.waitForFunction(() => window.lanewayFirstFrameMs !== undefined, null, { timeout: 20000 });
      await page.waitForFunction(() => document.querySelector('link[rel=manifest]') !== null, null, { timeout: 5000 });
      // When each of the page's requests started, on the page's own clock.
      const started = await page.evaluate(() => ({
        firstFrame: window.lanewayFirstFrameMs,
        files: performance.getEntriesByType('resource').map((e) => [new URL(e.name).pathname, e.startTime]),
      }));
      const before = started.files.filter(([, at]) => at < started.firstFrame).map(([f]) => f);
      assert.deepEqual(before, ['/laneway.wasm'], 'the code alone is fetched before the first frame');
      assert.ok(!asked.some((r) => /\/laneway\.(js|data)$/.test(r.file)), 'the script and the pack come in the page');
      for (const f of ['/manifest.webmanifest', '/icon-192.png', '/icon-180.png', '/sw.js'])
        assert.ok(!before.includes(f), `${f} waits for the first frame: ${before}`);
      assert.ok(!asked.some((r) => r.file === '/favicon.ico'), 'no request for /favicon.ico');
      // The home-screen icons (squeezed by zopflipng at build time) are still pictures of their size.
      const icons = await page.evaluate(() => Promise.all([180, 192, 512].map(async (size) => {
        const img = new Image();
        img.src = `/icon-${size}.png`;
        await img.decode();
        return [size, img.naturalWidth, img.naturalHeight];
      })));
      for (const [size, w, h] of icons) assert.deepEqual([w, h], [size, size], `icon-${size}.png`);
      const widths = await page.evaluate(() => window.barWidths);
      assert.ok(widths.length > 0 && widths.at(-1) === 100, `the bar reaches 100%: ${widths}`);
      assert.ok(widths.every((w, i) => i === 0 || w >= widths[i - 1]), `the bar only moves forward: ${widths}`);

      // A context of its own: the first page's service worker would answer from its cache.
      const fresh = await browser.newContext(PHONE);
      cleanup.push(() => fresh.close());
      const broken = await fresh.newPage();
      await broken.route('**/laneway.wasm', (route) => route.fulfill({ status: 404, body: 'gone' }));
      const lines = [];
      broken.on('console', (m) => lines.push(m.text()));
      await broken.goto(server.url);
      await broken.waitForFunction(() => !document.getElementById('fatal').hidden, null, { timeout: 10000 });
      assert.match(await broken.textContent('#fatal'), /could not be downloaded/);
      assert.ok(lines.some((l) => /laneway\.wasm: HTTP 404/.test(l)), lines.join(' | '));
      assert.ok(!(await broken.evaluate(() => window.lanewayFirstFrameMs)), 'the game does not start without its content');
      // The connection is back: "Try again" loads the page anew, and the game starts.
      await broken.unroute('**/laneway.wasm');
      await broken.getByRole('button', { name: 'Try again' }).tap();
      await broken.waitForFunction(() => window.lanewayFirstFrameMs !== undefined, null, { timeout: 20000 });
      assert.ok(await broken.evaluate(() => document.getElementById('fatal').hidden), 'the error is gone');
    } finally {
      for (const close of cleanup) await close();
    }
  });

  test('the renderer draws a 3D street on the phone', async () => {
    const { context, page, lines } = await openGame(PHONE, { query: '?scene=RenderTest' });
    try {
      await page.waitForTimeout(300);
      const stats = await pictureStats(page);
      assert.ok(stats.distinct >= 20, `a real picture, not a cleared canvas: ${JSON.stringify(stats)}`);
      assert.ok(!lines.some((l) => /error/i.test(l)), 'no errors: ' + lines.join(' | '));
    } finally {
      await context.close();
    }
  });

  test('a tap reaches the game at bottom-left pixel coordinates', async () => {
    const { context, page, waitForLine } = await openGame();
    try {
      await page.touchscreen.tap(195, 422);
      await waitForLine('[input] tap at 585,1266');
      await page.touchscreen.tap(30, 800);
      await waitForLine('[input] tap at 90,132');
    } finally {
      await context.close();
    }
  });

  test('a swipe sent as raw touch events reaches the game', async () => {
    const { context, page, waitForLine } = await openGame();
    try {
      const cdp = await context.newCDPSession(page);
      const touch = (type, y) =>
        cdp.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x: 195, y, id: 1 }] });
      await touch('touchStart', 600);
      for (let y = 580; y >= 300; y -= 20) {
        await touch('touchMove', y);
        await page.waitForTimeout(16);
      }
      await touch('touchEnd', 300);
      // Up the screen from y = 600 to 300 CSS pixels: 732 to 1632 pixels from the bottom.
      await waitForLine('[input] swipe from 585,732 to 585,1632');
    } finally {
      await context.close();
    }
  });

  test('progress is kept in localStorage under laneway: and survives a reload', async () => {
    const { context, page } = await openGame();
    try {
      assert.equal(await page.evaluate(() => localStorage.getItem('laneway:sample.runs')), 'i:1');
      await page.reload();
      await page.waitForFunction(() => window.lanewayFirstFrameMs !== undefined, null, { timeout: 20000 });
      assert.equal(await page.evaluate(() => localStorage.getItem('laneway:sample.runs')), 'i:2');
      const again = await page.evaluate(() => window.lanewayFirstFrameMs);
      console.log(`# time to first frame on loopback, reloaded: ${Math.round(again)} ms after navigation`);
      assert.ok(await page.evaluate(() => document.getElementById('notice').hidden), 'no storage notice');
    } finally {
      await context.close();
    }
  });

  // A full quota refuses every write; storage disabled (blocked site data,
  // some private modes) throws as soon as the page touches localStorage.
  const refusals = [
    {
      name: 'a full quota',
      error: 'QuotaExceededError',
      install: () => {
        Storage.prototype.setItem = function () {
          throw new DOMException('the quota has been exceeded', 'QuotaExceededError');
        };
      },
    },
    {
      name: 'disabled storage',
      error: 'SecurityError',
      install: () => {
        Object.defineProperty(window, 'localStorage', {
          configurable: true,
          get() {
            throw new DOMException('access to storage is denied', 'SecurityError');
          },
        });
      },
    },
  ];
  for (const refusal of refusals) {
    test(`when the browser refuses to save (${refusal.name}), the page says so and play goes on`, async () => {
      const { context, page, lines, waitForLine } = await openGame(PHONE, { beforeLoad: refusal.install });
      try {
        const notice = () => page.evaluate(() => {
          const n = document.getElementById('notice');
          return { hidden: n.hidden, text: n.querySelector('span').textContent };
        });
        assert.deepEqual(await notice(), { hidden: false, text: "Progress can't be saved in this browser" });
        const reason = `[prefs] error: the browser's storage cannot be used (${refusal.error})`;
        assert.ok(lines.some((l) => l.startsWith(reason)), lines.join('\n'));
        await page.touchscreen.tap(100, 100);
        await waitForLine('[input] tap at 300,2232');
        // A tap on the notice closes it for the visit; the game does not see that tap.
        const box = await page.locator('#notice').boundingBox();
        assert.ok(box.y > 844 * 0.2, `the notice sits below the counters at the top: ${JSON.stringify(box)}`);
        const taps = lines.filter((l) => l.startsWith('[input] tap')).length;
        await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
        await page.waitForFunction(() => document.getElementById('notice').hidden, null, { timeout: 5000 });
        await page.evaluate(() => lanewayPage.notice('prefs', "Progress can't be saved in this browser"));
        assert.equal((await notice()).hidden, true, 'the same notice again stays closed');
        await page.waitForTimeout(200);
        assert.equal(lines.filter((l) => l.startsWith('[input] tap')).length, taps, 'the tap stayed on the notice');
      } finally {
        await context.close();
      }
    });
  }

  test('held sideways, the page asks for the phone upright and the game waits behind it', async () => {
    const { context, page } = await openGame({ ...PHONE, viewport: { width: 844, height: 390 } });
    try {
      const display = await page.evaluate(() => getComputedStyle(document.getElementById('upright')).display);
      assert.equal(display, 'flex');
      const sideways = await clock(page);
      await page.waitForTimeout(400);
      const later = await clock(page);
      assert.ok(later.frames <= 1, `no game frames behind the overlay: ${later.frames}`);
      assert.equal(later.real, sideways.real, 'the game clock stands');

      await page.setViewportSize({ width: 390, height: 844 });
      await page.waitForFunction(() => Module._laneway_frames() > 5, null, { timeout: 5000 });
      const upright = await clock(page);
      // Only the time since the turn, not the 0.4 s spent sideways.
      assert.ok(upright.real - later.real <= upright.wall - later.wall + 0.05,
        `no jump in game time after turning: ${JSON.stringify({ later, upright })}`);
      assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('upright')).display), 'none');
    } finally {
      await context.close();
    }
  });

  test('while the page is hidden no game frames run, and play comes back without a jump', async () => {
    const { context, page } = await openGame();
    try {
      await page.waitForFunction(() => Module._laneway_frames() > 5, null, { timeout: 5000 });
      await setHidden(page, true);
      const hidden = await clock(page);
      await page.waitForTimeout(800);
      const stillHidden = await clock(page);
      assert.equal(stillHidden.frames, hidden.frames, 'no game frames while hidden');

      await setHidden(page, false);
      await page.waitForFunction((n) => Module._laneway_frames() > n + 5, hidden.frames, { timeout: 5000 });
      const back = await clock(page);
      // Game time runs on from where it stood: at most the time since coming back.
      assert.ok(back.real - stillHidden.real <= back.wall - stillHidden.wall + 0.05,
        `no jump in game time after being hidden: ${JSON.stringify({ stillHidden, back })}`);
      assert.equal(back.scale, hidden.scale, "the game's own time scale is left alone");
    } finally {
      await context.close();
    }
  });

  // Headless Chromium lets sound start without a touch, so the test stops it
  // the way a phone does (an app switch, a call) and checks that a tap brings
  // it back: the page listens for every touch, not only the first.
  test('sound is on after a tap, held while the page is hidden, and a later tap starts it again', async () => {
    const { page, context, waitForLine } = await openGame();
    try {
      await page.touchscreen.tap(195, 422);
      await waitForLine('[audio] sound is on');
      await page.waitForFunction(() => Module.lanewayAudioContext().state === 'running', null, { timeout: 5000 });
      await waitForLine(/^\[audio\] \d+ sounds made in \d+ ms over \d+ frames; the longest \d+ ms \([^)]+\)$/);

      await setHidden(page, true);
      await page.waitForFunction(() => Module.lanewayAudioContext().state === 'suspended', null, { timeout: 5000 });
      await setHidden(page, false);
      await page.waitForFunction(() => Module.lanewayAudioContext().state === 'running', null, { timeout: 5000 });

      await page.evaluate(() => Module.lanewayAudioContext().suspend());
      await page.waitForTimeout(100);
      assert.equal(await audioState(page), 'suspended');
      await page.touchscreen.tap(100, 700);
      await page.waitForFunction(() => Module.lanewayAudioContext().state === 'running', null, { timeout: 5000 });
      await waitForLine('[audio] sound is back on');
    } finally {
      await context.close();
    }
  });

  test('installs for offline play, a new build replaces the old one, and it starts with no connection', async () => {
    // A copy of the site, so the test can make a "new build" of it.
    const root = mkdtempSync(path.join(os.tmpdir(), 'laneway-site-'));
    cpSync(site, root, { recursive: true });
    let own = await startServer({ root, host: '127.0.0.1', port: 0 });
    const context = await browser.newContext(PHONE);
    try {
      const page = await context.newPage();
      const lines = [];
      page.on('console', (m) => lines.push(m.text()));
      const started = async () => {
        await page.waitForFunction(() => window.lanewayFirstFrameMs !== undefined, null, { timeout: 20000 });
        await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 20000 });
      };
      const cacheNames = () => page.evaluate(async () => (await caches.keys()).filter((n) => n.startsWith('laneway-')));
      await page.goto(own.url);
      await started();
      const [first, ...others] = await cacheNames();
      assert.deepEqual(others, [], 'one cache for one build');
      const kept = await page.evaluate(async (name) => (await (await caches.open(name)).keys()).map((r) => new URL(r.url).pathname), first);
      for (const f of ['/index.html', '/laneway.wasm', '/manifest.webmanifest', '/icon-192.png'])
        assert.ok(kept.includes(f), `${f} is kept for offline play: ${kept.join(' ')}`);
      const manifest = await page.evaluate(async () => (await fetch('manifest.webmanifest')).json());
      assert.equal(manifest.orientation, 'portrait');
      assert.ok(manifest.icons.some((i) => i.sizes === '512x512'), 'a 512 px icon for the home screen');

      // A new build: another page, and its service worker stamped anew.
      const index = path.join(root, 'index.html');
      writeFileSync(index, readFileSync(index, 'utf8').replace('</body>', '<div id="next-build"></div></body>'));
      execFileSync(process.execPath, [path.join(here, '../../tools/web-offline.mjs'), root, path.join(here, '../../web/sw.js')]);
      await page.reload();
      await started();
      let names;
      for (const end = Date.now() + 20000; Date.now() < end; await page.waitForTimeout(100)) {
        names = await cacheNames();
        if (names.length === 1 && names[0] !== first) break;
      }
      assert.ok(names.length === 1 && names[0] !== first, `the new build's cache replaces the old: ${first} -> ${names}`);
      await page.reload();
      await started();
      assert.ok(await page.evaluate(() => !!document.getElementById('next-build')), 'the reload runs the new build');

      // No server and no network: the game starts from its cache.
      await own.close();
      own = null;
      await context.setOffline(true);
      lines.length = 0;
      await page.reload();
      await page.waitForFunction(() => window.lanewayFirstFrameMs !== undefined, null, { timeout: 20000 });
      assert.ok(await page.evaluate(() => document.getElementById('loading').hidden), 'the first frame is drawn');
      assert.ok((await pictureStats(page)).nonBlack > 0, 'and it is a picture');
      assert.ok(!lines.some((l) => /error/i.test(l)), 'no errors offline: ' + lines.join(' | '));
    } finally {
      await context.close();
      await own?.close();
      rmSync(root, { recursive: true, force: true });
    }
  });

  // A lost WebGL context: the game stands and the page says why; once the
  // context is back the game goes on.
  test('a lost picture stops the game with a word on screen until it is back', async () => {
    const { context, page, waitForLine } = await openGame();
    try {
      await page.waitForFunction(() => Module._laneway_frames() > 5, null, { timeout: 5000 });
      await page.evaluate(() => { window.loseContext = Module.lanewayGLContext().getExtension('WEBGL_lose_context'); });
      await page.evaluate(() => window.loseContext.loseContext());
      await page.waitForFunction(() => !document.getElementById('lost').hidden, null, { timeout: 5000 });
      assert.match(await page.textContent('#lost'), /picture was lost/);
      await waitForLine('[gl] warning: the WebGL context was lost');
      const lost = await clock(page);
      await page.waitForTimeout(500);
      assert.equal((await clock(page)).frames, lost.frames, 'no game frames without a picture');
      await page.evaluate(() => window.loseContext.restoreContext());
      await page.waitForFunction(() => document.getElementById('lost').hidden, null, { timeout: 5000 });
      await page.waitForFunction((n) => Module._laneway_frames() > n + 5, lost.frames, { timeout: 5000 });
      assert.ok((await pictureStats(page)).nonBlack > 0, 'drawn again');
    } finally {
      await context.close();
    }
  });

  // The page's memory has a ceiling; an allocation past it stops the game with
  // a word on screen, rather than handing the game a null pointer to write through.
  test('running out of memory stops the game and says so', async () => {
    const { context, page } = await openGame();
    try {
      await page.waitForFunction(() => Module._laneway_frames() > 5, null, { timeout: 5000 });
      const outcome = await page.evaluate(() => {
        try {
          return 'returned ' + Module._malloc(512 * 1024 * 1024);
        } catch (e) {
          return 'stopped';
        }
      });
      assert.equal(outcome, 'stopped');
      await page.waitForFunction(() => !document.getElementById('fatal').hidden, null, { timeout: 5000 });
      assert.match(await page.textContent('#fatal'), /ran out of memory/);
      const stopped = (await clock(page)).frames;
      await page.waitForTimeout(500);
      assert.equal((await clock(page)).frames, stopped, 'no game frames after it');
    } finally {
      await context.close();
    }
  });
});

// What the game reports drawing and tapping (WebApp::guiReport): the game
// rectangle, the screen images showing by path, every GUI quad; CSS pixels.
const gui = (page) => page.evaluate(() => { Module._laneway_gui_report(); return Module.lanewayGui; });
const inside = (r, box) => r[0] >= box[0] - 0.01 && r[1] >= box[1] - 0.01 &&
  r[0] + r[2] <= box[0] + box[2] + 0.01 && r[1] + r[3] <= box[1] + box[3] + 0.01;
const overlap = (a, b) => a[0] < b[0] + b[2] && b[0] < a[0] + a[2] && a[1] < b[1] + b[3] && b[1] < a[1] + a[3];
const middle = (r) => ({ x: r[0] + r[2] / 2, y: r[1] + r[3] / 2 });
const image = (report, end) => report.images.find((i) => i.path.endsWith(end));

// A phone with a 47 px status bar and a 34 px home indicator.
const BANDS = { top: 47, bottom: 34 };

describe('the game on a phone with a notch and a home indicator', () => {
  test('everything read or tapped keeps out of the bands, and taps land where the buttons are', async () => {
    const { context, page, waitForLine, lines } = await openGame(PHONE, { query: '', insets: BANDS });
    try {
      await waitForLine('[progress] start-up opens "Menu"', 10000);
      await page.waitForTimeout(3000); // the menu's buttons slide in
      const report = await gui(page);
      assert.deepEqual(report.game.map(Math.round), [0, 47, 390, 763], 'the game rectangle is the safe area');
      // The GUI is drawn through the game rectangle (what lies wholly outside
      // it, such as a page slid away, is not drawn); nothing drawn may reach
      // into a band, where it would be cut off under the status bar.
      const shown = report.quads.filter((q) => overlap(q, report.game));
      assert.ok(shown.length > 10, `the menu draws: ${shown.length} quads`);
      for (const q of shown) assert.ok(inside(q, report.game), `a quad reaching into a band: ${q}`);
      for (const name of ['TopBar/MoneyPanel', 'TopBar/GoldPanel', '/MenuPlay']) {
        const found = image(report, name);
        assert.ok(found, `${name} showing: ${report.images.map((i) => i.path)}`);
        assert.ok(inside(found.rect, report.game), `${name} in the safe area: ${found.rect}`);
      }
      const play = middle(image(report, '/MenuPlay').rect);
      await page.touchscreen.tap(play.x, play.y);
      await waitForLine('[ui] MenuPlay');
      assert.ok(!lines.some((l) => /error/i.test(l)), 'no errors: ' + lines.join(' | '));
    } finally {
      await context.close();
    }
  });

  test('when the browser toolbar takes the screen from 844 to 740 px, the menu is laid out again', async () => {
    const { context, page, waitForLine } = await openGame(PHONE, { query: '', insets: BANDS });
    try {
      await waitForLine('[progress] start-up opens "Menu"', 10000);
      await page.waitForTimeout(3000);
      await page.setViewportSize({ width: 390, height: 740 });
      await waitForLine('[ui] screen buttons sized again for 1170 x 1977');
      await page.waitForTimeout(300);
      const report = await gui(page);
      assert.deepEqual(report.game.map(Math.round), [0, 47, 390, 659]);
      const rows = ['/MenuPlay', '/settings', '/credit'].map((n) => image(report, n));
      assert.ok(rows.every(Boolean), report.images.map((i) => i.path).join(' '));
      for (let i = 1; i < rows.length; ++i)
        assert.ok(!overlap(rows[i - 1].rect, rows[i].rect), `${rows[i - 1].path} and ${rows[i].path} apart: ${rows[i - 1].rect} / ${rows[i].rect}`);
      for (const r of rows) assert.ok(inside(r.rect, report.game), `${r.path} on the screen: ${r.rect}`);
    } finally {
      await context.close();
    }
  });

  // A drive opened directly, as the runner's --scene / --set would.
  const DRIVE = '?scene=GameScene1&set=selectedThemeNumber=1,selectedLevelNumber=1,selectedCartoShow=1,tutoShown=true';
  test('back from a hidden page or from holding the phone sideways, the drive waits on its pause page', async () => {
    const { context, page, waitForLine, lines } = await openGame(PHONE, { query: DRIVE, insets: BANDS });
    const paused = async () => {
      await page.waitForFunction(() => Module._laneway_time_scale() === 0, null, { timeout: 5000 });
      const report = await gui(page);
      assert.ok(image(report, 'MissionPause/resume'), `the pause page shows: ${report.images.map((i) => i.path)}`);
      return report;
    };
    const resume = async (report) => {
      const at = middle(image(report, 'MissionPause/resume').rect);
      await page.touchscreen.tap(at.x, at.y);
      await page.waitForFunction(() => Module._laneway_time_scale() === 1, null, { timeout: 5000 });
    };
    try {
      await page.waitForTimeout(2500); // the intro runs at full speed
      assert.equal((await clock(page)).scale, 1);
      await setHidden(page, true);
      await page.waitForTimeout(300);
      await setHidden(page, false);
      await resume(await paused());

      await page.setViewportSize({ width: 844, height: 390 });
      await page.waitForTimeout(400);
      assert.equal((await clock(page)).scale, 1, 'nothing changes behind the overlay');
      await page.setViewportSize({ width: 390, height: 844 });
      await resume(await paused());
      assert.ok(!lines.some((l) => /error/i.test(l)), 'no errors: ' + lines.join(' | '));
    } finally {
      await context.close();
    }
  });

  // A pad in the browser's standard layout: A presses the menu's PLAY.
  test('a gamepad plays the menu: A presses PLAY', async () => {
    const fakePad = () => {
      const pad = { id: 'test pad', index: 0, connected: true, mapping: 'standard', timestamp: 0,
        axes: [0, 0, 0, 0], buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })) };
      window.testPad = pad;
      navigator.getGamepads = () => [pad];
    };
    const { context, page, waitForLine } = await openGame(PHONE, { query: '', insets: BANDS, beforeLoad: fakePad });
    try {
      await waitForLine('[progress] start-up opens "Menu"', 10000);
      await page.waitForTimeout(3000);
      const press = (on) => page.evaluate((v) => { window.testPad.buttons[0] = { pressed: v, touched: v, value: v ? 1 : 0 }; }, on);
      await press(true);
      await page.waitForTimeout(200);
      await press(false);
      await waitForLine('[ui] MenuPlay');
    } finally {
      await context.close();
    }
  });

  // The system's reduced-motion setting: the menu's buttons are in place at
  // once instead of sliding in from the side (with it off they pass through
  // many places across).
  test('with reduced motion the menu buttons do not slide', async () => {
    for (const reducedMotion of ['no-preference', 'reduce']) {
      const { context, page, waitForLine } = await openGame({ ...PHONE, reducedMotion }, { query: '' });
      try {
        await waitForLine('[progress] start-up opens "Menu"', 10000);
        const places = new Set();
        for (const end = Date.now() + 3000; Date.now() < end; await page.waitForTimeout(30)) {
          const play = image(await gui(page), '/MenuPlay');
          // Where it is across (its pop in size is no slide, and stays).
          if (play && play.rect[2] > 1) places.add(Math.round(play.rect[0]));
        }
        if (reducedMotion === 'reduce') assert.ok(places.size <= 2, `PLAY jumps into place: ${[...places].join(' ')}`);
        else assert.ok(places.size > 3, `PLAY slides in: ${[...places].join(' ')}`);
      } finally {
        await context.close();
      }
    }
  });
});

