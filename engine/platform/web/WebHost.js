// The browser host's side in the page (a --pre-js of the game): the persistent folder on
// IndexedDB, its write-back, the audio unlock on the first gesture. See WebHost.h.
(function () {
  'use strict';
  const mount = '/persistent';

  // Write-back of the page's files to IndexedDB, in two forms. writeNow() hands the files
  // that changed to IndexedDB at once, in the same turn of the event loop as the commit that
  // asked (the host calls it at the end of that frame): a transaction made before the page
  // goes away is kept by the browser, so a closed tab keeps the commit. flush() is emscripten's
  // full reconciliation (FS.syncfs: it reads IndexedDB's list first, so it ends turns later),
  // for when an immediate write could not be made or failed; one asked for while another
  // runs follows it at once. Hiding or leaving the page writes at once too. `state` is read
  // by the page's test hook.
  const state = {ready: false, writes: 0, flushes: 0, pending: false, running: false, lastMs: 0, error: '',
                 failures: 0};
  const maxRetries = 5;  // failed write-backs in a row that are tried again
  const retrySeconds = 0.2;
  let scheduled = false;
  // What IndexedDB holds: path -> modification time (ms) of the copy written.
  let written = {};
  // The store's files are written after every commit whatever their time says: two commits
  // may share a millisecond.
  const storeFile = /\/store[^/]*\.db(-wal|-journal)?$/;

  function localFiles() {
    let files = {};
    IDBFS.getLocalSet({mountpoint: mount}, (error, set) => {
      if (error) throw error;
      files = set.entries;
    });
    return files;
  }
  const times = (files) => Object.fromEntries(Object.entries(files).map(([path, e]) => [path, e.timestamp.getTime()]));

  function failed(error) {
    state.error = String(error);
    state.failures++;
    console.error('store: cannot write the saved progress to the browser storage: ' + state.error);
  }

  function writeNow() {
    const db = IDBFS.dbs[mount];
    if (!state.ready || !db) return flushSoon();
    let files;
    try {
      files = times(localFiles());
    } catch (error) {
      failed(error);
      return flushSoon();
    }
    const changed = Object.keys(files).filter((path) => storeFile.test(path) || written[path] !== files[path]).sort();
    const removed = Object.keys(written).filter((path) => !(path in files)).sort().reverse();
    if (!changed.length && !removed.length) return;
    let transaction;
    try {
      transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
    } catch (error) {  // the database closed under the page (storage cleared)
      failed(error);
      return flushSoon();
    }
    const store = transaction.objectStore(IDBFS.DB_STORE_NAME);
    let broken = null;
    const check = (error) => { if (error && !broken) broken = error; };
    for (const path of changed)
      IDBFS.loadLocalEntry(path, (error, entry) => (error ? check(error) : IDBFS.storeRemoteEntry(store, path, entry, check)));
    for (const path of removed) IDBFS.removeRemoteEntry(store, path, check);
    transaction.oncomplete = () => {
      if (broken) {
        failed(broken);
        flushSoon();
        return;
      }
      for (const path of changed) written[path] = files[path];
      for (const path of removed) delete written[path];
      state.writes++;
      state.failures = 0;
    };
    transaction.onabort = () => {
      failed(transaction.error || broken || 'the write was aborted');
      flushSoon();
    };
    if (transaction.commit) transaction.commit();
  }

  function flush() {
    if (!state.ready) return;
    if (state.running) {
      state.pending = true;
      return;
    }
    state.pending = false;
    state.running = true;
    const started = performance.now();
    const files = times(localFiles());  // what FS.syncfs reads at its start, in this same turn
    FS.syncfs(false, (error) => {
      state.running = false;
      state.flushes++;
      state.lastMs = performance.now() - started;
      if (error) {
        // A file renamed or removed while the write-back ran (a finished download's .part)
        // fails it; the next one, a moment later, writes the folder as it then stands.
        failed(error);
        if (state.failures <= maxRetries) {
          setTimeout(flush, retrySeconds * 1000);
          return;
        }
      } else {
        written = files;
        state.failures = 0;
      }
      if (state.pending) flush();
    });
  }
  function flushSoon() {
    if (scheduled) return;
    scheduled = true;
    setTimeout(() => {
      scheduled = false;
      flush();
    }, 0);
  }
  Module.beatroadStorage = {state, mount, flushNow: flush, flushSoon, writeNow};
  // Leaving or hiding the page may be the last chance to write: at once, in that turn.
  addEventListener('pagehide', writeNow);
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') writeNow();
  });

  Module.preRun = Module.preRun || [];
  Module.preRun.push(() => {
    FS.mkdir(mount);
    FS.mount(IDBFS, {}, mount);
    addRunDependency('beatroad-storage');
    FS.syncfs(true, (error) => {
      if (error) console.error('store: cannot read the saved progress from the browser storage: ' + error);
      else written = times(localFiles());
      state.ready = true;
      removeRunDependency('beatroad-storage');
    });
    // Ask the browser not to evict the saved progress under storage pressure.
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
  });

  // Browsers start Web Audio only from a gesture: every touch, click or key resumes SDL's
  // audio context while it is suspended (the loading screen waits for it).
  function unlockAudio() {
    const context = Module.SDL2 && Module.SDL2.audioContext;
    if (context && context.state === 'suspended') context.resume().catch(() => {});
  }
  for (const type of ['pointerdown', 'touchend', 'keydown', 'mousedown'])
    addEventListener(type, unlockAudio, {capture: true, passive: true});

  // No scrolling, zooming, text selection or context menu may steal a drag on the page.
  const stop = (event) => event.preventDefault();
  addEventListener('touchmove', stop, {passive: false});
  addEventListener('gesturestart', stop, {passive: false});
  addEventListener('contextmenu', stop);
  addEventListener('selectstart', stop);
})();
