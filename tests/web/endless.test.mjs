// The endless and daily roads in the browser build, played with real touch
// events on a 390 x 844 phone from a fresh store: the first mission won by
// its tutorial swipes, the stunt-run card's ENDLESS, the road driven by
// swipes until the run ends, HOME; after a reload the theme page shows the
// best kept in localStorage; then today's daily road, driven until it ends.
//   LANEWAY_WEB_SITE=build/web node tests/web/endless.test.mjs
// Every step waits for the game's own answer (a console line or a stored
// value), and a tap that found its button still sliding in is tapped again,
// so the test follows the game at whatever pace the machine allows.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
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

test('a fresh store: mission 1 won, the endless road driven to its end, its best kept over a reload, the daily road', async () => {
  const { context, page, lines, log, find, consume, skipAll, waitForLine, tap, press, swipe } =
    await openPhonePlayer(browser);
  // Swipes left and right by turns until the run reports its end.
  const driveUntilTheRunEnds = async (kind, timeout = 240000) => {
    const end = Date.now() + timeout;
    for (let turn = 0; Date.now() < end; ++turn) {
      const n = find(`[run] ${kind} run over`);
      if (n >= 0) return consume(n);
      await swipe(turn % 2 ? 1 : -1, 0);
      await page.waitForTimeout(900);
    }
    throw new Error(`the ${kind} run did not end; the page said:\n${log()}`);
  };
  const stored = (key) => page.evaluate((k) => localStorage.getItem('laneway:' + k), key);
  // Waits until the store holds `value` under `key` (the game writes it a
  // step after the line that announces it).
  const waitForStored = async (key, value, timeout = 30000) => {
    const end = Date.now() + timeout;
    while (Date.now() < end) {
      if ((await stored(key)) === value) return;
      await page.waitForTimeout(50);
    }
    assert.equal(await stored(key), value, `${key} in the store\n${log()}`);
  };
  const toThemePage = async () => {
    await waitForLine('[progress] start-up opens "Menu"', 30000);
    await press(400, 422, '[ui] MenuPlay');
    await waitForLine('loading screen opens "Garage"', 30000);
    await press(400, 350, '[ui] CarSelectionPlay');
  };
  try {
    // The first visit: the garage tutorial's path into mission 1, won by the
    // swipe each tutorial prompt asks for (the game waits at each prompt).
    await page.goto(server.url + '/');
    await waitForLine('[progress] start-up opens "Menu"', 30000);
    await press(400, 422, '[ui] MenuPlay');
    await waitForLine('loading screen opens "Garage"', 30000);
    await press(590, 350, '[ui] BuyGold');
    await press(400, 350, '[ui] CarSelectionPlay');
    await press(400, 845, '[ui] StuntRun');
    await press(400, 206, '[ui] MissionPlay');
    await waitForLine('loading screen opens "GameScene1"', 30000);
    for (const [prompt, dx, dy] of [['forLeft', -1, 0], ['forRight', 1, 0], ['forJumpUp', 0, 1]]) {
      await waitForLine(`[tutorial] prompt ${prompt}`, 120000);
      await page.waitForTimeout(600);
      await swipe(dx, dy);
    }
    await waitForLine('EndTrigger', 120000);
    await waitForStored('Theme1UnlockedLevels', 'i:1'); // mission 1 won: its win step records it
    await press(400, 400, '[ui] next');
    await waitForLine('loading screen opens "Garage"', 30000);

    // The stunt-run card now has its ENDLESS entry: the road, driven to its end.
    await press(400, 350, '[ui] CarSelectionPlay');
    await waitForLine('[garage] endless roads 1: BEST 0');
    const moneyBefore = Number((await stored('TotalMoney')).slice(2));
    await press(595, 885, '[ui] Endless1');
    await waitForLine('loading screen opens "GameScene1"', 30000);
    const over = await driveUntilTheRunEnds('endless');
    const [, metres, score, paid] = over.match(/run over: (\d+) m, score (\d+), best \d+ \(new best\), paid (\d+)/) ||
      assert.fail(`a first run is a new best: ${over}`);
    assert.ok(Number(metres) > 0, over);
    assert.equal(await stored('EndlessBest1'), `i:${score}`, 'the best is stored as the run ends');
    assert.equal(await stored('TotalMoney'), `i:${moneyBefore + Number(paid)}`, 'the bonuses are paid');
    await page.waitForTimeout(500); // the results page's buttons pop in
    await press(400, 188, '[ui] Home');
    await waitForLine('loading screen opens "Menu"', 30000);

    // A reload: the store is read again and the theme page shows the best.
    await page.reload();
    skipAll();
    await toThemePage();
    await waitForLine(`[garage] endless roads 1: BEST ${score}`);

    // Today's daily road, from the theme page, driven until it ends.
    await press(190, 212, '[ui] DailyRoad');
    await waitForLine('loading screen opens "GameScene1"', 30000);
    const daily = await driveUntilTheRunEnds('daily');
    const dailyScore = daily.match(/score (\d+)/)[1];
    const today = Math.floor(Date.now() / 86400000);
    const bests = (await stored('DailyBests')) || '';
    assert.ok(bests === `s:${today}:${dailyScore}` || bests === `s:${today - 1}:${dailyScore}`,
      `the day's best is stored: ${bests} (${daily})`);
    const errors = lines.filter((l) => /error/i.test(l) && !/no level description/.test(l));
    assert.deepEqual(errors, [], 'no errors');
  } finally {
    await context.close();
  }
});
