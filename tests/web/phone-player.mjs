// One player in the browser tests: a fresh context on a phone-sized page with
// a touch screen, its console lines awaited in order (each search starts
// after the last hit) and taps and swipes in the game's 800 × 1280 layout.
export const W = 390;
export const H = 844;
export const PHONE = { viewport: { width: W, height: H }, deviceScaleFactor: 1, hasTouch: true, isMobile: true };

// initScript: run in the page before its own scripts (stand-ins for browser features).
export async function openPhonePlayer(browser, { initScript } = {}) {
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  page.on('pageerror', (e) => lines.push('pageerror: ' + e.message));
  if (initScript) await page.addInitScript(initScript);
  const cdp = await context.newCDPSession(page);
  const log = () => lines.join('\n');
  let seen = 0;
  const find = (wanted) => lines.findIndex((l, n) => n >= seen && l.includes(wanted));
  // Takes line i as seen: later searches start after it.
  const consume = (i) => {
    seen = i + 1;
    return lines[i];
  };
  // Takes every line so far as seen (after a reload, say).
  const skipAll = () => {
    seen = lines.length;
  };
  const waitForLine = async (wanted, timeout = 60000) => {
    const end = Date.now() + timeout;
    while (Date.now() < end) {
      const i = find(wanted);
      if (i >= 0) return consume(i);
      await page.waitForTimeout(25);
    }
    throw new Error(`no console line "${wanted}"; the page said:\n${log()}`);
  };
  const at = (x, y) => ({ x: (x * W) / 800, y: H - (y * H) / 1280, id: 1 });
  const tap = async (x, y) => {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [at(x, y)] });
    await page.waitForTimeout(50);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  };
  // Taps a button until the game answers with its line (a page's buttons
  // slide in, and a tap before they are in place misses).
  const press = async (x, y, answer, tries = 20) => {
    for (let i = 0; i < tries; ++i) {
      await tap(x, y);
      const end = Date.now() + 1500;
      while (Date.now() < end) {
        const n = find(answer);
        if (n >= 0) {
          consume(n);
          return;
        }
        await page.waitForTimeout(25);
      }
    }
    throw new Error(`no "${answer}" after ${tries} taps at ${x}, ${y}; the page said:\n${log()}`);
  };
  const swipe = async (dx, dy) => {
    const steps = 6;
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [at(400, 640)] });
    for (let i = 1; i <= steps; ++i) {
      await page.waitForTimeout(16);
      const p = at(400 + (dx * 200 * i) / steps, 640 + (dy * 320 * i) / steps);
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [p] });
    }
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  };
  return { context, page, cdp, lines, log, find, consume, skipAll, waitForLine, tap, press, swipe };
}
