// What the browser benches share: the sites named on the command line (NAME=SITE_DIR[?QUERY]),
// measured one after the other in one headless Chromium, each from its own local server; every row
// a site's `measure` gives is printed as it comes and all of them as a table at the end.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

import { serve } from '../../tools/sitepack/serve.mjs';

export const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';

// measure(browser, { server, url, query }) resolves to the site's rows; `control` opens the
// server's standard input for its test commands.
export function benchSites({ usage, measure, control = false }) {
  run().catch((error) => {
    console.error('bench FAILED: ' + error.message);
    process.exit(1);
  });

  async function run() {
    const sites = process.argv.slice(2).map((arg) => /^([^=]+)=([^?]+)(?:\?(.*))?$/.exec(arg));
    if (sites.length === 0 || sites.some((s) => !s)) {
      console.error('usage: ' + usage);
      process.exit(2);
    }
    const profile = mkdtempSync(path.join(tmpdir(), 'scrapbeat-bench-'));
    const args = ['--mute-audio'];
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    const browser = await puppeteer.launch({ executablePath: CHROMIUM, headless: true, args, userDataDir: profile });
    const rows = [];
    try {
      for (const [, name, site, query] of sites) {
        const { server, url } = await serve(site, { control });
        try {
          for (const row of await measure(browser, { server, url, query })) {
            rows.push({ name, ...row });
            console.log(JSON.stringify(rows[rows.length - 1]));
          }
        } finally {
          server.kill();
        }
      }
    } finally {
      await browser.close();
      rmSync(profile, { recursive: true, force: true });
    }
    console.table(rows);
  }
}
