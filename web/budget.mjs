// Measures the page against its budget in headless chromium, in one run on this machine:
// the whole download as transferred, the first screen on a slow link, key to echo and
// key to chart. Prints the figures; it is a measurement, not a test (make web-budget).
import path from 'node:path';

import { launchBrowser } from './tests/support/browser.mjs';
import { typeKey, waitIdle } from './tests/support/page_driver.mjs';
import { serveFolder } from './tests/support/server.mjs';
import { sessions } from './tests/support/sessions.mjs';

const here = path.dirname(new URL(import.meta.url).pathname);
const PAGE = process.env.TALPORE_PAGE || path.resolve(here, '../build-web/page');
const LOADS = 5;
// A slow mobile link: 1.6 Mbit/s down, 750 kbit/s up, 150 ms round trip.
const SLOW_LINK = { download: 1.6e6 / 8, upload: 750e3 / 8, latency: 150 };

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

// One load, with no cache: the first screen (in the terminal, and drawn) and the bytes
// that came over the wire.
async function load(browser, network) {
  const page = await browser.newPage();
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  if (network) {
    await cdp.send('Network.emulateNetworkConditions', { offline: false, ...network,
      downloadThroughput: network.download, uploadThroughput: network.upload });
  }
  let transferred = 0;
  cdp.on('Network.loadingFinished', (event) => {
    transferred += event.encodedDataLength;
  });
  await page.goto(server.url);
  await waitIdle(page, 60000);
  await page.waitForFunction(() => window.talpore.timing.firstPaint !== null);
  const timing = await page.evaluate(() => window.talpore.timing);
  await cdp.detach();
  await page.close();
  return { ...timing, transferred };
}

const server = await serveFolder(PAGE);
const chromium = await launchBrowser();
try {
  const fast = [];
  const slow = [];
  for (let i = 0; i < LOADS; ++i) {
    fast.push(await load(chromium.browser, null));
    slow.push(await load(chromium.browser, SLOW_LINK));
  }

  const echoes = [];
  const enters = [];
  const charts = [];
  const steps = [];
  const paints = [];
  for (const session of sessions) {
    const page = await chromium.browser.newPage();
    await page.goto(server.url);
    const timing = await typeSession(page, session.keys);
    echoes.push(...timing.keyToEcho);
    enters.push(...timing.enterToScreen);
    charts.push(...timing.keyToChart);
    steps.push(...timing.programStep);
    paints.push(...timing.chartPaint);
    await page.close();
  }

  const rows = [
    ['first screen after load (in the terminal)', fast.map((t) => t.firstScreen), 1000],
    ['first screen after load (drawn)', fast.map((t) => t.firstPaint), 1000],
    ['first screen at 1.6 Mbit/s, 150 ms (drawn)', slow.map((t) => t.firstPaint), 2000],
    ['typed character to its echo', echoes, 5],
    ['Enter to the next screen', enters, null],
    ['the program\'s own work for one key', steps, null],
    ['key to the chart on the canvas', charts, 20],
    ['... of which the page\'s painting and layout', paints, null],
  ];
  console.log(`Chromium headless, ${LOADS} loads each way, ${echoes.length} echoes, ${charts.length} charts`);
  for (const [what, values, budget] of rows) {
    const verdict = budget === null ? '' : max(values) < budget ? `  within ${budget} ms` : `  OVER ${budget} ms`;
    console.log(`${what.padEnd(44)} median ${ms(median(values)).padStart(10)}  max ${ms(max(values)).padStart(10)}${verdict}`);
  }
  const bytes = slow[0].transferred;
  const sizeVerdict = bytes < 300 * 1024 ? 'within 300 KB' : 'OVER 300 KB';
  console.log(`${'whole download, as transferred'.padEnd(44)} ${(bytes / 1024).toFixed(1)} KB  ${sizeVerdict}`);
} finally {
  await chromium.close();
  await server.close();
}
