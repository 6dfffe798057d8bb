// The page's service worker: keeps the page, the program and the sample pictures in a
// cache so that the page opens and shows them without a network. Cached files are served
// first; scripts/build-web stamps VERSION with the files' digest, and a new version caches
// everything anew and drops the old cache.
'use strict';
const VERSION = 'dev';
const CACHE = 'rorezivi-' + VERSION;
const PAGE = ['index.html', 'page.js', 'page.css', 'rorezivi.js', 'rorezivi.wasm',
  'manifest.webmanifest', 'icons/rorezivi.svg', 'icons/rorezivi-32.png', 'icons/rorezivi-256.png',
  'examples/index.json'];

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    await cache.addAll(PAGE);
    // The samples the open dialog lists; a page without them still works.
    try {
      const list = await (await cache.match('examples/index.json')).json();
      await cache.addAll(list.map((s) => 'examples/' + encodeURIComponent(s.name)));
    } catch (e) { /* no samples */ }
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const key of await caches.keys()) if (key.startsWith('rorezivi-') && key !== CACHE) await caches.delete(key);
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const req = event.request;
  if (req.method !== 'GET' || new URL(req.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    // The page under any address (?file=..., the folder itself) is index.html.
    const hit = req.mode === 'navigate' ? await cache.match('index.html') : await cache.match(req);
    if (hit) return hit;
    return fetch(req);
  })());
});
