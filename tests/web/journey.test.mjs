// The whole first visit in the browser build, played with real touch events
// on a 390 x 844 phone: PLAY in the menu, the garage's first-visit path (the
// gold price of car 1, PLAY, the stunt-run theme, the briefing's PLAY), the
// first drive with a swipe for each tutorial prompt, NEXT on the completed
// page, out again to the next mission; then a reload shows the progress kept
// in localStorage.
//   LANEWAY_WEB_SITE=build/web node tests/web/journey.test.mjs
// With LANEWAY_JOURNEY_PROFILE=FILE it also writes a CPU profile of the whole
// journey there (tools/web-longtasks.mjs splits its long tasks by phase; a
// page linked with --profiling-funcs names the wasm frames).
// Each step waits for the game's own console line, so the test follows the
// game at whatever pace the software renderer allows.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchChromium } from '../../tools/web-chromium.mjs';
import { startServer } from '../../tools/web-serve.mjs';
import { openPhonePlayer } from './phone-player.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const site = path.resolve(process.env.LANEWAY_WEB_SITE || path.join(here, '../../build/web'));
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

test('a first visit by touch: menu, garage tutorial, a won first mission, back to the garage, a second drive, kept on reload', async () => {
  // What the page costs over the journey: the longest main-thread tasks
  // (Chromium's "longtask" entries, over 50 ms) and the WebAssembly memory's
  // size at each step. Recorded in the output, not asserted: the machine's
  // load sets the times.
  const { context, page, cdp, lines, waitForLine, tap, swipe } = await openPhonePlayer(browser, { initScript: () => {
    window.lanewayLongTasks = [];
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) window.lanewayLongTasks.push([Math.round(e.startTime), Math.round(e.duration)]);
    }).observe({ type: 'longtask', buffered: true });
    const streaming = WebAssembly.instantiateStreaming;
    WebAssembly.instantiateStreaming = async (...args) => {
      const result = await streaming.apply(WebAssembly, args);
      window.lanewayMemory = result.instance.exports.memory || Object.values(result.instance.exports)
        .find((v) => v instanceof WebAssembly.Memory);
      return result;
    };
  } });
  const steps = [];
  const allTasks = [];
  const measure = async (step) => {
    const [now, mb, tasks, firstFrame, heapMB, heapTopMB] = await page.evaluate(() =>
      [performance.now(), window.lanewayMemory ? window.lanewayMemory.buffer.byteLength / 1048576 : 0,
        window.lanewayLongTasks.splice(0), window.lanewayFirstFrameMs,
        Module._laneway_heap_used() / 1048576, Module._laneway_heap_top() / 1048576]);
    allTasks.push(...tasks);
    const longest = tasks.reduce((m, t) => Math.max(m, t[1]), 0);
    // The start-up's own tasks (instantiation, the first scene) end at the first frame.
    const later = tasks.filter((t) => firstFrame !== undefined && t[0] >= firstFrame);
    const longestAfterFirstFrame = later.reduce((m, t) => Math.max(m, t[1]), 0);
    steps.push({ step, at: Math.round(now), memoryMB: mb, heapUsedMB: +heapMB.toFixed(2), heapTopMB: +heapTopMB.toFixed(2),
      longTasks: tasks.length, longestMs: longest, longestAfterFirstFrameMs: longestAfterFirstFrame });
  };
  const profileFile = process.env.LANEWAY_JOURNEY_PROFILE;
  if (profileFile) {
    await cdp.send('Profiler.enable');
    await cdp.send('Profiler.setSamplingInterval', { interval: 250 }); // microseconds
    await cdp.send('Profiler.start');
  }
  try {
    await page.goto(server.url + '/');
    await waitForLine('[progress] start-up opens "Menu"', 30000);
    await page.waitForTimeout(2500); // the menu's buttons slide in
    await measure('menu');
    await tap(400, 422);
    await waitForLine('[ui] MenuPlay');
    // The menu's music sounds through the page's own Web Audio voices.
    await page.waitForFunction(() => Module.lanewayAudioPlaying() > 0, null, { timeout: 5000 });
    await waitForLine('loading screen opens "Garage"', 30000);
    await page.waitForTimeout(2000); // the tutorial's hand comes up after a second
    await measure('garage');
    await tap(590, 350);
    await waitForLine('[ui] BuyGold');
    await page.waitForTimeout(1500);
    await tap(400, 350);
    await waitForLine('[ui] CarSelectionPlay');
    await page.waitForTimeout(1500);
    await tap(400, 845);
    await waitForLine('[ui] StuntRun');
    await page.waitForTimeout(1500);
    await tap(400, 206);
    await waitForLine('loading screen opens "GameScene1"', 30000);
    // Each prompt slows the game and then freezes it until its swipe.
    for (const [prompt, dx, dy] of [['forLeft', -1, 0], ['forRight', 1, 0], ['forJumpUp', 0, 1]]) {
      await waitForLine(`[tutorial] prompt ${prompt}`, 90000);
      if (prompt === 'forLeft') await measure('drive');
      await page.waitForTimeout(600);
      await swipe(dx, dy);
    }
    await waitForLine('EndTrigger', 90000);
    await measure('drive, to the end');
    await page.waitForTimeout(4000); // the completed page and its buttons pop in
    const shot = await page.screenshot({ type: 'png' });
    assert.ok(shot.length > 10000, 'the completed page is a real picture');
    await tap(400, 400);
    await waitForLine('[ui] next');
    await waitForLine('loading screen opens "Garage"', 30000);
    await page.waitForTimeout(2000);
    await measure('garage again');
    // And out again, to the next mission: the memory of a second drive is
    // where the page's high-water mark was.
    await tap(400, 350);
    await waitForLine('[ui] CarSelectionPlay');
    await page.waitForTimeout(1500);
    await tap(400, 845);
    await waitForLine('[ui] StuntRun');
    await page.waitForTimeout(1500);
    await tap(400, 206);
    await waitForLine('loading screen opens "GameScene1"', 30000);
    await page.waitForTimeout(6000);
    await measure('drive again');
    const peakMB = Math.max(...steps.map((s) => s.memoryMB));
    const longestMs = Math.max(...steps.map((s) => s.longestMs));
    const longestAfterFirstFrameMs = Math.max(...steps.map((s) => s.longestAfterFirstFrameMs));
    console.log(`[journey] WebAssembly memory ${steps.map((s) => s.memoryMB.toFixed(0)).join(' -> ')} MB ` +
      `(peak ${peakMB.toFixed(0)} MB); longest main-thread task ${longestMs} ms, ` +
      `after the first frame ${longestAfterFirstFrameMs} ms; by step ${JSON.stringify(steps)}`);
    // One line for tools/bench-table.sh.
    console.log(`[journey-figures] ${JSON.stringify({ peakMB, heapTopMB: Math.max(...steps.map((s) => s.heapTopMB)),
      longestMs, longestAfterFirstFrameMs })}`);
    if (profileFile) {
      // A marked busy wait ties the page's clock (the long tasks' start) to the profile's.
      const firstFrameMs = await page.evaluate(() => window.lanewayFirstFrameMs);
      const markAt = await page.evaluate(() => {
        const at = performance.now();
        (function lanewayProfileMark() {
          const end = performance.now() + 5;
          while (performance.now() < end);
        })();
        return at;
      });
      const { profile } = await cdp.send('Profiler.stop');
      writeFileSync(profileFile, JSON.stringify({ profile, longTasks: allTasks, markAt, steps, firstFrameMs }));
      console.log(`[journey] CPU profile in ${profileFile}`);
    }
    assert.ok(peakMB > 0, 'the WebAssembly memory was found');
    // The times themselves depend on the machine's load and are only printed;
    // a page that stops answering for seconds is broken on any machine.
    assert.ok(longestAfterFirstFrameMs < 3000,
      `the page froze for ${longestAfterFirstFrameMs} ms after its first frame: ${JSON.stringify(steps)}`);

    const stored = () =>
      page.evaluate(() =>
        Object.fromEntries(['UnlockedCars', 'TotalGold', 'TotalMoney', 'Theme1UnlockedLevels', 'UnlockedTheme1Stars']
          .map((k) => [k, localStorage.getItem('laneway:' + k)])));
    // The page runs in real time at whatever frame rate the software renderer
    // manages, and the frame time moves where along the road each prompt's
    // trigger fires (up to a frame's worth of road later), so a swipe's lane
    // change reaches one of the ramps in time or just misses it. Played
    // headless, every answer from 0.3 to 2.5 s after a prompt earns all five
    // jumps at 1/60 s frames, and four or five at 1/30 to 1/4 s. So what is
    // checked is that the page keeps exactly the pay-out the game announced
    // (the reward 2000 and the bonuses of four jumps or five), and the three
    // stars that the prompts' swipes alone earn (with their gold).
    const best = lines.map((l) => /a new best run under "Ghost_1_1": (\d+),/.exec(l)).find(Boolean);
    assert.ok(best, `the run's score was announced\n${lines.join('\n')}`);
    const score = Number(best[1]);
    assert.ok(score === 4400 || score === 4000, `the reward and four or five jumps' bonuses, not ${score}`);
    const kept = await stored();
    assert.deepEqual({ ...kept, UnlockedTheme1Stars: undefined },
      { UnlockedCars: 's:1_0_0_0_0_', TotalGold: 'i:1', TotalMoney: `i:${score}`, Theme1UnlockedLevels: 'i:1',
        UnlockedTheme1Stars: undefined }, lines.join('\n'));
    assert.match(kept.UnlockedTheme1Stars, /^s:3_0_0_0_0_$/);

    await page.reload();
    await page.waitForFunction(() => window.lanewayFirstFrameMs !== undefined, null, { timeout: 30000 });
    await page.waitForTimeout(1500);
    assert.deepEqual(await stored(), kept, 'progress kept over a reload');
    assert.ok(!lines.some((l) => /error/i.test(l) && !/no level description/.test(l)), 'no errors: ' + lines.join(' | '));
  } finally {
    await context.close();
  }
});
