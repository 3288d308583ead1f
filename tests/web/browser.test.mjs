// The browser test of the web build: serves build/web/site on 127.0.0.1, opens it in headless
// Chromium with a phone's portrait viewport and touch, and plays with touch events: PLAY, the
// settings' sound toggle, the stickers of stage 1 dragged onto their spots, a stroke on the drawing
// page, up to the first scored page, where the HUD's percentage changes with the first drop; the
// first touch takes the page full screen and the first result's share button hands a PNG to a
// stubbed share sheet, then to a download. It then reloads the page and expects the settings and
// the progress kept, takes the browser's back and Escape as the back key, refuses damaged packages,
// and saves screenshots; normal play logs no console error. Prints the first-frame time and the
// frame costs.
//
//   node tests/web/browser.test.mjs [SITE_DIR] [OUT_DIR]
import { mkdtempSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

import { serve } from '../../tools/sitepack/serve.mjs';
import { readDump } from '../../tools/sitepack/dump.mjs';

const site = process.argv[2] || 'build/web/site';
const outDir = process.argv[3] || 'build/web';
// Every save that did not reach IndexedDB, whichever tab logged it.
const saveFailures = [];
// Console errors and uncaught page errors, whichever tab logged them: normal play has none.
const consoleErrors = [];
// The warnings of packages refused by their content check.
const refusals = [];
const PNG_SIGNATURE = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];

function noConsoleErrors(where) {
  if (consoleErrors.length > 0) fail(`console errors in ${where}: ${consoleErrors.join('; ')}`);
}
const restSize = statSync(path.join(site, 'rest.pack.gz')).size;

function fail(message) {
  throw new Error(message);
}

// The game's state dump, as the headless harness writes it.

// The server's next line that matches `pattern` (its answer to a control command, or a request it
// holds back), or a failure after `seconds`.
function serverSays(server, pattern, what, seconds) {
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`no ${what} after ${seconds} s`)), seconds * 1000);
    const listen = (text) => {
      const found = pattern.exec(String(text));
      if (!found) return;
      clearTimeout(timer);
      server.stdout.off('data', listen);
      resolve(found);
    };
    server.stdout.on('data', listen);
  });
}

async function until(page, what, test, seconds) {
  const deadline = Date.now() + seconds * 1000;
  let dump = null;
  while (Date.now() < deadline) {
    dump = await readDump(page);
    if (dump && test(dump)) return dump;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  fail(`no ${what} after ${seconds} s; last state: ${dump ? dump.uiState + ' ' + JSON.stringify(dump.buttons) : 'not started'}`);
}

// Framebuffer pixels (bottom-left origin) to the page's CSS pixels.
async function toPage(page, [x, y]) {
  const box = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    const c = document.getElementById('canvas');
    return { left: r.left, bottom: r.bottom, width: r.width, height: r.height, w: c.width, h: c.height };
  });
  return [box.left + (x * box.width) / box.w, box.bottom - (y * box.height) / box.h];
}

// Widget positions move while a screen opens: wait until the widget stays put.
async function settledWidget(page, name) {
  let last = null;
  for (let i = 0; i < 100; ++i) {
    const dump = await readDump(page);
    const at = dump && dump.widgets[name];
    if (at && last && at[0] === last[0] && at[1] === last[1]) return at;
    last = at;
    await new Promise((resolve) => setTimeout(resolve, 120));
  }
  fail(`the widget ${name} is not shown`);
}

async function tap(page, name) {
  const [x, y] = await toPage(page, await settledWidget(page, name));
  await page.touchscreen.tap(x, y);
}

// Taps until the game shows the effect: while a screen change is still pending the game refuses
// presses, and a player then simply taps again.
async function press(page, name, what, effect, seconds) {
  for (let attempt = 0; attempt < 3; ++attempt) {
    await tap(page, name);
    const deadline = Date.now() + (seconds * 1000) / 3;
    while (Date.now() < deadline) {
      const dump = await readDump(page);
      if (effect(dump)) return dump;
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  }
  fail(`tapping ${name} brought no ${what}`);
}

async function drag(page, from, to) {
  const [x1, y1] = await toPage(page, from);
  const [x2, y2] = await toPage(page, to);
  await page.touchscreen.touchStart(x1, y1);
  for (let i = 1; i <= 12; ++i) {
    await new Promise((resolve) => setTimeout(resolve, 25));
    await page.touchscreen.touchMove(x1 + ((x2 - x1) * i) / 12, y1 + ((y2 - y1) * i) / 12);
  }
  await new Promise((resolve) => setTimeout(resolve, 60));
  await page.touchscreen.touchEnd();
}

const percent = (dump) => dump.texts.find((text) => /^\d+ ?%$/.test(text.trim())) ?? null;
// The frames' average cost and the framebuffer they drew (slow devices lower its resolution).
async function frameCost(page) {
  const ms = await page.evaluate(() => Module._PageFrameMilliseconds());
  const { width, height } = (await readDump(page)).screen;
  return `${ms.toFixed(1)} ms a frame at ${width} x ${height}`;
}

// Once the stickers are placed: a stroke on a drawing page, then the result.
async function finishPage(page, level) {
  let dump = await until(page, `the end of ${level}'s stickers`, (d) => d.phase !== 'gameplay', 10);
  if (dump.phase === 'drawing') {
    await settledWidget(page, 'goToResult');
    const { width, height } = (await readDump(page)).screen;
    await drag(page, [0.3 * width, 0.52 * height], [0.7 * width, 0.58 * height]);
    await press(page, 'goToResult', 'result', (d) => d.uiState === 'RESULT', 12);
  }
  return until(page, `the result of ${level}`, (d) => d.uiState === 'RESULT' && !d.buttons.includes('goToResult'), 30);
}

// Plays the level in front to its result, every sticker dragged onto its spot.
async function playToResult(page) {
  let dump = await until(page, 'a playable level', (d) => d.uiState === 'INGAME' && d.phase === 'gameplay', 30);
  const level = `${dump.stage}-${dump.level}`;
  for (let i = 0; i < dump.stickerDrags.length; ++i) {
    const sticker = (await readDump(page)).stickerDrags[i];
    await drag(page, sticker.from, sticker.to);
    await until(page, `sticker ${i} of ${level} placed`, (d) => d.stickers[i].placed || d.phase !== 'gameplay', 5);
  }
  return finishPage(page, level);
}

// After one visit the game starts and plays with the network off: the service worker kept it.
async function offlineStart(browser, url) {
  const context = await browser.createBrowserContext();
  let { page } = await open(context, url, [540, 960]);
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    for (;;) {
      const names = await caches.keys();
      const cache = names.length === 1 && (await caches.open(names[0]));
      const kept = cache && (await cache.match('stage1.pack.gz')) && (await cache.match('rest.pack.gz'));
      if (kept && navigator.serviceWorker.controller) return;
      await new Promise((resolve) => setTimeout(resolve, 200));
    }
  });
  await page.setOfflineMode(true);
  const started = Date.now();
  await page.reload();
  await until(page, 'menu offline', (d) => d.uiState === 'MENU' && d.buttons.includes('play'), 30);
  const warm = Date.now() - started;
  await press(page, 'play', 'level offline', (d) => d.uiState === 'INGAME', 9);
  const result = await playToResult(page);
  console.log(`offline: the menu ${warm} ms after a reload with the network off, ${result.stage}-${result.level} played to its result`);
  await context.close();
}

// A new player's PLAY before stage 1's package has arrived (it comes after the menu): its download
// stalls halfway, the loading screen shows the percentage, the download is cut there and its
// resumption held back at the server, and 1-1 starts once the rest of the package is let through.
async function firstPlayWaits(browser, url, server) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 540, height: 960, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
  // Without a service worker, so that the downloads reach the server as the page asks for them.
  await page.evaluateOnNewDocument(() => delete Navigator.prototype.serviceWorker);
  await tell(server, ['stall stage1.pack.gz', 'hold stage1.pack.gz']);
  await page.goto(url);
  await until(page, 'interactive menu', (d) => d.uiState === 'MENU' && d.buttons.includes('play'), 60);
  const caption = (d) => d.texts.find((text) => /^LOADING [1-9]\d*%$/.test(text));
  await press(page, 'play', 'level', (d) => d.uiState === 'INGAME', 9);
  const shown = await until(page, 'loading screen with the percentage', (d) => caption(d) !== undefined, 20);
  if (shown.phase === 'gameplay') fail('stage 1 played before it was downloaded');
  const resumed = serverSays(server, /held stage1\.pack\.gz bytes=\d+-/, "the resumed download of stage 1's package", 30);
  server.stdin.write('drop stage1.pack.gz\n');
  await resumed;
  server.stdin.write('release stage1.pack.gz\n');
  const dump = await until(page, 'level 1-1 after its download', (d) => d.uiState === 'INGAME' && d.phase === 'gameplay', 30);
  if (dump.stage !== 1 || dump.level !== 1) fail(`${dump.stage}-${dump.level} started instead of 1-1`);
  console.log(`a new player's PLAY before stage 1 arrived: "${caption(shown)}", then 1-1 started`);
  await context.close();
}

// One tab plays at a time: a second tab says the game is open elsewhere and starts nothing until
// the player takes over; the first then stops (no saves), and the record the second saved stays.
async function twoTabs(browser, url) {
  const context = await browser.createBrowserContext();
  const { page: first } = await open(context, url, [540, 960]);
  const second = await context.newPage();
  await second.setViewport({ width: 540, height: 960, isMobile: true, hasTouch: true });
  await second.goto(url);
  await second.waitForSelector('#elsewhere', { visible: true, timeout: 20000 });
  if (await second.evaluate(() => Boolean(window.Module))) fail('the second tab started the game beside the first');
  await second.tap('#take-over');
  await until(second, 'menu in the tab that took over', (d) => d.uiState === 'MENU' && d.buttons.includes('play'), 60);
  await first.waitForSelector('#elsewhere', { visible: true, timeout: 10000 });
  if (!(await first.evaluate(() => Module.savesBlocked))) fail('the tab taken over from still saves');
  await press(second, 'setting', 'settings', (d) => d.uiState === 'SETTINGS', 9);
  await press(second, 'vibrate', 'vibration off', (d) => d.record.vibrate === false, 6);
  await press(second, 'accept', 'menu', (d) => d.uiState === 'MENU', 9);
  await second.close();
  await first.reload();
  const dump = await until(first, 'menu after taking the game back', (d) => d.uiState === 'MENU' && d.buttons.includes('play'), 60);
  if (dump.record.vibrate !== false) fail('the record saved by the tab that took over was lost');
  console.log('two tabs: the second waited, took over, and its saved record was kept');
  await context.close();
}

// A notched phone at 3x: the framebuffer follows its device pixels (wider than the 540 it once had,
// up to the 1080 the screens are laid out for), the emulated safe area reaches the game's insets
// and every control and text stays clear of them, on the menu and in a level; turned sideways the
// page asks to turn the phone and the game pauses, and upright again on another screen (360 x 640
// at 2x) the framebuffer is rebuilt at its size, at the scale the game's measurement chose, and the
// level plays on to its result.
async function phoneFit(browser, url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
  await page.setViewport(phone);
  const cdp = await page.createCDPSession();
  await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: { top: 47, bottom: 34, left: 0, right: 0 } });
  await page.goto(url);
  const clear = async (where) => {
    const dump = await until(page, `${where} with insets`, (d) => d.framing.insets[0] > 0 && d.framing.insets[1] > 0, 30);
    const [top, bottom] = dump.framing.insets;
    const height = dump.screen.height;
    // The advertisement stand-in's banner, along the bottom edge, is placed by the ad network.
    const banner = (w) => w.name === 'Label' && w.rect[1] === 0 && dump.texts.includes('TEST BANNER');
    for (const w of dump.framing.widgets)
      if (!banner(w) && (w.rect[1] < bottom - 0.5 || w.rect[3] > height - top + 0.5))
        fail(`${w.name} on the ${where} reaches into the insets ${top},${bottom}: ${JSON.stringify(w.rect)}`);
    return dump;
  };
  const first = await until(page, 'menu', (d) => d.uiState === 'MENU' && d.buttons.includes('play'), 60);
  if (first.screen.width !== 1080 || first.screen.height !== 2338)
    fail(`a 390 x 844 phone at 3x got a ${first.screen.width} x ${first.screen.height} framebuffer`);
  const menu = await clear('menu');
  await press(page, 'play', 'level', (d) => d.uiState === 'INGAME', 9);
  await until(page, 'a playable level', (d) => d.phase === 'gameplay', 30);
  // The menu's measurement is over by now: the scale it chose stays.
  const level = await clear('level');
  const scale = level.screen.width / 1080;
  await page.setViewport({ ...phone, width: 844, height: 390 });
  await page.waitForSelector('#turn', { visible: true, timeout: 5000 });
  await until(page, 'the level paused behind the prompt', (d) => d.uiState === 'PAUSE', 10);
  await page.setViewport({ width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  await page.waitForSelector('#turn', { hidden: true, timeout: 5000 });
  const upright = await until(page, 'the framebuffer rebuilt upright', (d) => d.screen.height !== level.screen.height, 10);
  const [width, height] = [upright.screen.width, upright.screen.height];
  if (Math.abs(width - 720 * scale) > 2 || Math.abs(height - 1280 * scale) > 2)
    fail(`upright on 360 x 640 at 2x the framebuffer is ${width} x ${height}, not ${720 * scale} x ${1280 * scale}`);
  await press(page, 'resume', 'the level playing on', (d) => d.uiState === 'INGAME', 9);
  const result = await playToResult(page);
  console.log(`phone fit: ${first.screen.width} x ${first.screen.height} at 3x (kept ${level.screen.width} wide), ` +
              `insets ${menu.framing.insets} kept clear, the turn prompt pauses, upright on another screen ${width} x ${height} ` +
              `and ${result.stage}-${result.level} played to its result`);
  await context.close();
}

// The result's share button hands the player's page to the share sheet as a PNG file, and where the
// browser has no share sheet, downloads it; the share call records it either way.
async function shareFromResult(page) {
  const handed = async (list, what) => {
    for (let attempt = 0; attempt < 3; ++attempt) {
      await tap(page, 'share');
      for (let i = 0; i < 30; ++i) {
        const files = await page.evaluate(async (name) => Promise.all(window[name]), list);
        if (files.length > 0) return files;
        await new Promise((resolve) => setTimeout(resolve, 100));
      }
    }
    fail(`tapping share brought no ${what}`);
  };
  const check = (file, what) => {
    if (file.type !== 'image/png' || !file.name.endsWith('.png') || JSON.stringify(file.head) !== JSON.stringify(PNG_SIGNATURE))
      fail(`the ${what} is not a PNG: ${JSON.stringify(file)}`);
  };
  const [shared] = await handed('shares', 'share sheet');
  check(shared, 'shared file');
  await page.evaluate(() => {
    navigator.share = undefined;
  });
  const [downloaded] = await handed('downloads', 'download');
  check(downloaded, 'downloaded file');
  const calls = (await readDump(page)).calls.plugin.filter((call) => call.name === 'ShareMe');
  if (calls.length !== 2 || calls.some((call) => call.params.type !== 'image/png' || call.params.device !== true))
    fail(`the share call recorded ${JSON.stringify(calls)}`);
  console.log(`share: ${shared.name} (a PNG) to the share sheet, and downloaded where there is none`);
}

// Gives the local server its orders ("cut FILE", "corrupt FILE") and returns once it has echoed
// each of them, so the page's next request meets them.
async function tell(server, orders) {
  const pending = new Set(orders);
  const taken = new Promise((resolve) => {
    const ack = (text) => {
      for (const line of String(text).split('\n')) pending.delete(line.trim());
      if (pending.size > 0) return;
      server.stdout.off('data', ack);
      resolve();
    };
    server.stdout.on('data', ack);
  });
  server.stdin.write(orders.map((order) => `${order}\n`).join(''));
  await taken;
}

// A package damaged on its way (one byte changed, the size kept) is refused by the page and by the
// service worker, fetched again and only then unpacked and kept.
async function corruptPackages(browser, url, server) {
  const served = [];
  const listen = (text) => served.push(...String(text).split('\n').filter((line) => line.startsWith('corrupted ')));
  server.stdout.on('data', listen);
  await tell(server, ['corrupt first.pack.gz', 'corrupt rest.pack.gz']);
  refusals.length = 0;
  const context = await browser.createBrowserContext();
  const { page } = await open(context, url, [540, 960]);
  const kept = await page.evaluate(async () => {
    const expected = await (await fetch('packs.json')).json();
    for (;;) {
      const names = await caches.keys();
      const file = names.length === 1 && (await (await caches.open(names[0])).match('rest.pack.gz'));
      if (file) {
        const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', await file.arrayBuffer()));
        return Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('') === expected['rest.pack.gz'].sha256;
      }
      await new Promise((resolve) => setTimeout(resolve, 200));
    }
  });
  server.stdout.off('data', listen);
  if (served.length !== 2) fail(`the server sent ${JSON.stringify(served)} instead of both packages damaged`);
  const refused = (name) => refusals.some((text) => text.includes(name + ' is refused'));
  if (!refused('first.pack.gz') || !refused('rest.pack.gz')) fail(`the damaged packages were not both refused: ${refusals.join('; ')}`);
  if (!kept) fail('the service worker kept a damaged later package');
  await press(page, 'play', 'level after the refetched first package', (d) => d.uiState === 'INGAME', 9);
  await until(page, 'a playable level', (d) => d.phase === 'gameplay', 30);
  console.log('damaged packages: both refused, fetched again, the intact later package kept and stage 1 played');
  await context.close();
}

async function open(browser, url, size) {
  const page = await browser.newPage();
  const [width, height] = size;
  await page.setViewport({ width: width, height: height, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
  page.on('pageerror', (error) => consoleErrors.push('page error: ' + error.message));
  page.on('console', (message) => {
    if (message.type() === 'error') consoleErrors.push(message.text());
    if (message.text().includes('could not be saved')) saveFailures.push(message.text());
    if (message.text().includes('is refused')) refusals.push(message.text());
  });
  // The vibrations the game asks the browser for.
  await page.evaluateOnNewDocument(() => {
    window.vibrations = [];
    navigator.vibrate = (pattern) => window.vibrations.push(pattern) > 0;
    // The share sheet, and the downloads of the fallback: each file's name, type and first bytes.
    const describe = async (name, blob) => ({ name, type: blob.type, head: Array.from(new Uint8Array(await blob.arrayBuffer()).subarray(0, 8)) });
    window.shares = [];
    navigator.canShare = (data) => Boolean(data && data.files && data.files.length > 0);
    navigator.share = async (data) => {
      window.shares.push(await describe(data.files[0].name, data.files[0]));
    };
    window.downloads = [];
    const click = HTMLAnchorElement.prototype.click;
    HTMLAnchorElement.prototype.click = function () {
      if (!this.download) return click.call(this);
      const name = this.download;
      window.downloads.push(fetch(this.href).then((response) => response.blob()).then((blob) => describe(name, blob)));
    };
  });
  const started = Date.now();
  await page.goto(url + (size[0] === 540 ? '' : `?size=${width}x${height}`));
  const menu = await until(page, 'interactive menu', (d) => d.uiState === 'MENU' && d.buttons.includes('play'), 60);
  return { page, menu, firstMenuMs: Date.now() - started };
}

async function main() {
  const { server, url } = await serve(site, { control: true });
  const profile = mkdtempSync(path.join(tmpdir(), 'scrapbeat-chromium-'));
  const args = ['--mute-audio'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, args, userDataDir: profile,
  });
  try {
    let { page, firstMenuMs } = await open(browser, url, [540, 960]);
    console.log(`first interactive menu frame: ${firstMenuMs} ms after the page was opened`);
    // Installable: Chromium's own check of the manifest, its icons and the page finds nothing.
    const cdp = await page.createCDPSession();
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    if (installabilityErrors.length > 0) fail(`not installable: ${JSON.stringify(installabilityErrors)}`);
    const manifest = await cdp.send('Page.getAppManifest');
    if (manifest.errors.length > 0) fail(`manifest errors: ${JSON.stringify(manifest.errors)}`);
    console.log('installable: no installability errors, the manifest parsed cleanly');
    await new Promise((resolve) => setTimeout(resolve, 1000));
    console.log(`menu (page 540 x 960): ${await frameCost(page)}`);

    await press(page, 'setting', 'settings', (d) => d.uiState === 'SETTINGS', 9);
    if (!(await page.evaluate(() => document.fullscreenElement === document.documentElement)))
      fail('the first touch did not take the page full screen');
    const vibrations = await page.evaluate(() => window.vibrations);
    if (vibrations.length === 0 || vibrations[0] !== 50) fail(`the button's light haptic vibrated ${JSON.stringify(vibrations)}`);
    await press(page, 'sound', 'sound off', (d) => d.record.sound === false, 6);
    await press(page, 'accept', 'menu', (d) => d.uiState === 'MENU' && d.buttons.includes('play'), 9);

    const audio = await page.evaluate(() => Module.scrapbeatAudio && Module.scrapbeatAudio.context.state);
    if (audio !== 'running') fail(`the sound did not start with the first touches (${audio})`);
    // Stage 1 teaches without scores; the first scored page (2-1) shows the HUD's percentage.
    await press(page, 'play', 'level', (d) => d.uiState === 'INGAME', 9);
    let dump;
    for (let played = 0; ; ++played) {
      dump = await until(page, 'a playable level', (d) => d.uiState === 'INGAME' && d.phase === 'gameplay', 30);
      const level = `${dump.stage}-${dump.level}`;
      const before = percent(dump);
      // A scored page opens with its target picture over it; put it away as a player would.
      for (const name of ['matchingButton2', 'matchingButton'])
        if (dump.buttons.includes(name)) {
          await press(page, name, 'page without its target picture', (d) => !d.buttons.includes(name), 6);
          break;
        }
      for (let i = 0; i < dump.stickerDrags.length; ++i) {
        const sticker = (await readDump(page)).stickerDrags[i];
        await drag(page, sticker.from, sticker.to);
        dump = await until(page, `sticker ${i} of ${level} placed`, (d) => d.stickers[i].placed || d.phase !== 'gameplay', 5);
        if (before !== null) {
          const after = percent(dump);
          console.log(`HUD percentage on ${level}: ${before} before the first drop, ${after} after it`);
          if (after === before) fail(`the HUD percentage stayed at ${before}`);
          break;
        }
      }
      if (before !== null) break;
      if (played === 0) console.log(`level ${level} (page 540 x 960): ${await frameCost(page)}`);
      dump = await finishPage(page, level);
      if (played === 0) {
        await page.screenshot({ path: path.join(outDir, 'browser-result.png') });
        await shareFromResult(page);
      }
      if (dump.buttons.includes('closeAd')) await press(page, 'closeAd', 'closed advertisement', (d) => !d.buttons.includes('closeAd'), 6);
      const next = dump.buttons.includes('nextStage1') ? 'nextStage1' : 'nextStage0';
      dump = await press(page, next, 'next page', (d) => d.uiState !== 'RESULT', 12);
      if (dump.uiState === 'FINALRESULT' || (await readDump(page)).uiState === 'FINALRESULT')
        await press(page, 'nextStage0', 'next stage', (d) => d.uiState !== 'FINALRESULT', 12);
      if (played > 4) fail('no scored level came');
    }
    dump = await readDump(page);
    const progress = { stage: dump.record.stage, level: dump.record.level };
    if (progress.stage === 1) fail(`stage 1 played and still ${JSON.stringify(dump.record)}`);

    noConsoleErrors('normal play');
    // Close the browser's view of the game and come back: the saves live in IndexedDB. This time
    // the later stages' download is cut halfway, and its resumption is held back until the player,
    // now at stage 2, has tapped PLAY: the loading screen shows the percentage, then the level starts.
    await tell(server, ['cut rest.pack.gz', 'hold rest.pack.gz']);
    await page.setBypassServiceWorker(true);
    const resumed = serverSays(server, /held rest\.pack\.gz bytes=(\d+)-/, 'resumed download', 90);
    resumed.catch(() => {});
    await page.reload();
    dump = await until(page, 'menu after the reload', (d) => d.uiState === 'MENU' && d.buttons.includes('play'), 60);
    const caption = (d) => d.texts.find((text) => /^LOADING [1-9]\d*%$/.test(text));
    const waiting = (d) => d.uiState === 'INGAME' && caption(d) !== undefined;
    const shown = await press(page, 'play', 'loading screen with the percentage', waiting, 9);
    if (shown.phase === 'gameplay') fail('the level played before it was downloaded');
    const from = Number((await resumed)[1]);
    if (!(from > 0 && from <= restSize / 2)) fail(`the download resumed from byte ${from}`);
    server.stdin.write('release rest.pack.gz\n');
    dump = await until(page, 'the level after its download', (d) => d.uiState === 'INGAME' && d.phase === 'gameplay', 30);
    if (dump.stage !== progress.stage) fail(`stage ${dump.stage} started instead of ${progress.stage}`);
    console.log(`PLAY before the later stages arrived: "${caption(shown)}", resumed from byte ${from} of ${restSize}, then ${dump.stage}-${dump.level} started`);
    await page.setBypassServiceWorker(false);
    // The cut download is the browser's own console error; nothing else is.
    const cutErrors = consoleErrors.splice(0).filter((text) => !text.includes('ERR_CONTENT_LENGTH_MISMATCH'));
    if (cutErrors.length > 0) fail(`console errors around the cut download: ${cutErrors.join('; ')}`);
    await page.reload();
    dump = await until(page, 'menu after the reload', (d) => d.uiState === 'MENU' && d.buttons.includes('play'), 60);
    if (dump.record.sound !== false) fail('the sound setting was not kept');
    if (dump.record.stage !== progress.stage || dump.record.level !== progress.level)
      fail(`the progress was not kept: ${JSON.stringify(dump.record)} instead of ${JSON.stringify(progress)}`);
    console.log(`kept over the reload: sound off, stage ${progress.stage} level ${progress.level}`);
    // The browser's back on the menu asks whether to leave, as a phone's back does, and the page stays;
    // the history entry that catches it is added on the player's first touch, and again after each back.
    const { width: w, height: h } = dump.screen;
    const [lx, ly] = await toPage(page, [0.5 * w, 0.93 * h]);
    await page.touchscreen.tap(lx, ly);
    const address = page.url();
    for (let i = 0; i < 2; ++i) {
      await page.goBack();
      await until(page, 'the leave question after the browser\'s back', (d) => d.uiState === 'LEAVE', 10);
      if (page.url() !== address) fail(`back left the page for ${page.url()}`);
      await press(page, 'cancel', 'menu after staying', (d) => d.uiState === 'MENU', 9);
    }
    console.log('back on the menu: the leave question, twice, and the page stayed');
    // Escape is the back key: in the menu it asks whether to leave.
    await page.keyboard.press('Escape');
    await until(page, 'the leave question after Escape', (d) => d.uiState === 'LEAVE', 10);
    await page.screenshot({ path: path.join(outDir, 'browser-menu.png') });
    // Leaving ends the game with a goodbye, never a frozen frame, and a tap plays again.
    await tap(page, 'confirm');
    await page.waitForSelector('#goodbye', { visible: true, timeout: 10000 });
    await Promise.all([page.waitForNavigation(), page.tap('#play-again')]);
    await until(page, 'menu after playing again', (d) => d.uiState === 'MENU' && d.buttons.includes('play'), 60);
    console.log('leaving: a goodbye screen, and a tap played again');
    await page.close();

    await corruptPackages(browser, url, server);
    await offlineStart(browser, url);
    await firstPlayWaits(browser, url, server);
    await twoTabs(browser, url);
    await phoneFit(browser, url);

    // A fresh profile, so that no lowered resolution is remembered; the menu's first second is
    // drawn before the game measures its frame rate.
    const fresh = await browser.createBrowserContext();
    ({ page } = await open(fresh, url, [1080, 1920]));
    await new Promise((resolve) => setTimeout(resolve, 1000));
    console.log(`menu (page 1080 x 1920): ${await frameCost(page)}`);
    await fresh.close();
    if (saveFailures.length > 0) fail(`saves failed: ${saveFailures.join('; ')}`);
    noConsoleErrors('play');
    console.log('browser test passed');
  } finally {
    await browser.close();
    server.kill();
    rmSync(profile, { recursive: true, force: true });
  }
}

main().catch((error) => {
  console.error('browser test FAILED: ' + error.message);
  process.exit(1);
});
