// Songs that are not built in come from the site's song tree over the browser's fetch: a
// failed download tells the player why, in the desktop's words, and Retry fetches it again;
// a downloaded song plays again offline, the page itself then coming from the service worker.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { freePort, launchBrowser, pressButton, serveSite, serviceWorkerReady, status, waitFor } from './browser.mjs';

const song = 'Chrome Comet';  // its music and stage come from the song tree
const songParameter = '&song=' + encodeURIComponent(song);

const failures = [
  {
    what: 'no connection',
    message: /^No connection/,
    prepare: async (page, cdp, site) => `&remote=${encodeURIComponent(`http://127.0.0.1:${await freePort()}/Android/`)}`,
  },
  {
    what: 'server error',
    message: /^The song server had a problem/,
    prepare: async (page) => {
      await page.route('**/server/Android/**', (route) => route.fulfill({ status: 500, body: 'broken' }));
      return '';
    },
  },
  {
    what: 'not enough space',
    message: /^Not enough space/,
    // Headless chromium's navigator.storage.estimate() reports its whole disk whatever quota
    // the DevTools protocol sets, so the page is told of less room than one of the song's
    // archives (1.9 MB) the way a full phone tells it; making room again is the player's.
    prepare: async (page) => {
      await page.addInitScript(() => {
        window.testStorageRoom = 600 * 1024;
        navigator.storage.estimate = async () => ({ quota: window.testStorageRoom + 100 * 1024, usage: 100 * 1024 });
      });
      return '';
    },
    makeRoom: (page) => page.evaluate(() => { window.testStorageRoom = 1e12; }),
  },
];

for (const failure of failures) {
  test(`a download that fails for ${failure.what} says so, and Retry fetches the song once the cause is gone`, async () => {
    const site = await serveSite();
    const browser = await launchBrowser();
    try {
      const page = await browser.context.newPage();
      const cdp = await browser.context.newCDPSession(page);
      const extra = await failure.prepare(page, cdp, site);
      await page.goto(site.url + `?data=fails&nosw${songParameter}${extra}`);
      const failed = await waitFor(page, (s) => s.loadingMessage, 60, `the ${failure.what} message`);
      assert.match(failed.loadingMessage, failure.message);
      assert.equal(failed.scene, 'Menu');
      if (failure.what === 'no connection') return;  // the address of ?remote= stays wrong
      await page.unrouteAll();
      if (failure.makeRoom) await failure.makeRoom(page);
      await pressButton(page, 'Retry');
      await waitFor(page, (s) => s.scene === 'Gameplay', 60, 'the level after Retry');
    } finally {
      await browser.close();
      await site.stop();
    }
  });
}

test('a downloaded song plays again with the server stopped, the page started from the service worker', async () => {
  const site = await serveSite();
  const browser = await launchBrowser();
  try {
    const url = site.url + '?data=offline' + songParameter;
    let page = await browser.context.newPage();
    await page.goto(url);
    await serviceWorkerReady(page);
    await playLevel(page, 'the downloaded song');
    await waitFor(page, (s) => s.storage.writes > 0 && !s.storage.running, 10, 'the write-back');
    const downloaded = (await page.evaluate(() => window.beatroad.log)).filter((l) => l.startsWith('StartDownload At:'));
    assert.ok(downloaded.length > 0, 'the song came from the song tree');
    await page.close({ runBeforeUnload: true });
    await site.stop();

    page = await browser.context.newPage();
    await page.goto(url);
    const again = await playLevel(page, 'the song again, offline');
    assert.equal(again.serviceWorker, true);
    const log = await page.evaluate(() => window.beatroad.log);
    assert.deepEqual(log.filter((l) => l.startsWith('StartDownload At:')), [], 'nothing downloaded again');
  } finally {
    await browser.close();
  }
});

// Waits for the level of ?song=, taps to start it and waits for it to play.
async function playLevel(page, what) {
  await waitFor(page, (s) => s.scene === 'Gameplay' && s.heroLane !== undefined, 60, what);
  for (let tries = 0; tries < 20; tries++) {
    await page.mouse.click(270, 700);
    try {
      return await waitFor(page, (s) => s.playing, 1, 'the level playing');
    } catch { /* the level takes its start tap a moment after it opens */ }
  }
  throw new Error(`${what} did not start; status ${JSON.stringify(await status(page))}`);
}
