// The page folder served by the page's own server (web/serve.py, as `make serve` runs
// it), on a free loopback port; it sends the compressed copies when the browser takes
// them.
import { spawn } from 'node:child_process';
import path from 'node:path';

const here = path.dirname(new URL(import.meta.url).pathname);
const SERVER = path.resolve(here, '../../serve.py');

export async function serveFolder(root) {
  const server = spawn(process.env.TALPORE_PYTHON || 'python3', [SERVER, '--port', '0', root], {
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  const url = await new Promise((resolve, reject) => {
    let text = '';
    server.once('error', reject);
    server.once('exit', (code) => reject(new Error(`serve.py ended with ${code}`)));
    server.stdout.on('data', (chunk) => {
      text += chunk;
      const found = text.match(/http:\/\/[0-9.]+:[0-9]+\//);
      if (found) resolve(found[0]);
    });
  });
  server.removeAllListeners('exit');
  return {
    url,
    close: () => new Promise((resolve) => {
      if (server.exitCode !== null) {
        resolve();
        return;
      }
      server.once('exit', () => resolve());
      server.kill('SIGTERM');
    }),
  };
}
