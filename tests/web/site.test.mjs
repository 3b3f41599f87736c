// The page in a real browser: it starts and reaches the menu, and waits for the tap that
// unlocks its audio.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { findButton, launchBrowser, menuReadyStore, seedDataFolder, serveSite, status, waitFor } from './browser.mjs';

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

// A returning player who has set no language gets the browser's: a German browser, a German
// main menu.
test('the menu speaks the browser\'s language', async () => {
  const site = await serveSite();
  const browser = await launchBrowser({ locale: 'de-DE' });
  try {
    await seedDataFolder(browser, site, 'german', menuReadyStore());
    const page = await browser.context.newPage();
    await page.goto(site.url + '?data=german&nosw');
    await waitFor(page, (s) => s.scene === 'Menu', 20, 'the menu');
    await findButton(page, 'Spielen');
    assert.equal(await page.evaluate(() => window.beatroad.button('Play')), null, 'no English Play button');
  } finally {
    await browser.close();
    await site.stop();
  }
});

// Phone browsers start Web Audio only after a gesture: the loading screen says "Tap to start"
// and waits; the tap unlocks the audio and a new installation goes on into the tutorial.
test('the loading screen waits for the tap that unlocks the audio, then the tutorial plays', async () => {
  const site = await serveSite();
  const browser = await launchBrowser({ lockedAudio: true });
  try {
    const page = await browser.context.newPage();
    await page.goto(site.url + '?data=tap&nosw');
    const waiting = await waitFor(page, (s) => s.frames > 7 * 60, 30, 'the loading screen past its own time');
    assert.equal(waiting.audioLocked, true);
    assert.equal(waiting.scene, 'Menu');
    assert.equal(waiting.started, false, 'start-up waits for the tap');
    assert.equal(waiting.loadingScreen, 'Tap to start');
    await page.mouse.click(270, 480);
    await waitFor(page, (s) => !s.audioLocked && s.scene === 'Gameplay', 20, 'the tutorial level');
    assert.equal(await page.evaluate(() => Module.SDL2.audioContext.state), 'running');
    assert.ok((await page.evaluate(() => window.beatroad.log.join('\n'))).includes('audio: emscripten driver'));
  } finally {
    await browser.close();
    await site.stop();
  }
});
