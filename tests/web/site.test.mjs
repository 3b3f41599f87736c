// The page in a real browser: it starts, reaches the menu, waits for the tap that unlocks
// its audio, keeps its progress across a reload, and follows a phone's screen.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser, serveSite, status, waitFor } from './browser.mjs';

test('the page draws its first frame within 2 s and reaches the menu', async () => {
  const site = await serveSite();
  const browser = await launchBrowser();
  try {
    const page = await browser.context.newPage();
    await page.goto(site.url + '?data=first&nosw');
    const menu = await waitFor(page, (s) => s.scene === 'Menu' && s.firstFrameMs > 0, 20, 'the menu');
    assert.ok(menu.firstFrameMs <= 2000, `first frame after ${menu.firstFrameMs} ms`);
    assert.equal(menu.diamonds, 0);
  } finally {
    await browser.close();
    await site.stop();
  }
});

// Browsers start audio only after a gesture; where this one allows it at once (headless
// Chromium may), the level simply starts with the audio running.
test('the loading screen waits for the tap that unlocks the audio, then the tutorial plays', async () => {
  const site = await serveSite();
  const browser = await launchBrowser();
  try {
    const page = await browser.context.newPage();
    await page.goto(site.url + '?data=tap&nosw');
    const loaded = await waitFor(page, (s) => s.frames > 5 * 60, 30, 'the end of the loading screen');
    if (loaded.audioLocked) {
      assert.equal(loaded.scene, 'Menu');
      await page.mouse.click(270, 480);
    }
    // A new installation goes on into the tutorial level, its music playing on Web Audio.
    await waitFor(page, (s) => !s.audioLocked && s.scene === 'Gameplay', 20, 'the tutorial level');
    assert.equal(await page.evaluate(() => Module.SDL2.audioContext.state), 'running');
    assert.ok((await page.evaluate(() => window.beatroad.log.join('\n'))).includes('audio: emscripten driver'));
  } finally {
    await browser.close();
    await site.stop();
  }
});

test('the store written in one visit is there after the page is closed and opened again', async () => {
  const site = await serveSite();
  const browser = await launchBrowser();
  try {
    let page = await browser.context.newPage();
    await page.goto(site.url + '?data=kept&nosw');
    await waitFor(page, (s) => s.scene === 'Menu' && s.storage.flushes > 0 && !s.storage.running, 20, 'a write-back');
    const written = await page.evaluate(() => FS.readFile('/persistent/kept/store.db').length);
    assert.ok(written > 0);
    await page.close({ runBeforeUnload: true });
    page = await browser.context.newPage();
    await page.goto(site.url + '?data=kept&nosw');
    await waitFor(page, (s) => s.scene === 'Menu', 20, 'the menu again');
    const kept = await page.evaluate(() => FS.analyzePath('/persistent/kept/store.db').exists);
    assert.equal(kept, true);
  } finally {
    await browser.close();
    await site.stop();
  }
});

test('on a phone (390x844 CSS pixels at ratio 3, touch) the canvas draws every device pixel', async () => {
  const site = await serveSite();
  const browser = await launchBrowser();
  try {
    const page = await browser.context.newPage();
    const cdp = await browser.context.newCDPSession(page);
    await cdp.send('Emulation.setDeviceMetricsOverride', { width: 390, height: 844, deviceScaleFactor: 3, mobile: true });
    await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    await page.goto(site.url + '?data=phone&nosw');
    await waitFor(page, (s) => s.frames > 5 * 60, 30, 'the loading screen on the phone');
    const canvas = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    assert.deepEqual(canvas, [1170, 2532]);
    // A touch (not a click) unlocks the audio when it is locked; the tutorial starts.
    for (const type of ['touchStart', 'touchEnd'])
      await cdp.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x: 195, y: 422 }] });
    await waitFor(page, (s) => !s.audioLocked && s.scene === 'Gameplay', 20, 'the tutorial after a touch');
    // A drag across the level moves no page: nothing scrolls or zooms.
    for (const [type, x] of [['touchStart', 100], ['touchMove', 200], ['touchMove', 300], ['touchEnd', 300]])
      await cdp.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y: 600 }] });
    assert.deepEqual(await page.evaluate(() => [scrollX, scrollY, visualViewport.scale]), [0, 0, 1]);
    if (process.env.BEATROAD_WEB_SCREENSHOT) {
      await new Promise((r) => setTimeout(r, 4000));
      await page.screenshot({ path: process.env.BEATROAD_WEB_SCREENSHOT });
    }
  } finally {
    await browser.close();
    await site.stop();
  }
});
