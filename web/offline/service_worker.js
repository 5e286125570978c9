// The page's service worker: keeps every file of one version of the page in a cache of that
// version, and answers the page's requests from it, so that after one visit the page loads and
// plays with no network. The build puts offlineVersion (a digest of every file) and
// offlineFiles (each file the page build installed) above this code, so any change to the page
// makes a new worker with a cache of its own. A new version waits until the page asks it to
// take over, or until no page of the old one is open; then the old caches go.
/* global offlineVersion, offlineFiles */
'use strict';

// The scope keeps apart copies of the page served from different folders of one site.
const cachePrefix = `vellomar ${self.registration.scope} `;
const cacheName = cachePrefix + offlineVersion;

self.addEventListener('install', (event) => {
  // Straight from the server: a file the browser kept from an older version must not mix in.
  event.waitUntil(caches.open(cacheName).then((cache) =>
    cache.addAll(offlineFiles.map((file) => new Request(file, { cache: 'reload' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith(cachePrefix) && name !== cacheName)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// Only when no other window could still be running on the old version's files.
self.addEventListener('message', (event) => {
  if (event.data !== 'take-over-if-alone') return;
  event.waitUntil(self.clients.matchAll({ type: 'window', includeUncontrolled: true }).then((windows) => {
    if (windows.length <= 1) return self.skipWaiting();
    return undefined;
  }));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The page itself is one file whatever its query (?test, ?time).
  event.respondWith(caches.open(cacheName)
    .then((cache) => cache.match(request, { ignoreSearch: request.mode === 'navigate' }))
    .then((kept) => kept || fetch(request)));
});
