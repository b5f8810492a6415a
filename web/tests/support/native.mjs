// The terminal program run with the same keys: what it recorded at each wait.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

// Runs `binary --keys FILE --record DIR` (and `extra`); the records in the order of the
// waits: { kind: 'text', text, attr } or { kind: 'chart', png } (a Buffer).
export function runNative(binary, keys, extra = []) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'talpore-native-'));
  try {
    const keysFile = path.join(dir, 'keys.in');
    const recordDir = path.join(dir, 'rec');
    fs.writeFileSync(keysFile, keys);
    const run = spawnSync(binary, ['--keys', keysFile, '--record', recordDir, ...extra], {
      stdio: ['ignore', 'ignore', 'pipe'],
      timeout: 120000,
    });
    const records = [];
    for (let i = 1; ; ++i) {
      const stem = path.join(recordDir, String(i).padStart(4, '0'));
      if (fs.existsSync(stem + '.txt')) {
        records.push({
          kind: 'text',
          text: fs.readFileSync(stem + '.txt', 'utf8'),
          attr: fs.readFileSync(stem + '.attr', 'utf8'),
        });
      } else if (fs.existsSync(stem + '.png')) {
        records.push({ kind: 'chart', png: fs.readFileSync(stem + '.png') });
      } else {
        break;
      }
    }
    return { exitCode: run.status, stderr: String(run.stderr || ''), records };
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}
