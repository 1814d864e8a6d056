// Caches the site of one build, so that a second visit plays without the network. A new build has a
// new name: it caches itself afresh and drops the caches of the builds before it.
const CACHE = 'melonade-@BUILD@';
const FILES = @FILES@;
// Density packs are cached once a screen that needs them has fetched them.
const PACKS = @PACKS@;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('melonade-') && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== self.location.origin) return;
  // The page's query holds the game's flags; the page itself is one file.
  event.respondWith(caches.open(CACHE).then((cache) => cache.match(event.request, {ignoreSearch: true}).then((hit) => {
    if (hit) return hit;
    return fetch(event.request).then((response) => {
      const name = url.pathname.split('/').pop();
      if (response.ok && PACKS.includes(name)) cache.put(event.request, response.clone());
      return response;
    });
  })));
});
