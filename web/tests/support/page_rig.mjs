// What every browser test file needs: the built page, the terminal program whose
// recordings the page must equal, and a server and a browser for the page, started before
// the file's tests and ended after them.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before } from 'node:test';

import { launchBrowser } from './browser.mjs';
import { serveFolder } from './server.mjs';

const here = path.dirname(new URL(import.meta.url).pathname);
export const PAGE = process.env.TALPORE_PAGE || path.resolve(here, '../../../build-web/page');
export const BINARY = process.env.TALPORE_BINARY || path.resolve(here, '../../../build/talpore');

// `rig.server` and `rig.chromium` once the tests run; `prepare(rig)` runs after both started.
export function usePageRig(prepare = async () => {}) {
  const rig = {};
  before(async () => {
    // Listing the tests (ctest's discovery) runs the hooks too: nothing to start then.
    if (process.env.TALPORE_LISTING_TESTS) return;
    assert.ok(fs.existsSync(path.join(PAGE, 'index.html')), `no page in ${PAGE}: run make web`);
    assert.ok(fs.existsSync(BINARY), `no terminal program at ${BINARY}: run make build`);
    rig.server = await serveFolder(PAGE);
    rig.chromium = await launchBrowser();
    await prepare(rig);
  });
  after(async () => {
    await rig.chromium?.close();
    await rig.server?.close();
  });
  return rig;
}
