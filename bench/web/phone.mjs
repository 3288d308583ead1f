// The phone app's figures, each site measured in the same run one after the other: bytes on the
// wire and time until the menu is interactive on a slow line (1.6 Mbit/s, 150 ms, CPU 4x slower),
// the longest frame while the later package arrives (CPU 4x), a warm start with the network off,
// and a Lighthouse run (mobile, simulated throttling) of each.
//
//   node bench/web/phone.mjs NAME=SITE_DIR [NAME=SITE_DIR ...]   (after `npm ci` in bench/web)
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

import lighthouse from 'lighthouse';

import { readDump } from '../../tools/sitepack/dump.mjs';
import { benchSites, CHROMIUM } from './sites.mjs';

const SLOW = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 };
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The menu takes taps: the game's dump says so.
async function menuReady(page) {
  const dump = await readDump(page).catch(() => null);
  return dump !== null && dump.uiState === 'MENU' && dump.buttons.includes('play');
}

async function untilMenu(page, seconds) {
  const deadline = Date.now() + seconds * 1000;
  while (Date.now() < deadline) {
    if (await menuReady(page)) return true;
    await sleep(100);
  }
  return false;
}

// The bytes the server has sent so far, headers included (whichever thread or worker of the page
// asked for them).
function sent(server) {
  return new Promise((resolve) => {
    const answer = (text) => {
      const found = /sent (\d+)/.exec(String(text));
      if (!found) return;
      server.stdout.off('data', answer);
      resolve(Number(found[1]));
    };
    server.stdout.on('data', answer);
    server.stdin.write('sent\n');
  });
}

async function measure(browser, server, url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  const cdp = await page.createCDPSession();
  let line = SLOW;
  // The page's workers and its service worker download too: they get the same line.
  const sessions = [cdp];
  const follow = async (session) => {
    sessions.push(session);
    await session.send('Network.enable');
    await session.send('Network.emulateNetworkConditions', line);
  };
  page.on('workercreated', (worker) => follow(worker.client).catch(() => {}));
  context.on('targetcreated', (target) => {
    if (target.type() === 'service_worker') target.createCDPSession().then(follow).catch(() => {});
  });
  const throttle = async (conditions) => {
    line = conditions;
    for (const session of sessions) await session.send('Network.emulateNetworkConditions', conditions).catch(() => {});
  };
  await cdp.send('Network.enable');
  await throttle(SLOW);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  let later = null;
  const urls = new Map();
  cdp.on('Network.requestWillBeSent', (e) => urls.set(e.requestId, e.request.url));
  cdp.on('Network.loadingFinished', (e) => {
    if (/rest\.pack/.test(urls.get(e.requestId) || '')) later = Date.now();
  });
  // Every frame's length, from the page's own animation frames; and when a package downloaded by a
  // worker of the page (which the page's own network events do not show) has arrived.
  await page.evaluateOnNewDocument(() => {
    window.packageArrivals = {};
    const Base = window.Worker;
    window.Worker = class extends Base {
      constructor(...args) {
        super(...args);
        this.addEventListener('message', (event) => {
          const { file, loaded, total } = event.data || {};
          if (file && total > 0 && loaded === total && !window.packageArrivals[file]) window.packageArrivals[file] = Date.now();
        });
      }
    };
  });
  await page.evaluateOnNewDocument(() => {
    window.frameGaps = [];
    let last = performance.now();
    const tick = (now) => {
      window.frameGaps.push([Date.now(), now - last]);
      last = now;
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
  const first = await sent(server);
  const started = Date.now();
  await page.goto(url);
  const ready = await untilMenu(page, 180);
  const figures = { menuSeconds: ready ? (Date.now() - started) / 1000 : null, menuBytes: (await sent(server)) - first };
  // The later package at full line speed, the CPU still 4x slower: the longest frame from its
  // arrival (the page unpacks it from then on) until two seconds after.
  await throttle({ offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  const deadline = Date.now() + 120000;
  while (later === null && Date.now() < deadline) {
    await sleep(200);
    const arrivals = await page.evaluate(() => window.packageArrivals).catch(() => ({}));
    const arrived = Object.entries(arrivals).find(([file]) => /rest\.pack/.test(file));
    if (arrived) later = arrived[1];
  }
  await sleep(2500);
  const gaps = await page.evaluate(() => window.frameGaps);
  const around = gaps.filter(([at]) => later !== null && at >= later && at <= later + 2000);
  figures.hitchMs = around.length ? Math.round(Math.max(...around.map(([, gap]) => gap))) : null;
  // For scale: the median frame on the menu before the package arrived.
  const before = gaps.filter(([at]) => later !== null && at < later).map(([, gap]) => gap).sort((a, b) => a - b);
  figures.menuFrameMs = before.length ? Math.round(before[before.length >> 1]) : null;
  // A warm start with the network off.
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
  await sleep(1500);
  await page.setOfflineMode(true);
  const warm = Date.now();
  await page.reload().catch(() => {});
  figures.offlineSeconds = (await untilMenu(page, 20)) ? (Date.now() - warm) / 1000 : null;
  await context.close();
  return figures;
}

async function audit(url) {
  const profile = mkdtempSync(path.join(tmpdir(), 'scrapbeat-lighthouse-'));
  const args = ['--headless=new', '--mute-audio'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: CHROMIUM, args, userDataDir: profile });
  try {
    const port = Number(new URL(browser.wsEndpoint()).port);
    const { lhr } = await lighthouse(url, { port, output: 'json', logLevel: 'error' },
                                     { extends: 'lighthouse:default', settings: { formFactor: 'mobile', throttlingMethod: 'simulate' } });
    const score = (name) => Math.round(100 * (lhr.categories[name].score ?? 0));
    return {
      performance: score('performance'), accessibility: score('accessibility'),
      bestPractices: score('best-practices'), seo: score('seo'),
      totalBlockingMs: Math.round(lhr.audits['total-blocking-time'].numericValue),
      interactiveSeconds: +(lhr.audits.interactive.numericValue / 1000).toFixed(1),
    };
  } finally {
    await browser.close();
    rmSync(profile, { recursive: true, force: true });
  }
}

benchSites({
  usage: 'node bench/web/phone.mjs NAME=SITE_DIR [NAME=SITE_DIR ...]',
  control: true,
  measure: async (browser, { server, url }) => {
    const figures = await measure(browser, server, url);
    if (!process.env.NO_LIGHTHOUSE) Object.assign(figures, await audit(url));
    return [figures];
  },
});
