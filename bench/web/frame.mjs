// The frame a player sees in the browser, each site measured in the same run one after the other
// in headless Chromium:
// - level 1-1 on a 540 x 960 page: the page's own frames (each animation-frame callback that ran a
//   game frame: the runtime's frame and showing it) as median and 95th percentile, the main
//   thread's whole time per frame (Chromium's own task time, painting the canvas included) and,
//   where the build reports them, the medians of the runtime's frame and of showing it;
// - a 390 x 844 phone at 3x with the CPU 4x slower: the framebuffer the adaptive resolution keeps
//   after its measurement, and level 1-1's frame rate and frames at that size.
//
//   node bench/web/frame.mjs NAME=SITE_DIR[?QUERY] [NAME=SITE_DIR[?QUERY] ...]   (after `npm ci` in bench/web)
// QUERY is added to the page's address (e.g. present=2d).
import { readDump as readPageDump } from '../../tools/sitepack/dump.mjs';
import { benchSites } from './sites.mjs';

const SECONDS = Number(process.env.SECONDS_MEASURED || 6);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A page between two documents has no dump to read.
const readDump = (page) => readPageDump(page).catch(() => null);

async function until(page, what, test, seconds) {
  const deadline = Date.now() + seconds * 1000;
  while (Date.now() < deadline) {
    const dump = await readDump(page);
    if (dump && test(dump)) return dump;
    await sleep(200);
  }
  throw new Error(`no ${what} after ${seconds} s`);
}

// Taps a widget of the dump (framebuffer pixels, bottom-left) until the game shows the effect.
async function press(page, name, effect, seconds) {
  const deadline = Date.now() + seconds * 1000;
  while (Date.now() < deadline) {
    const dump = await readDump(page);
    if (dump && effect(dump)) return dump;
    const at = dump && dump.widgets[name];
    if (at) {
      const box = await page.evaluate(() => {
        const c = document.getElementById('canvas');
        const r = c.getBoundingClientRect();
        return { left: r.left, bottom: r.bottom, width: r.width, height: r.height, w: c.width, h: c.height };
      });
      await page.touchscreen.tap(box.left + (at[0] * box.width) / box.w, box.bottom - (at[1] * box.height) / box.h);
    }
    await sleep(700);
  }
  throw new Error(`tapping ${name} had no effect`);
}

const quantile = (sorted, q) => (sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))] : null);
const round = (value) => (value === null ? null : +value.toFixed(2));

// The animation-frame callbacks' lengths: the game's frames run inside them (the callbacks that
// only count down to the next frame of a lower frame rate take microseconds and are left out).
function watchFrames() {
  window.gameFrames = [];
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => request((time) => {
    const start = performance.now();
    callback(time);
    const spent = performance.now() - start;
    if (spent > 0.3) window.gameFrames.push([start, spent]);
  });
}

// Level 1-1's frames for SECONDS once it plays: median, 95th percentile, frames a second and the
// main thread's task time per frame.
async function levelFrames(page, cdp) {
  await until(page, 'menu', (d) => d.uiState === 'MENU' && d.buttons.includes('play'), 240);
  await press(page, 'play', (d) => d.uiState === 'INGAME', 60);
  await until(page, 'level 1-1 playing', (d) => d.uiState === 'INGAME' && d.phase === 'gameplay', 120);
  await sleep(1000);
  const task = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  // Builds that report their frames split them into the runtime's frame and showing it.
  const from = await page.evaluate(() => {
    Module.frameTimes = [];
    return window.gameFrames.length;
  });
  const busy = await task();
  await sleep(SECONDS * 1000);
  const { frames, split } = await page.evaluate((from) => ({ frames: window.gameFrames.slice(from), split: Module.frameTimes }), from);
  const part = (index) => round(quantile(split.map((times) => times[index]).sort((a, b) => a - b), 0.5));
  const spent = (await task()) - busy;
  const dump = await readDump(page);
  const sorted = frames.map(([, ms]) => ms).sort((a, b) => a - b);
  const span = frames.length > 1 ? (frames[frames.length - 1][0] - frames[0][0]) / 1000 : 0;
  return {
    size: `${dump.screen.width}x${dump.screen.height}`,
    medianMs: round(quantile(sorted, 0.5)), p95Ms: round(quantile(sorted, 0.95)),
    fps: span > 0 ? round((frames.length - 1) / span) : null,
    mainThreadMsPerFrame: frames.length ? round((1000 * spent) / frames.length) : null,
    runtimeMedianMs: part(0), presentMedianMs: part(1),
  };
}

async function measure(browser, url, viewport, throttle) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport({ ...viewport, isMobile: true, hasTouch: true });
    await page.evaluateOnNewDocument(watchFrames);
    const cdp = await page.createCDPSession();
    await cdp.send('Performance.enable');
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: throttle });
    await page.goto(url);
    const menu = await until(page, 'menu', (d) => d.uiState === 'MENU' && d.buttons.includes('play'), 240);
    // The adaptive resolution measures the menu for 3 s of its time, then keeps its choice.
    await sleep(throttle > 1 ? 8000 : 1000);
    const kept = (await readDump(page)).screen;
    return { first: `${menu.screen.width}x${menu.screen.height}`, kept: `${kept.width}x${kept.height}`, ...(await levelFrames(page, cdp)) };
  } finally {
    await context.close();
  }
}

benchSites({
  usage: 'node bench/web/frame.mjs NAME=SITE_DIR[?QUERY] [NAME=SITE_DIR[?QUERY] ...]',
  measure: async (browser, { url, query }) => {
    const address = url + (query ? '?' + query : '');
    const page = await measure(browser, address, { width: 540, height: 960, deviceScaleFactor: 1 }, 1);
    const phone = await measure(browser, address, { width: 390, height: 844, deviceScaleFactor: 3 }, 4);
    return [
      { scene: '1-1 page 540x960', ...page },
      { scene: '1-1 phone 390x844 at 3x, CPU 4x', ...phone },
    ];
  },
});
