// The service worker: keeps the game on the device so that it starts without a network. Its cache is
// named after the build's content (the build writes VERSION), holds the page, script, wasm and the
// menu's package from the install on, and stage 1's and the later stages' packages once they have
// been downloaded. A new
// build installs beside the running one and takes over only when no page of the old one is open
// (the next launch), never in the middle of a game; its activation removes the older caches.
'use strict';
const VERSION = '@VERSION@';
const CACHE = 'scrapbeat-' + VERSION;
const PRECACHE = ['./', 'index.html', 'loader.js', 'packages.js', 'page.js', 'scrapbeat.js.gz', 'scrapbeat.wasm.gz', 'first.pack.gz',
                  'manifest.webmanifest', 'logo.svg', 'icons/icon-192.png', 'icons/icon-512.png',
                  'icons/icon-maskable-512.png', 'icons/apple-touch-icon.png'];
const LATER = ['stage1.pack.gz', 'rest.pack.gz'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(PRECACHE)));
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith('scrapbeat-') && name !== CACHE) await caches.delete(name);
    // The first install serves the page that installed it, so that its later package is kept.
    await self.clients.claim();
  })());
});

async function answer(event) {
  const request = event.request;
  const cache = await caches.open(CACHE);
  const url = new URL(request.url);
  const later = LATER.find((file) => url.pathname.endsWith('/' + file));
  const kept = await cache.match(request.mode === 'navigate' ? './' : request, { ignoreSearch: true });
  // A part asked for of a package that is kept whole: the whole one (the page takes a 200 as a
  // fresh start).
  if (kept) return kept;
  const response = await fetch(request);
  // Kept as it streams to the page (which shows its progress); a download cut short is not kept.
  if (later && response.status === 200) event.waitUntil(cache.put(later, response.clone()).catch(() => {}));
  return response;
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(answer(event));
});
