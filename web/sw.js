// The page's offline cache: every file of the page is kept at the first visit; a request goes to
// the network first (so a new version is seen at once) and to the cache when there is none.
'use strict';

var kCache = 'zirkopan';
var kFiles = ['./', 'index.html', 'page.js', 'zirkopan.js', 'zirkopan.wasm', 'engl.lex',
  'indo.lex', 'manifest.webmanifest', 'icon-32.png', 'icon-192.png', 'icon-512.png'];

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(kCache).then(function (cache) {
    return cache.addAll(kFiles);
  }).then(function () {
    return self.skipWaiting();
  }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', function (event) {
  if (event.request.method !== 'GET') return;
  event.respondWith(fetch(event.request).then(function (response) {
    if (response.ok) {
      var copy = response.clone();
      caches.open(kCache).then(function (cache) {
        cache.put(event.request, copy);
      });
    }
    return response;
  }, function () {
    return caches.match(event.request, {ignoreSearch: true}).then(function (cached) {
      return cached || Response.error();
    });
  }));
});
