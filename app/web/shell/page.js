// The page's side of beatroad (a --pre-js of the game): its URL parameters as the game's
// command line, the test hook on window, the service worker. See app/web/main.cpp.
(function () {
  'use strict';
  const params = new URLSearchParams(location.search);
  const args = [];
  // A data folder name is one plain path segment of the page's storage.
  const data = params.get('data');
  if (data !== null) {
    if (!/^[A-Za-z0-9_-]{1,64}$/.test(data)) throw new Error('beatroad: ?data= takes letters, digits, - and _ only');
    args.push('--data', '/persistent/' + data);
  }
  for (const name of ['now', 'song', 'difficulty']) {
    if (params.has(name)) args.push('--' + name, params.get(name));
  }
  // The song archives come from the site's own file-server tree unless ?remote= says otherwise.
  args.push('--remote-base', params.get('remote') || new URL('server/Android/', location.href).href);
  Module.arguments = args;

  // ?script=FILE: an input script beside the page, fetched into the page's files before start.
  const script = params.get('script');
  if (script !== null) {
    args.push('--script', '/tmp/script');
    Module.preRun = Module.preRun || [];
    Module.preRun.push(() => {
      addRunDependency('beatroad-script');
      fetch(new URL(script, location.href)).then((response) => {
        if (!response.ok) throw new Error('HTTP ' + response.status);
        return response.arrayBuffer();
      }).then((bytes) => {
        FS.writeFile('/tmp/script', new Uint8Array(bytes));
      }).catch((error) => {
        console.error('beatroad: cannot load the script ' + script + ': ' + error.message);
      }).finally(() => removeRunDependency('beatroad-script'));
    });
  }

  // Log lines, kept for the test hook as well as shown in the console.
  const log = [];
  const keep = (line) => {
    log.push(line);
    if (log.length > 2000) log.splice(0, log.length - 2000);
  };
  Module.print = (line) => { keep(line); console.log(line); };
  Module.printErr = (line) => { keep(line); console.warn(line); };
  Module.canvas = document.getElementById('canvas');

  // The test hook: window.beatroad.status() is the game's JSON status plus the storage's.
  window.beatroad = {
    log,
    ready: false,
    status() {
      if (!this.ready) return {scene: '', ready: false};
      const status = JSON.parse(UTF8ToString(Module._beatroad_status()));
      status.ready = true;
      status.storage = Module.beatroadStorage.state;
      status.firstFrameMs = this.firstFrameMs;
      status.serviceWorker = !!(navigator.serviceWorker && navigator.serviceWorker.controller);
      return status;
    },
    // Where the button a script would tap ("Play", "#PauseButton") stands on the page, in CSS
    // pixels from the page's top left; null when none shows.
    button(target) {
      if (!this.ready) return null;
      const size = lengthBytesUTF8(target) + 1;
      const text = _malloc(size);
      stringToUTF8(target, text, size);
      const centre = JSON.parse(UTF8ToString(Module._beatroad_button(text)));
      _free(text);
      if (!centre) return null;
      const scale = Module.canvas.clientWidth / Module.canvas.width;
      return {x: centre.x * scale, y: centre.y * scale};
    },
    // The last frames' timings in milliseconds: {interval, work, draw} (WebHost.h).
    frames() {
      return this.ready ? JSON.parse(UTF8ToString(Module._beatroad_frames())) : {interval: [], work: [], draw: []};
    },
  };
  Module.onRuntimeInitialized = () => { window.beatroad.ready = true; };
  // The first frame drawn: the first animation frame after main started the loop.
  Module.postRun = Module.postRun || [];
  Module.postRun.push(() => requestAnimationFrame(() => {
    window.beatroad.firstFrameMs = performance.now();  // milliseconds since the navigation began
    const loading = document.getElementById('loading');
    if (loading) loading.remove();
  }));

  // Offline after the first visit: browsers allow service workers on https and localhost.
  // Registered once the game runs, so that the worker's copy of the site revalidates what the
  // page has just loaded (the server answers 304) instead of fetching it all a second time.
  if ('serviceWorker' in navigator && window.isSecureContext && !params.has('nosw')) {
    Module.postRun.push(() => navigator.serviceWorker.register('sw.js')
      .catch((error) => console.warn('beatroad: no offline copy: ' + error.message)));
  }
})();
