// The page against the terminal program: the same keys, typed into the page in a real
// browser, must bring the same screens (text and colours of every cell) and the same
// charts (every pixel) as the terminal program records with --record.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import zlib from 'node:zlib';

import { launchBrowser } from './support/browser.mjs';
import { decodePng, pixelDifference, readChart, readScreen, typeKey, waitIdle } from './support/page_driver.mjs';
import { runNative } from './support/native.mjs';
import { serveFolder } from './support/server.mjs';
import { sessions } from './support/sessions.mjs';

const here = path.dirname(new URL(import.meta.url).pathname);
const PAGE = process.env.TALPORE_PAGE || path.resolve(here, '../../build-web/page');
const BINARY = process.env.TALPORE_BINARY || path.resolve(here, '../../build/talpore');

let chromium;
let server;

before(async () => {
  assert.ok(fs.existsSync(path.join(PAGE, 'index.html')), `no page in ${PAGE}: run make web`);
  assert.ok(fs.existsSync(BINARY), `no terminal program at ${BINARY}: run make build`);
  server = await serveFolder(PAGE);
  chromium = await launchBrowser();
});

after(async () => {
  await chromium?.close();
  await server?.close();
});

// A new page, loaded; `laterRequests` collects what it asks for once the program runs.
async function openPage() {
  const page = await chromium.browser.newPage();
  const problems = [];
  const laterRequests = [];
  let loaded = false;
  page.on('pageerror', (error) => problems.push(error.message));
  page.on('request', (request) => loaded && laterRequests.push(request.url()));
  await page.goto(server.url);
  await waitIdle(page);
  loaded = true;
  return { page, problems, laterRequests };
}

function compareScreen(actual, expected, index) {
  const rows = (s) => s.split('\n');
  assert.deepEqual(rows(actual.text), rows(expected.text), `text of screen ${index}`);
  assert.deepEqual(rows(actual.attr), rows(expected.attr), `colours of screen ${index}`);
}

function compareChart(rgba, png, index) {
  const expected = decodePng(png);
  assert.equal(expected.width * expected.height * 4, rgba.length, `size of chart ${index}`);
  const diff = pixelDifference(rgba, expected.rgba, expected.width);
  assert.equal(diff.count, 0, `chart ${index}: ${diff.count} pixels differ, the first at ` +
    JSON.stringify(diff.first));
}

// Types the keys one at a time and, each time the page waits for an answer or shows a
// chart, compares it with the terminal program's record of the same wait. Charts are
// closed by Enter and by a click in turn.
async function replay(page, keys, records) {
  let seen = 0;
  let closedCharts = 0;
  const step = async () => {
    const status = await waitIdle(page);
    assert.equal(status.error, null, 'the program failed in the page');
    assert.ok(status.screens - seen <= 1, `screens ${seen + 1}..${status.screens} went by unseen`);
    if (status.screens > seen) {
      seen = status.screens;
      const record = records[seen - 1];
      assert.ok(record, `the page waited ${seen} times, the terminal program ${records.length}`);
      assert.equal(status.lastKind, record.kind, `kind of wait ${seen}`);
      // The chart replaces the console on the page, as the graphics screen replaces the text.
      const shown = await page.evaluate(() => ['console', 'chart'].map(
        (id) => document.getElementById(id).getClientRects().length > 0));
      assert.deepEqual(shown, record.kind === 'text' ? [true, false] : [false, true],
        `console and chart shown at wait ${seen}`);
      if (record.kind === 'text') compareScreen(await readScreen(page), record, seen);
      else compareChart(await readChart(page), record.png, seen);
    }
    return status;
  };
  let status = await step();
  for (const byte of keys) {
    if (status.chartShown) {
      assert.equal(byte, '\n', `a chart is up at wait ${seen}, but the keys go on with ${JSON.stringify(byte)}`);
      if (closedCharts++ % 2 === 0) await page.keyboard.press('Enter');
      else await page.click('#chart-canvas');
    } else {
      await typeKey(page, byte);
    }
    status = await step();
  }
  assert.equal(seen, records.length, 'waits in the page and in the terminal program');
  return status;
}

describe('the page shows what the terminal program shows', () => {
  for (const session of sessions) {
    test(session.name, async () => {
      const native = runNative(BINARY, session.keys);
      assert.equal(native.exitCode, 0, `terminal program: ${native.stderr}`);
      const { page, problems, laterRequests } = await openPage();
      try {
        const status = await replay(page, session.keys, native.records);
        assert.ok(status.finished, 'the program ended');
        assert.equal(status.exitCode, 0);
        // The end leaves the whole screen cleared, white on black.
        const last = await readScreen(page);
        assert.equal(last.text, (' '.repeat(80) + '\n').repeat(25));
        assert.equal(last.attr, ('f0'.repeat(80) + '\n').repeat(25));
        assert.deepEqual(problems, []);
        // Once loaded, the page needs nothing more from the server: it works offline.
        assert.deepEqual(laterRequests, []);
      } finally {
        await page.close();
      }
    });
  }
});

describe('the page itself', () => {
  test('the save button writes the chart as a PNG with the same pixels', async () => {
    const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'talpore-downloads-'));
    const { page } = await openPage();
    try {
      const cdp = await chromium.browser.target().createCDPSession();
      await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
      const session = sessions[1];  // its first chart comes after the first range entry
      const native = runNative(BINARY, session.keys);
      const chartAt = native.records.findIndex((r) => r.kind === 'chart');
      // Type up to the first chart.
      let status = await waitIdle(page);
      let typed = 0;
      while (!status.chartShown) {
        await typeKey(page, session.keys[typed++]);
        status = await waitIdle(page);
      }
      assert.equal(status.screens, chartAt + 1);
      await page.click('#save-chart');
      let saved = [];
      for (let tries = 0; tries < 200 && saved.length === 0; ++tries) {
        await new Promise((resolve) => setTimeout(resolve, 25));
        saved = fs.readdirSync(downloads).filter((name) => name.endsWith('.png'));
      }
      assert.deepEqual(saved, ['talpore-grafico-1.png']);
      const file = decodePng(fs.readFileSync(path.join(downloads, saved[0])));
      compareChart(file.rgba, native.records[chartAt].png, chartAt + 1);
      // Enter on the focused button saves again rather than leaving, and keys typed at
      // the chart go nowhere; a click leaves, to the screen the terminal program shows.
      await page.keyboard.press('Enter');
      await page.keyboard.type('12');
      status = await waitIdle(page);
      assert.ok(status.chartShown);
      await page.click('#chart-canvas');
      status = await waitIdle(page);
      assert.ok(!status.chartShown);
      assert.equal(status.screens, chartAt + 2);
      compareScreen(await readScreen(page), native.records[chartAt + 1], chartAt + 2);
      await cdp.detach();
    } finally {
      await page.close();
      fs.rmSync(downloads, { recursive: true, force: true });
    }
  });

  // Served from a folder of a bigger site, as a school's web space would host it.
  test('everything loads from the page folder, also below a site, under 1 MB gzipped', async () => {
    const site = await serveFolder(path.dirname(PAGE));
    const folderUrl = `${site.url}${path.basename(PAGE)}/`;
    const page = await chromium.browser.newPage();
    const requested = [];
    page.on('request', (request) => requested.push(request.url()));
    try {
      await page.goto(folderUrl);
      const status = await waitIdle(page);
      assert.equal(status.screens, 1);
      let gzipped = 0;
      for (const url of requested) {
        if (url.startsWith('data:')) continue;
        assert.ok(url.startsWith(folderUrl), `${url} is not in the page folder`);
        const relative = url.slice(folderUrl.length) || 'index.html';
        gzipped += zlib.gzipSync(fs.readFileSync(path.join(PAGE, relative)), { level: 9 }).length;
      }
      assert.ok(requested.some((url) => url.endsWith('.wasm')));
      assert.ok(gzipped < 1024 * 1024, `${gzipped} bytes gzipped`);
    } finally {
      await page.close();
      await site.close();
    }
  });
});
