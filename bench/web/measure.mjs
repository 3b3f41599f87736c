// The browser figures of the site in headless chromium (scripts/web-bench), printed as one
// JSON object:
// - siteBytes: bytes the server sent on a first visit (service worker on) until the main
//   menu is interactive: every response with its headers, counted by a proxy in front of
//   scripts/web --serve's server, so what the browser took compressed counts as sent;
// - firstFrameMs: navigation to the first drawn frame, and menuMs: navigation to the end of
//   the start-up screen (its own timed slots and its wait for an app-open ad), over 5 fresh
//   visits;
// - busyStage: the native stage benchmark's scene of 300 arrows (bench/web) at 540x960:
//   per-frame interval, the engine's frame (the game's own work) and drawing, in ms, after a
//   warm-up; workToNative: its mean engine frame over the native benchmark's frame of the same
//   scene at the same pace (BM_StageFramePaced: one frame per display refresh, idle between,
//   as the page's frames come; workToNativeBackToBack: over the back-to-back one). Frames
//   that run once per refresh start cold and take several times as long as frames run back
//   to back, natively as in the page;
// - steppedStage: the native benchmark's own measurement in a page (bench/web/stepped.cpp:
//   headless host, null audio, no drawing), back to back and paced, in microseconds, each
//   over its native figure (backToBackToNative, pacedToNative): the code's own speed;
// - nativeStage: the native benchmark's figures (BM_StageFrame/300 back to back, and paced),
//   in ms;
// - level: the frame intervals of a real level (Sunny Sidewalk, scripted) in steady play.
import { execFileSync } from 'node:child_process';
import { createServer, connect } from 'node:net';
import path from 'node:path';
import { launchBrowser, root, serveFixtures, serveSite, serviceWorkerReady, status, waitFor } from '../../tests/web/browser.mjs';

const quantile = (values, q) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))] : NaN;
};
// The page's clock is coarse (chromium gives performance.now() in steps of 0.1 ms, with
// jitter): the mean of many frames is the figure to compare for work well under that.
const summary = (values) => ({ median: quantile(values, 0.5), mean: values.reduce((a, b) => a + b, 0) / values.length,
                               p95: quantile(values, 0.95), max: Math.max(...values),
                               over50ms: values.filter((v) => v > 50).length, frames: values.length });
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// A TCP proxy on a free port to `port`, counting the bytes that come back from the server.
function countingProxy(port) {
  let bytes = 0;
  const proxy = createServer((client) => {
    const upstream = connect(port, '127.0.0.1');
    upstream.on('data', (chunk) => { bytes += chunk.length; });
    client.pipe(upstream);
    upstream.pipe(client);
    const end = () => { client.destroy(); upstream.destroy(); };
    client.on('error', end);
    upstream.on('error', end);
  });
  return new Promise((resolve) => proxy.listen(0, '127.0.0.1', () => resolve({
    url: `http://127.0.0.1:${proxy.address().port}/`,
    bytes: () => bytes,
    close: () => new Promise((r) => proxy.close(r)),
  })));
}

async function siteBytes(site) {
  const proxy = await countingProxy(site.port);
  const browser = await launchBrowser({ profile: true });
  try {
    const page = await browser.context.newPage();
    await page.goto(proxy.url + '?data=first');
    await waitFor(page, (s) => s.started, 30, 'the main menu');
    await serviceWorkerReady(page);
    await sleep(1000);  // the service worker's own requests end
    return proxy.bytes();
  } finally {
    await browser.close();
    await proxy.close();
  }
}

async function startTimes(site) {
  const firstFrame = [];
  const menu = [];
  for (let i = 0; i < 5; i++) {
    const browser = await launchBrowser();
    try {
      const page = await browser.context.newPage();
      await page.goto(site.url + '?data=times&nosw');
      let started;
      for (let tries = 0; tries < 600 && !started; tries++) {
        const [s, now] = await page.evaluate(() => [window.beatroad.status(), performance.now()]);
        if (s.started) started = { s, now };
        else await sleep(20);
      }
      firstFrame.push(started.s.firstFrameMs);
      menu.push(started.now);
    } finally {
      await browser.close();
    }
  }
  return { firstFrameMs: summary(firstFrame), menuMs: summary(menu) };
}

function frameFigures(frames, from) {
  const take = (values) => values.slice(from);
  const total = frames.work.map((w, i) => w + frames.draw[i]);
  return { intervalMs: summary(take(frames.interval)), workMs: summary(take(frames.work)),
           drawMs: summary(take(frames.draw)), workAndDrawMs: summary(take(total)) };
}

async function busyStage(folder = 'build-web/bench-site') {
  const site = await serveSite(path.join(root, folder));
  const browser = await launchBrowser();
  try {
    const page = await browser.context.newPage();
    await page.goto(site.url + '?nosw');
    // A tap starts the page's audio, and with it the music the arrows fly on.
    const before = await waitFor(page, (s) => s.frames > 10, 30, 'the stage');
    await page.mouse.click(270, 100);
    await waitFor(page, (s) => s.frames > before.frames + 9 * 60 + 1200, 120, 'the warmed-up stage and 1200 frames');
    const s = await status(page);
    const frames = await page.evaluate(() => window.beatroad.frames());
    return { arrowsInFlight: s.arrowsInFlight, ...frameFigures(frames, frames.interval.length - 1200) };
  } finally {
    await browser.close();
    await site.stop();
  }
}

// The stepped page prints its figures on the console as "bench: stepped {...}".
async function steppedStage(folder = 'build-web/bench-site/stepped') {
  const site = await serveSite(path.join(root, folder));
  const browser = await launchBrowser();
  try {
    const page = await browser.context.newPage();
    const figures = new Promise((resolve) => page.on('console', (message) => {
      const line = message.text();
      if (line.startsWith('bench: stepped ')) resolve(JSON.parse(line.slice('bench: stepped '.length)));
    }));
    await page.goto(site.url + '?nosw');
    const timeout = sleep(120000).then(() => { throw new Error('the stepped page gave no figures in 120 s'); });
    return await Promise.race([figures, timeout]);
  } finally {
    await browser.close();
    await site.stop();
  }
}

// BM_StageFrame/300 (back to back) and BM_StageFramePaced/300, reported in microseconds.
function nativeStage() {
  const out = execFileSync(path.join(root, 'build/bench/bench_stage_bench'),
                           ['--benchmark_filter=BM_StageFrame(Paced)?/300', '--benchmark_format=json'], { encoding: 'utf8' });
  const runs = JSON.parse(out).benchmarks;
  const backToBack = runs.find((r) => r.name.startsWith('BM_StageFrame/'));
  const paced = runs.find((r) => r.name.startsWith('BM_StageFramePaced/'));
  return { workMs: backToBack.real_time / 1000, cpuMs: backToBack.cpu_time / 1000, pacedWorkMs: paced.real_time / 1000 };
}

async function level(site) {
  const browser = await launchBrowser();
  try {
    const page = await browser.context.newPage();
    await serveFixtures(page);
    await page.goto(site.url + `?data=level&nosw&song=${encodeURIComponent('Sunny Sidewalk')}` +
                    '&script=fixtures/level-lost-in-lane-0.jsonl');
    await waitFor(page, (s) => s.playing && s.musicSeconds > 5, 60, 'the level playing');
    await sleep(20000);
    const frames = await page.evaluate(() => window.beatroad.frames());
    return frameFigures(frames, frames.interval.length - 20 * 60);
  } finally {
    await browser.close();
  }
}

// The stage's figures, the page's frames beside the native benchmark's.
async function stageFigures() {
  const figures = { busyStage: await busyStage(), steppedStage: await steppedStage() };
  const native = figures.nativeStage = nativeStage();
  figures.busyStage.workToNative = figures.busyStage.workMs.mean / native.pacedWorkMs;
  figures.busyStage.workToNativeBackToBack = figures.busyStage.workMs.mean / native.workMs;
  figures.steppedStage.backToBackToNative = figures.steppedStage.backToBackUs / 1000 / native.workMs;
  figures.steppedStage.pacedToNative = figures.steppedStage.pacedUs / 1000 / native.pacedWorkMs;
  return figures;
}

// --site-only: the first visit's bytes alone; --stage-only: the stage's figures alone.
if (process.argv.includes('--stage-only')) {
  console.log(JSON.stringify(await stageFigures(), null, 1));
} else {
  const site = await serveSite();
  try {
    const figures = { siteBytes: await siteBytes(site) };
    if (!process.argv.includes('--site-only')) {
      Object.assign(figures, await startTimes(site));
      Object.assign(figures, await stageFigures());
      figures.level = await level(site);
    }
    console.log(JSON.stringify(figures, null, 1));
  } finally {
    await site.stop();
  }
}
