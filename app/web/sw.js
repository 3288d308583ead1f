// The service worker: keeps the game on the device so that it starts without a network. Its cache is
// named after the build's content (the build writes VERSION), holds the page, script, wasm and
// first package from the install on, and the later package once it has been downloaded. A new
// build installs beside the running one and takes over only when no page of the old one is open
// (the next launch), never in the middle of a game; its activation removes the older caches. A
// package is kept only when its size and SHA-256 are the ones the build wrote (PACKS), so that one
// damaged on its way is never served again.
'use strict';
const VERSION = '@VERSION@';
const PACKS = '@PACKS@';
const CACHE = 'scrapbeat-' + VERSION;
const PRECACHE = ['./', 'index.html', 'page.js', 'scrapbeat.js', 'scrapbeat.wasm.gz', 'first.pack.gz',
                  'manifest.webmanifest', 'logo.png', 'icons/icon-192.png', 'icons/icon-512.png',
                  'icons/icon-maskable-512.png', 'icons/apple-touch-icon.png', 'packs.json'];
const LATER = 'rest.pack.gz';

async function intact(name, bytes) {
  const expected = PACKS[name];
  if (!expected) return true;
  if (bytes.byteLength !== expected.size) return false;
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  return Array.from(digest, (byte) => byte.toString(16).padStart(2, '0')).join('') === expected.sha256;
}

// Keeps a package response only when it is whole and what the build made.
async function keep(cache, name, response) {
  const bytes = await response.arrayBuffer();
  if (!(await intact(name, bytes))) return false;
  await cache.put(name, new Response(bytes, { status: response.status, headers: response.headers }));
  return true;
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    await cache.addAll(PRECACHE);
    // A package damaged on its way (and perhaps kept so by the browser's own cache) is asked for once
    // more past that cache; if that fails too the install fails, and is tried again at the next launch.
    for (const name of PRECACHE.filter((file) => file in PACKS)) {
      if (await intact(name, await (await cache.match(name)).arrayBuffer())) continue;
      const again = await fetch(name, { cache: 'reload' });
      if (!again.ok || !(await keep(cache, name, again))) {
        await caches.delete(CACHE);
        throw new Error(name + ' does not match the build');
      }
    }
  })());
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
  const later = url.pathname.endsWith('/' + LATER);
  // A package the page refused is asked for again past every cache.
  const refused = request.cache === 'reload' && Object.keys(PACKS).some((name) => url.pathname.endsWith('/' + name));
  const kept = !refused && (await cache.match(request.mode === 'navigate' ? './' : request, { ignoreSearch: true }));
  // A part asked for of a package that is kept whole: the whole one (the page takes a 200 as a
  // fresh start).
  if (kept) return kept;
  const response = await fetch(request);
  // Kept as it streams to the page (which shows its progress) once it is all there and checked; a
  // download cut short or damaged is not kept.
  if (later && response.status === 200) event.waitUntil(keep(cache, LATER, response.clone()).catch(() => {}));
  return response;
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(answer(event));
});
