// The page's offline cache, one for each build, of the files a player needs. The files a build
// makes carry its id in their names (the page's modules, zirkopan-ID.js, zirkopan-ID.wasm, the
// lexicons), so a name is always the same bytes: they come from the cache once there. The page
// itself and the files that keep their names are asked of the server first, past the browser's
// HTTP cache (a file served without Cache-Control would be taken from it for days), and come from
// the cache when the server does not answer within a few seconds or at all. Any other file (the
// test driver's module) is left to the network and never kept. A new build is a new service
// worker (its id is written into this file), which caches its own files and drops the earlier
// builds' caches.
'use strict';

var kCache = 'zirkopan-@ZIRKOPAN_BUILD@';
var kBuildFiles = [@ZIRKOPAN_BUILD_FILES@];
var kPageFiles = [@ZIRKOPAN_PAGE_FILES@];
var kNetworkWaitMs = 3000;

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(kCache).then(function (cache) {
    return cache.addAll(kBuildFiles.concat(kPageFiles.map(function (file) {
      return new Request(file, {cache: 'no-cache'});
    })));
  }).then(function () {
    return self.skipWaiting();
  }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.indexOf('zirkopan') === 0 && name !== kCache;
    }).map(function (name) {
      return caches.delete(name);
    }));
  }).then(function () {
    return self.clients.claim();
  }));
});

self.addEventListener('fetch', function (event) {
  var request = event.request;
  var url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  var name = url.pathname.slice(url.pathname.lastIndexOf('/') + 1);
  var isPage = request.mode === 'navigate';
  if (kBuildFiles.indexOf(name) >= 0) {
    event.respondWith(fromCache(request));
  } else if (isPage || kPageFiles.indexOf(name) >= 0) {
    event.respondWith(fromServer(request, isPage));
  }
});

function fromCache(request) {
  return caches.open(kCache).then(function (cache) {
    return cache.match(request).then(function (cached) {
      return cached || fetch(request).then(function (response) {
        if (response.ok) cache.put(request, response.clone());
        return response;
      });
    });
  });
}

// The server's answer, revalidated past the HTTP cache; the cached copy when the server is slow
// (the page's address may have a query of its own: any copy of the page will do).
function fromServer(request, isPage) {
  var cached = caches.open(kCache).then(function (cache) {
    return cache.match(request, {ignoreSearch: isPage});
  });
  var fresh = fetch(isPage ? request.url : request, {cache: 'no-cache'}).then(function (response) {
    if (response.ok) {
      var copy = response.clone();
      caches.open(kCache).then(function (cache) {
        return cache.put(request, copy);
      });
    }
    return response;
  });
  return new Promise(function (resolve) {
    var timer = setTimeout(function () {
      cached.then(function (copy) {
        if (copy) resolve(copy);
      });
    }, kNetworkWaitMs);
    fresh.then(function (response) {
      clearTimeout(timer);
      resolve(response);
    }, function () {
      clearTimeout(timer);
      cached.then(function (copy) {
        resolve(copy || Response.error());
      });
    });
  });
}
