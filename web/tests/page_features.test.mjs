// What the page adds around the program, in a real browser: keys typed without a pause,
// every window size, links, paste and copy, the export, restart, focus and loading.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { describe, test } from 'node:test';

import { compareScreen, compareWaits } from './support/checks.mjs';
import { loggedWaits, readScreen, typeKey, typeWithoutPause, waitIdle } from './support/page_driver.mjs';
import { runNative } from './support/native.mjs';
import { sessions } from './support/sessions.mjs';
import { BINARY, PAGE, usePageRig } from './support/page_rig.mjs';


const lines = (...typed) => typed.map((line) => line + '\n').join('');
// G(s) = (s + 3) / (s^3 + 3s^2 + 4s + 2), H = 1, as typed and as a link.
const ENTRY = lines('1', '1', '1', '3', '3', '1', '3', '4', '2', '1', 'S');
const LINK = '#num=1,3&den=1,3,4,2&h=1';

// The clipboard's tests read and write it without asking.
const rig = usePageRig(() => rig.chromium.browser.defaultBrowserContext()
  .overridePermissions(rig.server.url.replace(/\/$/, ''),
    ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']));

// A new page, loaded, logging every wait; `viewport` as puppeteer takes it.
async function openPage({ hash = '', viewport = { width: 1366, height: 768 } } = {}) {
  const page = await rig.chromium.browser.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  await page.setViewport(viewport);
  await page.evaluateOnNewDocument(() => {
    window.talporeRecordWaits = true;
  });
  await page.goto(rig.server.url + hash);
  await waitIdle(page);
  return { page, problems };
}

async function finishTyping(page) {
  await page.waitForFunction(() => window.talpore.status.finished, { polling: 5, timeout: 60000 });
  return waitIdle(page);
}

// The same bytes; where they differ, the first line that does, so a failure is readable.
function sameBytes(actual, expected, what) {
  if (actual === expected) return;
  const a = actual.split('\n');
  const b = expected.split('\n');
  const line = a.findIndex((text, i) => text !== b[i]);
  assert.fail(`${what}: line ${line + 1} is\n  ${a[line]}\nnot\n  ${b[line]}`);
}

const NUMBER = /-?\d+(?:\.\d+)?(?:e[+-]?\d+)?/g;

// Systems whose exports once differed from the terminal program's in last digits (the
// page's own math library rounds some sines, exponentials, arc tangents and moduli one
// unit differently from the host's): every analysis, both loops, long sines, degree 7.
const EXPORTED_ANALYSES = [
  ['--num', '8 2.4 6.9', '--den', '6 1 8.1', '--gain', '10', '--report', '--bode', '1:4',
    '--step', '20', '--locus', 'direct:1000'],
  ['--num', '2.5 1', '--den', '1 0.4 7.1 2.2 5', '--gain', '2', '--loop', 'closed', '--report',
    '--bode', '0.01:6', '--impulse', '30', '--locus', 'inverse:100'],
  ['--num', '1', '--den', '1 2.2 3.1 4.3 2.6 1.9 0.8 0.3', '--report', '--bode', '0.1:3',
    '--sine', '2.5:3:50', '--locus', 'direct:10'],
  ['--num', '3 0 1', '--den', '1 0.1 9', '--gain', '0.5', '--loop', 'closed', '--report',
    '--sine', '1:10:200'],
  ['--num', '1 1', '--den', '1 0 0', '--report', '--bode', '1:2', '--step', '10',
    '--locus', 'inverse:40'],
];

const clipboard = (page) => page.evaluate(() => navigator.clipboard.readText());
const noticeText = (page) => page.$eval('#notice', (element) => element.textContent);

describe('no key is lost', () => {
  for (const session of sessions) {
    test(`typed without a pause: ${session.name}`, async () => {
      const native = runNative(BINARY, session.keys);
      const { page, problems } = await openPage();
      try {
        await typeWithoutPause(page, session.keys);
        const status = await finishTyping(page);
        assert.equal(status.exitCode, 0);
        compareWaits(await loggedWaits(page), native.records);
        assert.deepEqual(problems, []);
      } finally {
        await page.close();
      }
    });
  }
});

describe('every window size', () => {
  const sizes = [
    { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
    { width: 768, height: 1024, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
    { width: 1366, height: 768, deviceScaleFactor: 2 },
  ];
  for (const viewport of sizes) {
    test(`${viewport.width}x${viewport.height}: the whole screen and the whole chart in view`, async () => {
      const { page } = await openPage({ viewport });
      try {
        const inView = (selector) => page.$eval(selector, (element) => {
          const box = element.getBoundingClientRect();
          return {
            box: [box.left, box.top, box.right, box.bottom],
            inside: box.width > 0 && box.left >= 0 && box.top >= 0 &&
              box.right <= window.innerWidth + 0.5 && box.bottom <= window.innerHeight + 0.5,
            scrolls: document.documentElement.scrollWidth > window.innerWidth ||
              document.documentElement.scrollHeight > window.innerHeight,
          };
        });
        for (const selector of ['.xterm-screen', '#copy-screen']) {
          const seen = await inView(selector);
          assert.ok(seen.inside, `${selector} at ${seen.box} lies outside the viewport`);
          assert.ok(!seen.scrolls, 'the page scrolls');
        }
        // The screen keeps its proportions: 80 columns by 25 rows of the same cells.
        const ratio = await page.$eval('.xterm-screen', (element) => {
          const box = element.getBoundingClientRect();
          return (box.width / box.height) / (element.offsetWidth / element.offsetHeight);
        });
        assert.ok(Math.abs(ratio - 1) < 0.01, `proportions changed by ${ratio}`);
        // A tap on the screen gives the terminal the keys (a phone's keyboard comes up).
        await page.evaluate(() => document.activeElement.blur());
        if (viewport.hasTouch) await page.tap('#screen-frame');
        else await page.click('#screen-frame');
        assert.ok(await page.evaluate(() => document.activeElement === window.talpore.terminal.textarea));

        for (const byte of lines('1', '1', '1', '3', '3', '1', '3', '4', '2', '1', 'S', '2', '1', '0.01', '3')) {
          await typeKey(page, byte);
        }
        const status = await waitIdle(page);
        assert.ok(status.chartShown);
        for (const selector of ['#chart-canvas', '#save-chart', '#return-chart', '#chart-readout']) {
          const seen = await inView(selector);
          assert.ok(seen.inside, `${selector} at ${seen.box} lies outside the viewport`);
          assert.ok(!seen.scrolls, 'the page scrolls with the chart');
        }
        const chart = await page.$eval('#chart-canvas', (canvas) => {
          const box = canvas.getBoundingClientRect();
          return { ratio: box.width / box.height, device: box.width * devicePixelRatio };
        });
        assert.ok(Math.abs(chart.ratio - 4 / 3) < 0.01);
        // With room for it, each chart pixel gets a whole number of device pixels.
        if (chart.device >= 1280) assert.equal(chart.device % 640, 0, `${chart.device} device pixels`);
      } finally {
        await page.close();
      }
    });
  }
});

describe('links', () => {
  test('a link enters its system through the entry dialogue, as typing it does', async () => {
    const native = runNative(BINARY, ENTRY + lines('0'));
    const { page } = await openPage({ hash: LINK });
    try {
      await waitIdle(page);
      await typeWithoutPause(page, lines('0'));
      await finishTyping(page);
      compareWaits(await loggedWaits(page), native.records);
      assert.equal(await noticeText(page), 'Programma terminato: «Ricomincia» lo riavvia.');
    } finally {
      await page.close();
    }
  });

  test('Copia link gives the link of the entered system', async () => {
    const { page } = await openPage();
    try {
      assert.ok(await page.$eval('#copy-link', (button) => button.hidden));
      await typeWithoutPause(page, lines('1', '1', '1', '3', '3', '1', '3', '4', '2', '0.25', 'S'));
      await waitIdle(page);
      await page.click('#copy-link');
      await page.waitForFunction(() => document.getElementById('notice').textContent !== '');
      assert.equal(await clipboard(page), `${rig.server.url}#num=1,3&den=1,3,4,2&h=0.25`);
    } finally {
      await page.close();
    }
  });

  const hostile = [
    ['HTML', '#num=<img src=x onerror="window.hit=1">&den=1,2', 'num contiene caratteri'],
    ['a huge number', '#num=1e999&den=1,2', 'non è un numero tra 1E-30 e 1E+30'],
    ['degree 9', '#num=1&den=1,2,3,4,5,6,7,8,9,10', 'più di 8 coefficienti'],
    ['a zero leading coefficient', '#num=0,1&den=1,2', 'non può essere 0'],
    ['an unknown field', '#num=1&den=1,2&x=3', 'campo sconosciuto'],
    ['a broken escape', '#num=%E0%A4%A&den=1,2', 'non si legge'],
  ];
  test('a malformed link opens the page normally, with one line saying what was wrong', async () => {
    const native = runNative(BINARY, lines('0'));
    for (const [what, hash, reason] of hostile) {
      const { page, problems } = await openPage({ hash });
      try {
        await page.waitForFunction(() => document.getElementById('notice').textContent !== '');
        compareScreen(await readScreen(page), native.records[0], `1 (${what})`);
        const notice = await page.$eval('#notice', (element) => ({
          text: element.textContent, children: element.children.length,
        }));
        assert.match(notice.text, /^Link non valido: .*\. Il programma si apre senza sistema\.$/, what);
        assert.ok(notice.text.includes(reason), `${what}: ${notice.text}`);
        assert.equal(notice.children, 0, `${what}: HTML in the notice`);
        assert.equal(await page.evaluate(() => document.querySelectorAll('img').length), 0, what);
        assert.equal(await page.evaluate(() => window.hit), undefined, what);
        assert.deepEqual(problems, [], what);
      } finally {
        await page.close();
      }
    }
  });
});

describe('copy and paste', () => {
  test('Ctrl+V pastes lines as typed; Ctrl+C and the button copy', async () => {
    const native = runNative(BINARY, ENTRY + lines('0'));
    const { page } = await openPage();
    try {
      // The entry in two pastes, the second with Ctrl+Shift+V.
      const half = ENTRY.indexOf('3\n1\n') + 2;
      for (const [text, shift] of [[ENTRY.slice(0, half), false], [ENTRY.slice(half), true]]) {
        await page.evaluate((t) => navigator.clipboard.writeText(t), text);
        await page.keyboard.down('Control');
        if (shift) await page.keyboard.down('Shift');
        await page.keyboard.press('KeyV', { commands: ['Paste'] });
        if (shift) await page.keyboard.up('Shift');
        await page.keyboard.up('Control');
        await waitIdle(page);
      }
      const entered = native.records.at(-1);
      compareScreen(await readScreen(page), entered, native.records.length);

      await page.click('#copy-screen');
      await page.waitForFunction(() => document.getElementById('notice').textContent !== '');
      assert.equal(await clipboard(page), entered.text);

      await page.evaluate(() => window.talpore.terminal.select(0, 1, 33));
      await page.keyboard.down('Control');
      await page.keyboard.press('KeyC');
      await page.keyboard.up('Control');
      await page.waitForFunction(() => navigator.clipboard.readText().then((t) => t.startsWith('Hai')));
      assert.equal(await clipboard(page), 'Hai introdotto la seguente G(s) :');
      // Ctrl+C with a selection typed nothing.
      assert.equal((await readScreen(page)).text, entered.text);
    } finally {
      await page.close();
    }
  });
});

describe('results to take away', () => {
  test('the exported JSON and CSV are what talpore analyze gives with the command shown', async () => {
    const keys = ENTRY + lines('2', '1', '0.01', '3', '', '0') +
      lines('5', '1', '3', '2', '5', '3', '5', '', '0') + lines('6', '2', '40', '', '0');
    const { page } = await openPage();
    try {
      for (const byte of keys) await typeKey(page, byte);
      await waitIdle(page);
      const commands = await page.evaluate(() => window.talpore.session.commands);
      assert.deepEqual(commands, [
        ['--num', '1 3', '--den', '1 3 4 2', '--gain', '1', '--loop', 'open', '--report',
          '--bode', '0.01:3', '--locus', 'inverse:40'],
        ['--num', '1 3', '--den', '1 3 4 2', '--gain', '1', '--loop', 'closed', '--report',
          '--sine', '2:5', '--duration', '5'],
      ]);
      const shown = await page.$$eval('#export-commands code', (codes) => codes.map((c) => c.textContent));
      assert.equal(shown[0], 'talpore analyze --num "1 3" --den "1 3 4 2" --gain 1 --loop open ' +
        '--report --bode 0.01:3 --locus inverse:40');
      for (const args of commands) {
        for (const format of ['json', 'csv']) {
          const full = [...args, '--format', format];
          const native = spawnSync(BINARY, ['analyze', ...full], { encoding: 'utf8' });
          assert.equal(native.status, 0, native.stderr);
          const exported = await page.evaluate((a) => window.talpore.exportText(a), full);
          assert.equal(exported.exit_code, 0);
          sameBytes(exported.text, native.stdout, full.join(' '));
        }
      }
    } finally {
      await page.close();
    }
  });

  test('every analysis of several systems exports the bytes of talpore analyze', async (t) => {
    const { page } = await openPage();
    let numbers = 0;
    try {
      for (const args of EXPORTED_ANALYSES) {
        for (const format of ['json', 'csv']) {
          const full = [...args, '--format', format];
          const native = spawnSync(BINARY, ['analyze', ...full], { encoding: 'utf8', maxBuffer: 1 << 26 });
          assert.equal(native.status, 0, native.stderr);
          const exported = await page.evaluate((a) => window.talpore.exportText(a), full);
          assert.equal(exported.exit_code, 0, exported.text);
          sameBytes(exported.text, native.stdout, full.join(' '));
          numbers += (native.stdout.match(NUMBER) || []).length;
        }
      }
    } finally {
      await page.close();
    }
    t.diagnostic(`${numbers} numbers equal to the last digit`);
  });
});

describe('a session that goes on', () => {
  test('after the main menu\'s 0 the program starts again; a reload with a system asks first', async () => {
    const native = runNative(BINARY, lines('0'));
    const { page } = await openPage();
    try {
      await typeWithoutPause(page, lines('0'));
      await finishTyping(page);
      await page.click('#restart');
      const status = await waitIdle(page);
      assert.ok(!status.finished);
      assert.equal(status.screens, 1);
      compareScreen(await readScreen(page), native.records[0], 1);

      await typeWithoutPause(page, ENTRY);
      await waitIdle(page);
      const asked = new Promise((resolve) => page.once('dialog', async (dialog) => {
        resolve(dialog.type());
        await dialog.dismiss();
      }));
      page.reload().catch(() => {});
      assert.equal(await asked, 'beforeunload');
    } finally {
      await page.close();
    }
  });

  test('a page without the focus says so, and a click gives it back', async () => {
    const { page } = await openPage();
    try {
      assert.ok(await page.$eval('#focus-veil', (veil) => veil.hidden));
      // A click on the page beside the screen.
      await page.click('#toolbar .name');
      await page.waitForFunction(() => !document.getElementById('focus-veil').hidden);
      assert.ok(await page.evaluate(() => window.talpore.status.focusLost));
      await page.click('#focus-veil');
      assert.ok(await page.$eval('#focus-veil', (veil) => veil.hidden));
      await typeWithoutPause(page, lines('7'));
      const status = await waitIdle(page);
      assert.equal(status.screens, 2, 'the key after the click reached the program');
    } finally {
      await page.close();
    }
  });

  test('opened as a file, the page says to open it through a web server', async () => {
    const page = await rig.chromium.browser.newPage();
    try {
      await page.goto(`file://${PAGE}/index.html`);
      await page.waitForFunction(() => document.getElementById('notice').textContent !== '');
      const text = await noticeText(page);
      assert.match(text, /server web/);
      assert.match(text, /make serve/);
      assert.ok(await page.$eval('#loading', (box) => box.hidden));
    } finally {
      await page.close();
    }
  });
});
