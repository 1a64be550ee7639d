// The page's service worker: it keeps the page's own files, and only them,
// for use offline. Each is asked of the server first, so that a new version
// replaces the kept one on the next visit; the kept one answers when the
// server does not.
'use strict';

const store = 'detcomplejos';
const files = ['./', 'index.html', 'page.js', 'page.css', 'xterm.js', 'xterm.css', 'addon-fit.js',
               'detcomplejos.js', 'detcomplejos.wasm', 'manifest.webmanifest', 'icon.svg'];
// The page's files by their paths.
const paths = new Set(files.map((name) => new URL(name, self.registration.scope).pathname));

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(store).then((cache) => cache.addAll(files)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => { event.waitUntil(self.clients.claim()); });

// Answers a request for one of the page's files: the server's, kept for
// later, or the kept one.
async function answer(request) {
  const cache = await caches.open(store);
  const key = new URL(request.url).pathname;
  try {
    const response = await fetch(request);
    if (response.ok) await cache.put(key, response.clone());
    return response;
  } catch (error) {
    const kept = await cache.match(key);
    if (kept) return kept;
    throw error;
  }
}

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== self.location.origin || !paths.has(url.pathname)) return;
  event.respondWith(answer(event.request));
});
