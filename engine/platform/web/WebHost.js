// The browser host's side in the page (a --pre-js of the game): the persistent folder on
// IndexedDB, its write-back, the audio unlock on the first gesture. See WebHost.h.
(function () {
  'use strict';
  const mount = '/persistent';

  // Write-back of the page's files to IndexedDB. flushSoon() runs one in the next turn of
  // the event loop (after the commit that asked returned); one asked for while another
  // runs follows it at once. `state` is read by the page's test hook.
  const state = {ready: false, flushes: 0, pending: false, running: false, lastMs: 0, error: ''};
  let scheduled = false;
  function flush() {
    if (!state.ready) return;
    if (state.running) {
      state.pending = true;
      return;
    }
    state.pending = false;
    state.running = true;
    const started = performance.now();
    FS.syncfs(false, (error) => {
      state.running = false;
      state.flushes++;
      state.lastMs = performance.now() - started;
      if (error) {
        state.error = String(error);
        console.error('store: cannot write the saved progress to the browser storage: ' + state.error);
      }
      if (state.pending) flush();
    });
  }
  Module.beatroadStorage = {
    state,
    mount,
    flushNow: flush,
    flushSoon() {
      if (scheduled) return;
      scheduled = true;
      setTimeout(() => {
        scheduled = false;
        flush();
      }, 0);
    },
  };
  // Leaving or hiding the page may be the last chance to write.
  addEventListener('pagehide', flush);
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') flush();
  });

  Module.preRun = Module.preRun || [];
  Module.preRun.push(() => {
    FS.mkdir(mount);
    FS.mount(IDBFS, {}, mount);
    addRunDependency('beatroad-storage');
    FS.syncfs(true, (error) => {
      if (error) console.error('store: cannot read the saved progress from the browser storage: ' + error);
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
