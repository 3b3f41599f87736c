// The browser tests' driver: the built site (build-web/site) served by scripts/web's own
// server on a free loopback port, and Debian's chromium (found on PATH, or BEATROAD_CHROMIUM)
// driven headless through playwright-core; no browser is downloaded.
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { createServer } from 'node:net';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const siteDir = path.join(root, 'build-web/site');
const fixturesDir = path.join(root, 'tests/web/fixtures');

function chromiumPath() {
  if (process.env.BEATROAD_CHROMIUM) return process.env.BEATROAD_CHROMIUM;
  return execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
}

export function freePort() {
  return new Promise((resolve, reject) => {
    const probe = createServer();
    probe.once('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

// scripts/web --serve's server on the site (or another folder); stop() ends it.
export async function serveSite(directory = siteDir) {
  const port = await freePort();
  const server = spawn('python3', [path.join(root, 'app/web/serve.py'), '--directory', directory, '--port', String(port)],
                       { stdio: 'ignore' });
  const url = `http://127.0.0.1:${port}/`;
  for (let i = 0; i < 100; i++) {
    try {
      if ((await fetch(url)).ok) break;
    } catch { /* not up yet */ }
    await new Promise((r) => setTimeout(r, 50));
  }
  return { url, port, stop: () => new Promise((resolve) => { server.once('exit', resolve); server.kill(); }) };
}

// A headless chromium; one browser context for the whole of one test (pages closed and
// opened again in it see what the page stored). `phone`: the screen of a phone (390x844 CSS
// pixels at ratio 3) that takes touches. `lockedAudio`: Web Audio waits for a gesture, as a
// phone browser's does.
//
// Headless chromium lets every page start its audio at once, whatever --autoplay-policy says.
// So a locked browser is made the way its policy works: an AudioContext starts suspended and
// resume() succeeds only while the page has a user's activation (a touch, click or key: the
// DevTools protocol's input events give one, a script's calls do not).
// `profile`: a profile on disk, with a disk cache as a phone's browser has (the others are
// kept in memory, whose small cache keeps no file of the size of the game's).
// `locale` ("de-DE") is the browser's language, as navigator.languages tells the page.
export async function launchBrowser({ lockedAudio = false, phone = false, profile = false, locale = 'en-US' } = {}) {
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--enable-unsafe-swiftshader'];
  const screen = phone
    ? { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true }
    : { viewport: { width: 540, height: 960 } };
  screen.locale = locale;
  let context, close;
  if (profile) {
    const folder = mkdtempSync(path.join(tmpdir(), 'beatroad-profile-'));
    context = await chromium.launchPersistentContext(folder, { executablePath: chromiumPath(), headless: true, args,
                                                               ...screen });
    close = async () => {
      await context.close();
      rmSync(folder, { recursive: true, force: true });
    };
  } else {
    const browser = await chromium.launch({ executablePath: chromiumPath(), headless: true, args });
    context = await browser.newContext(screen);
    close = () => browser.close();
  }
  if (lockedAudio) await context.addInitScript(lockAudioUntilGesture);
  return { context, close };
}

function lockAudioUntilGesture() {
  const Unlocked = window.AudioContext;
  window.AudioContext = window.webkitAudioContext = class extends Unlocked {
    constructor(...options) {
      super(...options);
      super.suspend();
    }
    resume() {
      if (!navigator.userActivation.isActive)
        return Promise.reject(new DOMException('The AudioContext may start only after a gesture', 'NotAllowedError'));
      return super.resume();
    }
  };
}

// Answers the page's requests for fixtures/NAME with tests/web/fixtures/NAME, as if the site
// held them (so ?script=fixtures/NAME plays one).
export async function serveFixtures(page) {
  await page.route('**/fixtures/**', (route) => {
    const name = path.basename(new URL(route.request().url()).pathname);
    route.fulfill({ path: path.join(fixturesDir, name), contentType: 'application/json' });
  });
}

// beatroad-tool of the native build (BEATROAD_TOOL, else build/app/beatroad-tool).
export function tool(args) {
  return execFileSync(process.env.BEATROAD_TOOL || path.join(root, 'build/app/beatroad-tool'), args, { encoding: 'utf8' });
}

// A data folder made the README's way (beatroad-tool store ... on a fresh folder) and put
// into the page's storage under /persistent/NAME before the game is started on it: `store`
// holds [key, value] pairs (numbers with set-int, texts with set-string), `settings` the
// settings file. Written by a page of the same browser context on another data folder.
export async function seedDataFolder(browser, site, name, { store = [], settings = null }) {
  const folder = mkdtempSync(path.join(tmpdir(), 'beatroad-seed-'));
  try {
    for (const [key, value] of store)
      tool(['store', '--data', folder, typeof value === 'number' ? 'set-int' : 'set-string', key, String(value)]);
    if (settings) writeFileSync(path.join(folder, 'settings.json'), JSON.stringify(settings));
    const files = Object.fromEntries(readdirSync(folder).filter((f) => !f.endsWith('-shm'))
      .map((f) => [f, readFileSync(path.join(folder, f)).toString('base64')]));
    const page = await browser.context.newPage();
    await page.goto(site.url + '?data=seeder&nosw');
    await waitFor(page, (s) => s.storage.ready, 20, 'the storage of the seeding page');
    await page.evaluate(async ({ name, files }) => {
      const dir = '/persistent/' + name;
      FS.mkdirTree(dir);
      for (const [file, text] of Object.entries(files))
        FS.writeFile(dir + '/' + file, Uint8Array.from(atob(text), (c) => c.charCodeAt(0)));
      await new Promise((resolve, reject) => FS.syncfs(false, (error) => (error ? reject(error) : resolve())));
    }, { name, files });
    await page.close();
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// The store of data folder NAME as the page's files hold it, dumped by beatroad-tool.
export async function dumpStore(page, name) {
  const files = await page.evaluate((dir) => {
    const base64 = (bytes) => {
      let text = '';
      for (let i = 0; i < bytes.length; i += 8192) text += String.fromCharCode(...bytes.subarray(i, i + 8192));
      return btoa(text);
    };
    return FS.readdir(dir).filter((f) => /^store\.db(-wal)?$/.test(f)).map((f) => [f, base64(FS.readFile(dir + '/' + f))]);
  }, '/persistent/' + name);
  const folder = mkdtempSync(path.join(tmpdir(), 'beatroad-store-'));
  try {
    for (const [file, text] of files) writeFileSync(path.join(folder, file), Buffer.from(text, 'base64'));
    return JSON.parse(tool(['store', '--data', folder, 'dump']));
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// Touches through the DevTools protocol (a phone's screen: Input.dispatchTouchEvent), at
// CSS pixels of the page. A stroke goes through `points` with a frame's pause between moves.
export async function touchStroke(cdp, points) {
  const pause = () => new Promise((r) => setTimeout(r, 34));
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: points[0][0], y: points[0][1] }] });
  for (const [x, y] of points.slice(1)) {
    await pause();
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x, y }] });
  }
  await pause();
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

export async function touchTap(cdp, x, y) { await touchStroke(cdp, [[x, y]]); }

// A data folder where the tutorial was played and the menu opens without an ad or an
// offer over it (the README's recipe for pictures of the menu).
export function menuReadyStore(extra = []) {
  return {
    store: [['TutorialKey', 1], ['rainbowTime', String(Math.floor(Date.now() / 1000))], ...extra],
    settings: { isTestAds: true },
  };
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

// Waits until the page's service worker is active, or fails after `seconds` instead of hanging
// (a worker that never installs leaves navigator.serviceWorker.ready pending for ever).
export async function serviceWorkerReady(page, seconds = 30) {
  const ready = page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  let timer;
  const late = new Promise((resolve) => { timer = setTimeout(() => resolve(false), seconds * 1000); });
  const active = await Promise.race([ready, late]).finally(() => clearTimeout(timer));
  if (!active) throw new Error(`timed out after ${seconds} s waiting for the service worker`);
}

// Waits for the button a script would tap ("Play", "#PauseButton") to show; its centre in
// CSS pixels.
export async function findButton(page, label, seconds = 15) {
  const deadline = Date.now() + seconds * 1000;
  for (;;) {
    const at = await page.evaluate((label) => window.beatroad.button(label), label);
    if (at) return at;
    if (Date.now() > deadline) throw new Error(`no button "${label}" on the page; status ${JSON.stringify(await status(page))}`);
    await new Promise((r) => setTimeout(r, 200));
  }
}

// A click of the mouse on that button.
export async function pressButton(page, label) {
  const at = await findButton(page, label);
  await page.mouse.click(at.x, at.y);
}
