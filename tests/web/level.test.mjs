// A level in the browser: a script plays it to the same end as in the headless simulation,
// and on a phone's screen touches steer the hero and press the menu's buttons.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { findButton, launchBrowser, menuReadyStore, seedDataFolder, serveFixtures, serveSite, tool, touchStroke, touchTap,
         waitFor } from './browser.mjs';

const fixtures = path.join(path.dirname(fileURLToPath(import.meta.url)), 'fixtures');

// The script starts the tutorial's chart on Sunny Sidewalk, pauses and resumes through the
// real buttons and, in a quiet stretch, steers the hero into the left lane, where it strikes
// the player's arrows and then meets the opponent's. Its moves stand seconds away from any
// note, so the page's real-time frames end where the simulation's fixed steps do.
test('a scripted level ends with the same result and score as the headless simulation', async () => {
  const script = 'level-lost-in-lane-0.jsonl';
  const folder = mkdtempSync(path.join(tmpdir(), 'beatroad-simulate-'));
  const headless = JSON.parse(tool(['simulate', '--data', folder, '--song', 'Sunny Sidewalk',
                                    '--script', path.join(fixtures, script)]).trim().split('\n').pop());
  rmSync(folder, { recursive: true, force: true });
  const site = await serveSite();
  const browser = await launchBrowser();
  try {
    const page = await browser.context.newPage();
    await serveFixtures(page);
    await page.goto(site.url + `?data=scripted&nosw&song=${encodeURIComponent('Sunny Sidewalk')}&script=fixtures/${script}`);
    const end = await waitFor(page, (s) => s.result !== '', 90, 'the end of the scripted level');
    assert.equal(headless.result, 'lose');
    assert.deepEqual({ result: end.result, score: end.lastScore }, { result: headless.result, score: headless.score });
  } finally {
    await browser.close();
    await site.stop();
  }
});

// A phone's screen (390x844 CSS pixels at ratio 3) with touch and a browser that keeps its
// audio locked until a gesture: the first touch unlocks it, touches press the menu's buttons
// into a level, and drags steer the hero from lane to lane; nothing on the page scrolls or
// zooms under the fingers.
test('on a phone, touches press the menu buttons into a level and a drag steers the hero across the lanes', async () => {
  const site = await serveSite();
  const browser = await launchBrowser({ phone: true, lockedAudio: true });
  try {
    await seedDataFolder(browser, site, 'phone', menuReadyStore());
    const page = await browser.context.newPage();
    const cdp = await browser.context.newCDPSession(page);
    await page.goto(site.url + '?data=phone&nosw');
    await waitFor(page, (s) => s.audioLocked && s.frames > 60, 30, 'the loading screen waiting for a touch');
    assert.deepEqual(await page.evaluate(() => [Module.canvas.width, Module.canvas.height]), [1170, 2532]);
    await touchTap(cdp, 195, 422);
    await waitFor(page, (s) => !s.audioLocked, 10, 'the touch that unlocks the audio');

    const press = async (label) => {
      const at = await findButton(page, label);
      await touchTap(cdp, at.x, at.y);
    };
    await waitFor(page, (s) => s.started && !s.adShowing && s.scene === 'Menu', 20, 'the main menu after its app-open ad');
    await picture(page, 'web-menu.png');
    await press('Play');  // the main menu's: the song menu opens on its first pack
    await findButton(page, 'Buy 200');
    await press('Play');  // the first owned song's card
    await waitFor(page, (s) => s.scene === 'Gameplay' && s.heroLane !== undefined, 30, 'the level');
    await new Promise((r) => setTimeout(r, 1500));  // the level waits a moment before it takes the start tap
    await touchTap(cdp, 195, 600);
    const playing = await waitFor(page, (s) => s.playing, 10, 'the level playing');
    assert.equal(await page.evaluate(() => Module.SDL2.audioContext.state), 'running');

    const lanes = [playing.heroLane];
    await touchStroke(cdp, [[195, 650], [150, 650], [90, 650], [20, 650]]);
    lanes.push((await waitFor(page, (s) => s.heroLane === 0 || !s.playing, 5, 'the hero in the left lane')).heroLane);
    await touchStroke(cdp, [[20, 650], [150, 650], [280, 650], [385, 650]]);
    lanes.push((await waitFor(page, (s) => s.heroLane === 3 || !s.playing, 5, 'the hero in the right lane')).heroLane);
    assert.deepEqual(lanes.slice(1), [0, 3], `lanes ${lanes}`);
    await picture(page, 'web-level.png');
    assert.deepEqual(await page.evaluate(() => [scrollX, scrollY, visualViewport.scale]), [0, 0, 1]);
  } finally {
    await browser.close();
    await site.stop();
  }
});

// BEATROAD_WEB_SCREENSHOTS=DIR: the README's pictures of the page on the phone, in CSS pixels.
async function picture(page, name) {
  if (process.env.BEATROAD_WEB_SCREENSHOTS)
    await page.screenshot({ path: path.join(process.env.BEATROAD_WEB_SCREENSHOTS, name), scale: 'css' });
}
