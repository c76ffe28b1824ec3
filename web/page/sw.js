// Keeps the game for offline play. Each build has its own cache, named after the build; a new
// build's worker fills its cache in full before it takes over, then deletes the older caches, so
// a page never mixes the files of two builds. The page loads everything at start, so a worker
// that takes over while the game runs changes nothing until the next start.
'use strict';

const BUILD = '@BUILD@';
const CACHE = 'blockpuzzle-' + BUILD;
const FILES = ['./', 'index.html', 'page.js', 'blockpuzzle.js', 'blockpuzzle.wasm',
  'blockpuzzle.data', 'manifest.webmanifest', 'icon-192.png', 'icon-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // Past the browser's HTTP cache, so the new cache holds this build's files only.
    await cache.addAll(FILES.map((f) => new Request(f, { cache: 'reload' })));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('blockpuzzle-') && name !== CACHE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const hit = await cache.match(request, { ignoreSearch: true });
    if (hit) return hit;
    if (request.mode === 'navigate') {
      const page = await cache.match('index.html');
      try {
        return await fetch(request);
      } catch (e) {
        if (page) return page;
        throw e;
      }
    }
    return fetch(request);
  })());
});
