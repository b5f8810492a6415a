// The page against the terminal program: the same keys, typed into the page in a real
// browser, must bring the same screens (text and colours of every cell) and the same
// charts (every pixel) as the terminal program records with --record.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { describe, test } from 'node:test';

import { compareChart, compareScreen } from './support/checks.mjs';
import { decodePng, readChart, readScreen, typeKey, waitIdle } from './support/page_driver.mjs';
import { runNative } from './support/native.mjs';
import { sessions } from './support/sessions.mjs';
import { BINARY, PAGE, usePageRig } from './support/page_rig.mjs';
import { serveFolder } from './support/server.mjs';

const here = path.dirname(new URL(import.meta.url).pathname);

const rig = usePageRig();

// A new page, loaded; `laterRequests` collects what it asks for once the program runs.
async function openPage(hash = '') {
  const page = await rig.chromium.browser.newPage();
  const problems = [];
  const laterRequests = [];
  let loaded = false;
  page.on('pageerror', (error) => problems.push(error.message));
  page.on('request', (request) => loaded && laterRequests.push(request.url()));
  await page.goto(rig.server.url + hash);
  await waitIdle(page);
  loaded = true;
  return { page, problems, laterRequests };
}

// Types the keys one at a time and, each time the page waits for an answer or shows a
// chart, compares it with the terminal program's record of the same wait. Charts are
// closed by Enter and by the return button in turn.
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
      else await page.click('#return-chart');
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

// The recorded session through every menu, in English: the page opened with #lang=en
// shows what `talpore --lang en` shows, and its own texts and help are English too.
describe('the page in English', () => {
  test('every menu as the terminal program shows it with --lang en', async () => {
    const file = path.resolve(here, '../../tests/fixtures/sessions/every_menu.keys');
    const keys = fs.readFileSync(file, 'utf8').replace(/^@yes$/gm, 'Y');
    const native = runNative(BINARY, keys, ['--lang', 'en']);
    assert.equal(native.exitCode, 0, `terminal program: ${native.stderr}`);
    const { page, problems } = await openPage('#lang=en');
    try {
      const texts = await page.evaluate(() => ({
        lang: document.documentElement.lang,
        restart: document.getElementById('restart').textContent,
        help: [...document.querySelectorAll('.help-text')].filter((h) => !h.hidden).map((h) => h.lang),
        chosen: document.getElementById('language').value,
      }));
      assert.deepEqual(texts, { lang: 'en', restart: 'Start again', help: ['en'], chosen: 'en' });
      const status = await replay(page, keys, native.records);
      assert.ok(status.finished, 'the program ended');
      assert.deepEqual(problems, []);
    } finally {
      await page.close();
    }
  });

  // In a context of its own: the choice it keeps must not reach the other tests' pages.
  test('switching starts again with the same system, in the link and for the next visit', async () => {
    const context = await rig.chromium.browser.createBrowserContext();
    try {
      const page = await context.newPage();
      await page.goto(rig.server.url);
      await waitIdle(page);
      for (const byte of '\n1\n0\n1\n1\n1\n1\n1\nS\n') await typeKey(page, byte);
      await waitIdle(page);
      await Promise.all([page.waitForNavigation(), page.select('#language', 'en')]);
      await waitIdle(page);
      // The entry typed again in English leaves its display on the screen.
      await page.waitForFunction(() => window.talpore.session.entered);
      await waitIdle(page);
      const screen = await readScreen(page);
      assert.ok(screen.text.includes('You have entered the following G(s) :'), screen.text);
      const hash = await page.evaluate(() => location.hash);
      assert.match(hash, /num=1&den=1,1&h=1&lang=en$/);
      const again = await context.newPage();
      await again.goto(rig.server.url);
      await waitIdle(again);
      assert.equal(await again.evaluate(() => document.documentElement.lang), 'en');
    } finally {
      await context.close();
    }
  });
});

// Types a session's keys up to its first chart, waiting at each screen.
async function typeToChart(page, keys) {
  let status = await waitIdle(page);
  let typed = 0;
  while (!status.chartShown) {
    await typeKey(page, keys[typed++]);
    status = await waitIdle(page);
  }
  return status;
}

// The files named with `suffix` once `done()` says the browser has finished writing them:
// a download's file can be there, with its final name, before all of it is written. A
// loaded machine may take seconds over it: only a minute without it fails.
async function waitForFile(folder, suffix, done = () => true) {
  for (let tries = 0; tries < 2400; ++tries) {
    const found = fs.readdirSync(folder).filter((name) => name.endsWith(suffix));
    if (found.length > 0 && done()) return found;
    await new Promise((resolve) => setTimeout(resolve, 25));
  }
  return [];
}

describe('the page itself', () => {
  test('a saved chart has the same pixels, a name counted over visits, and Enter or Esc returns', async () => {
    const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'talpore-downloads-'));
    const cdp = await rig.chromium.browser.target().createCDPSession();
    await cdp.send('Browser.setDownloadBehavior',
      { behavior: 'allow', downloadPath: downloads, eventsEnabled: true });
    let completed = 0;
    cdp.on('Browser.downloadProgress', (event) => { if (event.state === 'completed') ++completed; });
    const session = sessions[1];  // its first chart comes after the first range entry
    const native = runNative(BINARY, session.keys);
    const chartAt = native.records.findIndex((r) => r.kind === 'chart');
    try {
      for (const [visit, leave] of [[1, 'Enter'], [2, 'Escape']]) {
        const { page } = await openPage();
        try {
          if (visit === 1) await page.evaluate(() => localStorage.clear());
          let status = await typeToChart(page, session.keys);
          assert.equal(status.screens, chartAt + 1);
          await page.click('#save-chart');
          const name = `talpore-bode-${visit}.png`;
          assert.deepEqual(await waitForFile(downloads, `-${visit}.png`, () => completed >= visit),
            [name]);
          const file = decodePng(fs.readFileSync(path.join(downloads, name)));
          compareChart(file.rgba, native.records[chartAt].png, chartAt + 1);
          // The button did not keep the focus: the key returns to the screen the terminal
          // program shows next.
          await page.keyboard.press(leave);
          status = await waitIdle(page);
          assert.ok(!status.chartShown, `${leave} after Save returns`);
          assert.equal(status.screens, chartAt + 2);
          compareScreen(await readScreen(page), native.records[chartAt + 1], chartAt + 2);
        } finally {
          await page.close();
        }
      }
    } finally {
      await cdp.detach();
      fs.rmSync(downloads, { recursive: true, force: true });
    }
  });

  // Served from a folder of a bigger site, as a school's web space would host it.
  test('everything loads from the page folder, also below a site, under 300 KB transferred', async () => {
    const site = await serveFolder(path.dirname(PAGE));
    const folderUrl = `${site.url}${path.basename(PAGE)}/`;
    const page = await rig.chromium.browser.newPage();
    const responses = [];
    page.on('response', (response) => responses.push(response));
    try {
      await page.goto(folderUrl);
      const status = await waitIdle(page);
      assert.equal(status.screens, 1);
      let transferred = 0;
      for (const response of responses) {
        const url = response.url();
        if (url.startsWith('data:')) continue;
        assert.ok(url.startsWith(folderUrl), `${url} is not in the page folder`);
        assert.equal(response.status(), 200, url);
        // Everything but the page's own small files arrives compressed.
        if (/\.(wasm|js|woff2)$/.test(url)) assert.equal(response.headers()['content-encoding'], 'br', url);
        transferred += Number(response.headers()['content-length']);
      }
      assert.ok(responses.some((response) => response.url().endsWith('.wasm')));
      assert.ok(transferred < 300 * 1024, `${transferred} bytes transferred`);
    } finally {
      await page.close();
      await site.close();
    }
  });
});
