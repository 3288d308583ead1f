// Starts serve.py beside this file on a free port of 127.0.0.1 for the browser tests and benches,
// and resolves once it serves: { server, url }. `control` opens its standard input for commands.
import { spawn } from 'node:child_process';
import path from 'node:path';

export async function serve(site, { control = false } = {}) {
  const args = [path.join(import.meta.dirname, 'serve.py'), site, '0', ...(control ? ['--control'] : [])];
  const server = spawn('python3', args, { stdio: [control ? 'pipe' : 'ignore', 'pipe', 'inherit'] });
  const url = await new Promise((resolve, reject) => {
    server.stdout.on('data', (text) => {
      const found = /http:\/\/127\.0\.0\.1:\d+\//.exec(String(text));
      if (found) resolve(found[0]);
    });
    server.on('exit', () => reject(new Error('the server stopped')));
  });
  return { server, url };
}
