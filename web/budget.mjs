// Measures the page against its budget in headless chromium, in one run on this machine:
// the first screen after load, key to echo, key to chart, and the whole download.
// Prints the figures; it is a measurement, not a test (make web-budget).
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

import { launchBrowser } from './tests/support/browser.mjs';
import { typeKey, waitIdle } from './tests/support/page_driver.mjs';
import { serveFolder } from './tests/support/server.mjs';
import { sessions } from './tests/support/sessions.mjs';

const here = path.dirname(new URL(import.meta.url).pathname);
const PAGE = process.env.TALPORE_PAGE || path.resolve(here, '../build-web/page');
const LOADS = 10;

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};
const max = (values) => Math.max(...values);
const ms = (value) => `${value.toFixed(2)} ms`;

async function typeSession(page, keys) {
  let status = await waitIdle(page);
  for (const byte of keys) {
    if (status.chartShown) await page.keyboard.press('Enter');
    else await typeKey(page, byte);
    status = await waitIdle(page);
  }
  return page.evaluate(() => window.talpore.timing);
}

const server = await serveFolder(PAGE);
const chromium = await launchBrowser();
try {
  const firstScreens = [];
  const firstPaints = [];
  let gzipped = 0;
  for (let i = 0; i < LOADS; ++i) {
    const page = await chromium.browser.newPage();
    const requested = [];
    page.on('request', (request) => requested.push(request.url()));
    await page.goto(server.url);
    await waitIdle(page);
    await page.waitForFunction(() => window.talpore.timing.firstPaint !== null);
    const timing = await page.evaluate(() => window.talpore.timing);
    firstScreens.push(timing.firstScreen);
    firstPaints.push(timing.firstPaint);
    if (i === 0) {
      for (const url of requested) {
        if (!url.startsWith(server.url)) continue;
        const relative = new URL(url).pathname.replace(/^\/+/, '') || 'index.html';
        gzipped += zlib.gzipSync(fs.readFileSync(path.join(PAGE, relative)), { level: 9 }).length;
      }
    }
    await page.close();
  }

  const echoes = [];
  const enters = [];
  const charts = [];
  const steps = [];
  for (const session of sessions) {
    const page = await chromium.browser.newPage();
    await page.goto(server.url);
    const timing = await typeSession(page, session.keys);
    echoes.push(...timing.keyToEcho);
    enters.push(...timing.enterToScreen);
    charts.push(...timing.keyToChart);
    steps.push(...timing.programStep);
    await page.close();
  }

  const rows = [
    ['first screen after load (in the terminal)', firstScreens, 1000],
    ['first screen after load (drawn)', firstPaints, 1000],
    ['typed character to its echo', echoes, 5],
    ['Enter to the next screen', enters, null],
    ['the program\'s own work for one key', steps, null],
    ['key to the chart on the canvas', charts, 20],
  ];
  console.log(`Chromium headless, ${LOADS} loads, ${echoes.length} echoes, ${charts.length} charts`);
  for (const [what, values, budget] of rows) {
    const verdict = budget === null ? '' : max(values) < budget ? `  within ${budget} ms` : `  OVER ${budget} ms`;
    console.log(`${what.padEnd(44)} median ${ms(median(values)).padStart(10)}  max ${ms(max(values)).padStart(10)}${verdict}`);
  }
  const sizeVerdict = gzipped < 1024 * 1024 ? 'within 1 MB' : 'OVER 1 MB';
  console.log(`${'whole download, gzipped'.padEnd(44)} ${(gzipped / 1024).toFixed(1)} KB  ${sizeVerdict}`);
} finally {
  await chromium.close();
  await server.close();
}
