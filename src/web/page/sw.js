// Keeps the page working without a network once it has been visited: every
// file of the page is kept at install and served from the cache.
const CACHE = 'gunes-hesap-' + "@VERSION@";
const FILES = [/* @FILES@ */];

self.addEventListener('install', (event) => {
  // The page's own files straight from the cache, without starting this
  // script for each (where the browser can): a page's address with a query
  // is left to the fetch handler below, which ignores the query.
  if (event.addRoutes && self.URLPattern) {
    const page = new URLPattern({ protocol: location.protocol.slice(0, -1), hostname: location.hostname,
                                  port: location.port, search: '' });
    event.addRoutes([{ condition: { requestMethod: 'GET', urlPattern: page }, source: { cacheName: CACHE } }])
      .catch(() => {});  // then the fetch handler serves them all
  }
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('gunes-hesap-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  const url = new URL(event.request.url);
  if (url.origin !== location.origin) return;
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(event.request, { ignoreSearch: true }).then((hit) => hit || fetch(event.request))));
});
