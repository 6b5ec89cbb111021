// Challenge links in the browser build, on a 390 x 844 phone with a touch
// screen: a first player drives today's daily road to its end, presses
// CHALLENGE A FRIEND (the page has no share sheet here, so the link goes to
// the clipboard) and a second player, in a fresh browser context, opens that
// link: the fragment leaves the address bar, today's road starts with the
// friend's ghost and the score to beat. A damaged link leaves the menu with
// its message.
//   LANEWAY_WEB_SITE=build/web node tests/web/challenge.test.mjs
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

// A page in its own fresh context, with its console lines awaited in order.
async function openPlayer() {
  // No share sheet, and a clipboard that keeps what it is given.
  const player = await openPhonePlayer(browser, {
    initScript: () => {
      Object.defineProperty(navigator, 'share', { value: undefined, configurable: true });
      window.lanewayClipboard = [];
      Object.defineProperty(navigator, 'clipboard', {
        value: { writeText: (text) => { window.lanewayClipboard.push(text); return Promise.resolve(); } },
        configurable: true,
      });
    },
  });
  const { context, page, lines, waitForLine, press, log } = player;
  const errors = () => lines.filter((l) => /error/i.test(l) && !/no level description/.test(l));
  return { context, page, lines, waitForLine, press, errors, log };
}

test('a daily run makes a link; a friend opens it and races its ghost and score', async () => {
  const today = Math.floor(Date.now() / 86400000);
  const first = await openPlayer();
  const second = await openPlayer();
  try {
    // Today's daily road, opened directly; nobody steers, so it ends at the first obstacle ahead.
    const sets = `selectedRoad=daily,dailyDay=${today},selectedCartoShow=1,tutoShown=true`;
    await first.page.goto(new URL(`/?scene=GameScene1&set=${encodeURIComponent(sets)}`, server.url).href);
    const over = await first.waitForLine('[run] daily run over', 240000);
    const score = Number(over.match(/score (\d+)/)[1]);
    assert.ok(first.lines.some((l) => l.startsWith('[ghost] a new best run under "GhostDaily"')), 'its ghost is kept');
    await first.page.waitForTimeout(600); // the results page's buttons pop in
    await first.press(400, 438, '[ui] ChallengeFriend');
    await first.page.waitForFunction(() => window.lanewayChallenge && window.lanewayChallenge.outcome === 'copied', null,
      { timeout: 10000 });
    const { link } = await first.page.evaluate(() => window.lanewayChallenge);
    assert.deepEqual(await first.page.evaluate(() => window.lanewayClipboard), [link], 'the link is what was copied');
    assert.ok(link.startsWith(new URL('/#c=', server.url).href), link.slice(0, 80));
    assert.ok(link.length < 8000, `a few KB at most: ${link.length}`);
    assert.deepEqual(first.errors(), [], 'no errors');

    // The friend: a fresh store, the link as the address.
    await second.page.goto(link);
    await second.waitForLine(`[challenge] a challenge for day ${today}: ${score} to beat`, 30000);
    assert.equal(await second.page.evaluate(() => location.hash), '', 'the fragment leaves the address bar');
    await second.waitForLine('loading screen opens "GameScene1"', 30000);
    await second.waitForLine(`[ghost] TO BEAT: ${score}`, 30000);
    await second.waitForLine('[ghost] racing the ghost of "GhostDaily"', 10000);
    await second.page.waitForFunction(() => window.lanewayState && window.lanewayState.ghost === 'drawn', null,
      { timeout: 10000 });
    assert.deepEqual(second.errors(), [], 'no errors');
  } finally {
    await first.context.close();
    await second.context.close();
  }
});

test('a damaged link leaves the menu with its message', async () => {
  const player = await openPlayer();
  try {
    await player.page.goto(new URL('/#c=AAAAAAAAAAAA', server.url).href);
    await player.waitForLine('[challenge] warning: the challenge link was refused: This challenge link is damaged', 30000);
    await player.waitForLine('[progress] start-up opens "Menu"', 30000);
    assert.equal(await player.page.evaluate(() => location.hash), '');
    assert.equal(await player.page.evaluate(() => window.lanewayState && window.lanewayState.ghost), undefined);
    await player.page.waitForTimeout(1000);
    assert.ok(!player.lines.some((l) => l.includes('loading screen opens "GameScene1"')), player.log());
  } finally {
    await player.context.close();
  }
});
