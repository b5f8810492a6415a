// Reading the page as the user sees it: the terminal's 25 rows with their colours, and
// the chart canvas's pixels; typing into it.
import { PNG } from 'pngjs';

// The VGA colours as the terminal shows them (24-bit), by colour index.
export const VGA = [
  0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa, 0xaa5500, 0xaaaaaa,
  0x555555, 0x5555ff, 0x55ff55, 0x55ffff, 0xff5555, 0xff55ff, 0xffff55, 0xffffff,
];

export async function waitIdle(page, timeout = 30000) {
  await page.waitForFunction(() => window.talpore && window.talpore.idle(), { polling: 2, timeout });
  return page.evaluate(() => ({ ...window.talpore.status }));
}

// The terminal's screen as the --record snapshot writes it: 25 rows of 80 characters,
// and 25 rows of 80 cells of two hex digits (foreground 0-f, background 0-7). A colour
// outside the VGA palette shows as '?', so it can never pass for a right one.
export async function readScreen(page) {
  return cellsToScreen(await page.evaluate(() => window.talpore.readCells()));
}

// The cells the page read at each wait for an answer ([character, fg, bg] as 24-bit
// colours), as the snapshot text and colours readScreen gives.
export function cellsToScreen(cells) {
  const hex = (rgb, limit) => {
    const index = VGA.indexOf(rgb);
    return index >= 0 && index < limit ? index.toString(16) : '?';
  };
  return {
    text: cells.map((row) => row.map((c) => c[0]).join('') + '\n').join(''),
    attr: cells.map((row) => row.map((c) => hex(c[1], 16) + hex(c[2], 8)).join('') + '\n').join(''),
  };
}

// Every wait the page logged (window.talporeRecordWaits): { kind: 'text', text, attr } or
// { kind: 'chart', rgba } in order, as runNative gives the terminal program's.
export async function loggedWaits(page) {
  const count = await page.evaluate(() => window.talpore.waitLog.length);
  const waits = [];
  for (let i = 0; i < count; ++i) {
    const entry = await page.evaluate((at) => {
      const logged = window.talpore.waitLog[at];
      if (logged.kind === 'text') return { kind: 'text', cells: logged.cells };
      let binary = '';
      for (let k = 0; k < logged.rgba.length; k += 0x8000) {
        binary += String.fromCharCode.apply(null, logged.rgba.subarray(k, k + 0x8000));
      }
      return { kind: 'chart', base64: btoa(binary) };
    }, i);
    waits.push(entry.kind === 'text' ? { kind: 'text', ...cellsToScreen(entry.cells) }
      : { kind: 'chart', rgba: Buffer.from(entry.base64, 'base64') });
  }
  return waits;
}

// Types every byte of `keys` at once, without waiting for any screen.
export async function typeWithoutPause(page, keys) {
  for (const byte of keys) await typeKey(page, byte);
}

// The canvas as RGBA bytes.
export async function readChart(page) {
  const base64 = await page.evaluate(() => {
    const canvas = document.getElementById('chart-canvas');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let binary = '';
    for (let i = 0; i < data.length; i += 0x8000) {
      binary += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    }
    return btoa(binary);
  });
  return Buffer.from(base64, 'base64');
}

export function decodePng(bytes) {
  const image = PNG.sync.read(bytes);
  return { width: image.width, height: image.height, rgba: image.data };
}

// Where two RGBA images of the same size differ: the count and the first pixel.
export function pixelDifference(a, b, width) {
  let count = 0;
  let first = null;
  for (let i = 0; i < a.length; i += 4) {
    if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2] || a[i + 3] !== b[i + 3]) {
      if (first === null) first = { x: (i / 4) % width, y: Math.floor(i / 4 / width) };
      ++count;
    }
  }
  return { count, first };
}

// One typed byte of a session, as the user's key.
export async function typeKey(page, byte) {
  if (byte === '\n') await page.keyboard.press('Enter');
  else if (byte === '\x7f') await page.keyboard.press('Backspace');
  else await page.keyboard.type(byte);
}
