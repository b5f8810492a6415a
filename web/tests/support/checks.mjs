// Comparisons of what the page showed with what the terminal program recorded.
import assert from 'node:assert/strict';

import { decodePng, pixelDifference } from './page_driver.mjs';

export function compareScreen(actual, expected, index) {
  const rows = (s) => s.split('\n');
  assert.deepEqual(rows(actual.text), rows(expected.text), `text of screen ${index}`);
  assert.deepEqual(rows(actual.attr), rows(expected.attr), `colours of screen ${index}`);
}

export function compareChart(rgba, png, index) {
  const expected = decodePng(png);
  assert.equal(expected.width * expected.height * 4, rgba.length, `size of chart ${index}`);
  const diff = pixelDifference(rgba, expected.rgba, expected.width);
  assert.equal(diff.count, 0, `chart ${index}: ${diff.count} pixels differ, the first at ` +
    JSON.stringify(diff.first));
}

// Every wait the page logged against the terminal program's records, one by one.
export function compareWaits(waits, records) {
  waits.forEach((wait, i) => {
    const record = records[i];
    assert.ok(record, `the page waited ${waits.length} times, the terminal program ${records.length}`);
    assert.equal(wait.kind, record.kind, `kind of wait ${i + 1}`);
    if (wait.kind === 'text') compareScreen(wait, record, i + 1);
    else compareChart(wait.rgba, record.png, i + 1);
  });
  assert.equal(waits.length, records.length, 'waits in the page and in the terminal program');
}
