// The browser tests' driver: the built site (build-web/site) served by scripts/web's own
// server on a free loopback port, and Debian's chromium (found on PATH, or BEATROAD_CHROMIUM)
// driven headless through playwright-core; no browser is downloaded.
import { spawn, execFileSync } from 'node:child_process';
import { createServer } from 'node:net';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const siteDir = path.join(root, 'build-web/site');

function chromiumPath() {
  if (process.env.BEATROAD_CHROMIUM) return process.env.BEATROAD_CHROMIUM;
  return execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
}

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = createServer();
    probe.once('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

// scripts/web --serve's server on the site; stop() ends it.
export async function serveSite() {
  const port = await freePort();
  const server = spawn('python3', [path.join(root, 'app/web/serve.py'), '--directory', siteDir, '--port', String(port)],
                       { stdio: 'ignore' });
  const url = `http://127.0.0.1:${port}/`;
  for (let i = 0; i < 100; i++) {
    try {
      if ((await fetch(url)).ok) break;
    } catch { /* not up yet */ }
    await new Promise((r) => setTimeout(r, 50));
  }
  return { url, stop: () => new Promise((resolve) => { server.once('exit', resolve); server.kill(); }) };
}

// A headless chromium; one browser context for the whole of one test (pages closed and
// opened again in it see what the page stored). Its audio waits for a gesture, as a phone
// browser's does.
export async function launchBrowser() {
  const browser = await chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', '--enable-unsafe-swiftshader'],
  });
  const context = await browser.newContext({ viewport: { width: 540, height: 960 } });
  return { context, close: () => browser.close() };
}

export async function status(page) {
  return page.evaluate(() => window.beatroad && window.beatroad.status());
}

// Polls the page's status until `done(status)`; fails with the last status after `seconds`.
export async function waitFor(page, done, seconds, what) {
  let last;
  const deadline = Date.now() + seconds * 1000;
  while (Date.now() < deadline) {
    last = await status(page).catch(() => undefined);
    if (last && last.ready && done(last)) return last;
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error(`timed out waiting for ${what}; last status ${JSON.stringify(last)}`);
}
