// Saved progress in the browser: what the game commits is in the page's storage even when the
// page is closed the moment it was committed.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { dumpStore, findButton, launchBrowser, menuReadyStore, pressButton, seedDataFolder, serveSite, status,
         waitFor } from './browser.mjs';

test('the store written in one visit is there after the page is closed and opened again', async () => {
  const site = await serveSite();
  const browser = await launchBrowser();
  try {
    let page = await browser.context.newPage();
    await page.goto(site.url + '?data=kept&nosw');
    await waitFor(page, (s) => s.scene === 'Menu' && s.storage.writes > 0, 20, 'a write-back');
    assert.equal((await status(page)).storage.failures, 0);
    const written = await page.evaluate(() => FS.readFile('/persistent/kept/store.db').length);
    assert.ok(written > 0);
    await page.close({ runBeforeUnload: true });
    page = await browser.context.newPage();
    await page.goto(site.url + '?data=kept&nosw');
    await waitFor(page, (s) => s.scene === 'Menu', 20, 'the menu again');
    // The store and the backup copy the game makes of it at every start.
    const kept = await page.evaluate(() => ['store.db', 'store.backup.db']
      .map((file) => FS.analyzePath('/persistent/kept/' + file).exists));
    assert.deepEqual(kept, [true, true]);
  } finally {
    await browser.close();
    await site.stop();
  }
});

// The song menu's Buy 200 on a player's 650 diamonds: the page is closed (no beforeunload)
// in the same turn of its event loop in which the page first shows the new balance.
test('a song bought with the menu buttons is still bought after the page is closed at once and reopened', async () => {
  const site = await serveSite();
  const browser = await launchBrowser();
  try {
    await seedDataFolder(browser, site, 'buy', menuReadyStore([['DiamondKey', 650]]));
    const url = site.url + '?data=buy&nosw&now=2026-12-24T09:30:00';
    let page = await browser.context.newPage();
    await page.goto(url);
    await waitFor(page, (s) => s.started && !s.adShowing && s.diamonds === 650, 30, 'the main menu with 650 diamonds');
    await pressButton(page, 'Play');
    await findButton(page, 'Buy 200');  // the song menu is open (its free songs marked owned)
    const boughtBefore = boughtSongs(await dumpStore(page, 'buy'));
    await pressButton(page, 'Buy 200');
    await page.evaluate(() => new Promise((resolve) => {
      const bought = () => (window.beatroad.status().diamonds === 450 ? resolve() : setTimeout(bought, 0));
      bought();
    }));
    await page.close();

    page = await browser.context.newPage();
    await page.goto(url);
    const back = await waitFor(page, (s) => s.started, 30, 'the game started again');
    assert.equal(back.diamonds, 450);
    const store = await dumpStore(page, 'buy');
    const bought = boughtSongs(store).filter((key) => !boughtBefore.includes(key));
    assert.equal(bought.length, 1, JSON.stringify(store));
    assert.equal(store.DiamondKey, 450);
  } finally {
    await browser.close();
    await site.stop();
  }
});

function boughtSongs(store) {
  return Object.keys(store).filter((key) => key.startsWith('BoughtKey_') && store[key] === 1);
}
