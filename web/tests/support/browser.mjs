// Debian's chromium, headless, in a profile of its own that is removed afterwards.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const NAMES = ['chromium', 'chromium-browser', 'google-chrome-stable', 'google-chrome'];

// TALPORE_CHROMIUM names the browser; otherwise the first of NAMES on PATH.
export function findChromium() {
  const chosen = process.env.TALPORE_CHROMIUM;
  if (chosen) return fs.existsSync(chosen) ? chosen : null;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of NAMES) {
      const candidate = path.join(dir, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch {
        // not here
      }
    }
  }
  return null;
}

// Processes still naming the profile: a browser's helpers (its crash handler, a renderer)
// can outlive the browser a moment on a busy machine and write into the profile again.
function profileUsers(profile) {
  let entries;
  try {
    entries = fs.readdirSync('/proc');
  } catch {
    return []; // no /proc here: nothing to wait for
  }
  return entries.filter((entry) => /^[0-9]+$/.test(entry)).filter((pid) => {
    try {
      return fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes(profile);
    } catch {
      return false; // ended meanwhile
    }
  }).map(Number);
}

async function waitForProfileUsers(profile) {
  for (let waited = 0; waited < 10000; waited += 100) {
    if (profileUsers(profile).length === 0) return;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  for (const pid of profileUsers(profile)) {
    try {
      process.kill(pid, 'SIGKILL');
    } catch {
      // ended meanwhile
    }
  }
  for (let waited = 0; waited < 2000 && profileUsers(profile).length; waited += 100) {
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

export async function launchBrowser() {
  const executablePath = findChromium();
  if (!executablePath) {
    throw new Error('chromium not found: install it (make web-test does) or set TALPORE_CHROMIUM');
  }
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'talpore-chromium-'));
  const args = [
    '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    `--user-data-dir=${profile}`,
  ];
  // Chromium refuses to start as root inside its sandbox; users are not root. Where the
  // sandbox cannot run (a container without user namespaces) it is turned off on request.
  if (process.getuid?.() === 0 || process.env.TALPORE_CHROMIUM_NO_SANDBOX) args.push('--no-sandbox');
  // Retried: a closing browser may still write a file or two into its profile.
  const removeProfile = () => fs.rmSync(profile,
    { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
  // Also when the run is interrupted: puppeteer ends the browser on a signal, then this.
  process.once('exit', removeProfile);
  let browser;
  try {
    browser = await puppeteer.launch({ executablePath, headless: true, args, userDataDir: profile });
  } catch (error) {
    await waitForProfileUsers(profile);
    removeProfile();
    throw new Error(`${executablePath} did not start: ${error.message.split('\n')[0]}\n` +
      'Where its sandbox cannot run (a container without user namespaces), set ' +
      'TALPORE_CHROMIUM_NO_SANDBOX=1; TALPORE_CHROMIUM=/path names another browser.');
  }
  return {
    browser,
    async close() {
      try {
        await browser.close();
      } finally {
        await waitForProfileUsers(profile);
        removeProfile();
        process.removeListener('exit', removeProfile);
      }
    },
  };
}
