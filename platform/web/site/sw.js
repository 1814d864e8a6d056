// Caches the site of one build, so that a second visit plays without the network. A new build has a
// new name: it caches itself afresh and drops the caches of the builds before it.
const CACHE = 'melonade-@BUILD@';
// The page's own small files, cached on install.
const SHELL = @SHELL@;
// The program, the packs, the music and the home screen's icon: each cached as it is fetched, so a
// screen keeps the one pack of its density, not all of them.
const ON_DEMAND = @ON_DEMAND@;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(SHELL)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('melonade-') && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== self.location.origin) return;
  const scope = new URL(self.registration.scope);
  const name = url.pathname.startsWith(scope.pathname) ? url.pathname.slice(scope.pathname.length) : '';
  // The page's query holds the game's flags; the page itself is one file.
  event.respondWith(caches.open(CACHE).then((cache) => cache.match(event.request, {ignoreSearch: true}).then((hit) => {
    if (hit) return hit;
    return fetch(event.request).then((response) => {
      if (response.ok && ON_DEMAND.includes(name)) cache.put(event.request, response.clone());
      return response;
    });
  })));
});
