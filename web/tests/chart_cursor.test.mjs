// The chart cursor on the page: the mouse over the canvas reads out the point under it,
// as selectable text under the canvas, with the same read-out functions as the terminal
// program; the chart itself is unchanged until the pointer moves.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { decodePng, pixelDifference, readChart, typeKey, waitIdle } from './support/page_driver.mjs';
import { runNative } from './support/native.mjs';
import { BINARY, usePageRig } from './support/page_rig.mjs';

const rig = usePageRig();

// Six significant digits, as the read-outs write them (C's %.6g for these values).
const six = (v) => String(parseFloat(v.toPrecision(6)));

// 1/(s + 1) from 0.1 rad/s over 2 decades: the Bode gain frame spans columns 30..310 on
// a logarithmic axis, so column 170 is w = 0.1·100^(1/2) = 1.
const keys = ['1', '0', '1', '1', '1', '1', '1', 'S', '2', '1', '1E-1', '2'].map((l) => l + '\n').join('');

// The page with the Bode chart of `keys` up, and the page coordinates of a chart pixel.
async function openChart(page) {
  await page.goto(rig.server.url);
  let status = await waitIdle(page);
  for (const byte of keys) {
    await typeKey(page, byte);
    status = await waitIdle(page);
  }
  assert.ok(status.chartShown, 'the chart is up');
  const box = await page.$eval('#chart-canvas', (c) => {
    const r = c.getBoundingClientRect();
    return { x: r.left, y: r.top, width: r.width, height: r.height };
  });
  return { status, at: (x, y) => [box.x + (x + 0.5) * box.width / 640, box.y + (y + 0.5) * box.height / 480] };
}

const readout = (page) => page.$eval('#chart-readout', (e) => e.textContent);
// The Bode gain in dB and the phase in degrees of 1/(s + 1) at w.
const gainDb = (w) => -10 * Math.log10(1 + w * w);
const phase = (w) => -Math.atan(w) * 180 / Math.PI;

test('the mouse over a Bode chart reads out its pulsation under the canvas', async () => {
  const native = runNative(BINARY, keys + '\n0\n0\n');
  const chart = native.records.find((r) => r.kind === 'chart');
  assert.ok(chart, 'the terminal program recorded the chart');
  const page = await rig.chromium.browser.newPage();
  try {
    let { status, at } = await openChart(page);
    assert.equal(await readout(page), '');

    await page.mouse.move(...at(60, 60));
    await page.mouse.move(...at(170, 100), { steps: 3 });
    await page.waitForFunction(
      () => document.getElementById('chart-readout').textContent.startsWith('ω = 1 rad/s'),
      { timeout: 10000 });
    const lines = (await readout(page)).split('\n');
    const w = 0.1 * Math.sqrt(100);
    assert.equal(lines[0], `ω = ${six(w)} rad/s   modulo = ${six(-10 * Math.log10(1 + w * w))} dB ` +
      `(${six(1 / Math.sqrt(1 + w * w))})   fase = ${six(-Math.atan(w) * 180 / Math.PI)}°`);
    assert.equal(lines[1], `Re = ${six(0.5)}   Im = ${six(-0.5)}   distanza da -1 = ${six(Math.sqrt(2.5))}`);
    // The marker is drawn over the picture shown, nowhere else.
    const expected = decodePng(chart.png);
    const diff = pixelDifference(await readChart(page), expected.rgba, expected.width);
    assert.ok(diff.count > 0 && diff.count < 400, `${diff.count} pixels marked`);

    // The arrows go on from there; Enter still returns, and the read-out goes with the chart.
    await page.keyboard.press('ArrowRight');
    await page.waitForFunction(
      () => !document.getElementById('chart-readout').textContent.startsWith('ω = 1 rad/s'));
    await page.keyboard.press('Enter');
    status = await waitIdle(page);
    assert.ok(!status.chartShown);
    assert.equal(await readout(page), '');
  } finally {
    await page.close();
  }
});

test('a click and a tap pin the point under them, the second shows the differences, and the return button goes back', async () => {
  const page = await rig.chromium.browser.newPage();
  try {
    // Room for two CSS pixels a chart pixel: a click or a tap lands on a whole CSS pixel,
    // which then lies inside the chart pixel aimed at.
    await page.setViewport({ width: 1800, height: 1400, hasTouch: true });
    const { status: before, at } = await openChart(page);
    const on = (x, y) => at(x, y).map(Math.round);
    // Columns 170 and 240 of the gain frame are w = 1 and w = 0.1·100^(3/4) = √10.
    await page.mouse.click(...on(170, 100));
    await page.waitForFunction(
      () => document.getElementById('chart-readout').textContent.startsWith('ω = 1 rad/s'));
    assert.ok(!(await readout(page)).includes('Δω'), 'one pinned point has no differences');
    await page.touchscreen.tap(...on(240, 100));
    await page.waitForFunction(
      () => document.getElementById('chart-readout').textContent.includes('Δω'), { timeout: 10000 });
    const lines = (await readout(page)).split('\n');
    const w = Math.sqrt(10);
    assert.ok(lines[0].startsWith(`ω = ${six(w)} rad/s   modulo = ${six(gainDb(w))} dB`), lines[0]);
    assert.equal(lines.at(-1), `Δω = ${six(w - 1)} rad/s   ΔdB = ${six(gainDb(w) - gainDb(1))}   ` +
      `Δfase = ${six(phase(w) - phase(1))}°`);
    let status = await waitIdle(page);
    assert.ok(status.chartShown, 'a click on the chart does not return');

    // The button types one Enter, as the key does, and leaves the keys to the terminal.
    await page.click('#return-chart');
    status = await waitIdle(page);
    assert.ok(!status.chartShown);
    assert.equal(status.screens, before.screens + 1);
    assert.equal(await readout(page), '');
    assert.ok(await page.evaluate(() => document.activeElement === window.talpore.terminal.textarea));
  } finally {
    await page.close();
  }
});
