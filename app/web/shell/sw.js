// beatroad's service worker: the site's own files are kept in a cache at install, so after
// the first visit the page starts without the server (and can be added to the home screen).
// Songs are not cached here: the game keeps every downloaded song in its own storage, and
// those stay playable offline. scripts/web fills in the version (a hash of the files) and the
// list; a new version replaces the old cache once it is installed.
const VERSION = '@VERSION@';
const FILES = @FILES@;
const CACHE = 'beatroad-' + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith('beatroad-') && name !== CACHE)
                                      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// The site's files from the cache first (the page's URL parameters do not matter); anything
// else, the song tree included, from the network as usual.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(request, {ignoreSearch: true}))
    .then((cached) => cached || fetch(request)));
});
