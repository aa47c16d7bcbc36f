// The browser program's worker, at /play/sw.js (its scope: /play/): a copy of the game kept for
// playing offline, in a cache named by the build (its identity, and a digest of the files it
// holds), which make_page.py writes in below. It fetches every file of the game when it is
// installed, past the browser's HTTP cache (cache: "reload"), so no older file can slip into a new
// copy; it answers the page's own files from its copy and leaves everything else to the network:
// the server's other pages, the registration, the recorded games (/replay/) are never kept. When it
// takes over it deletes the older copies of its own and nothing else. A worker of a new build
// waits until the page, on the player's word, tells it to take over ("take over").
"use strict";

var CACHE = "plimo-@PLIMO_CACHE_ID@";
// The game's files, by their place under the scope ("./" is the page, whatever its query).
var FILES = @PLIMO_CACHED_FILES@;

self.addEventListener("install", function(event) {
  event.waitUntil(caches.open(CACHE).then(function(cache) {
    return Promise.all(FILES.map(function(name) {
      return fetch(new Request(name, {cache: "reload", credentials: "same-origin"}))
        .then(function(response) {
          if (!response.ok) throw new Error(name + ": HTTP " + response.status);
          return cache.put(name, response);
        });
    }));
  }));
});

self.addEventListener("activate", function(event) {
  event.waitUntil(caches.keys().then(function(names) {
    return Promise.all(names.filter(function(name) {
      return name.indexOf("plimo-") === 0 && name !== CACHE;
    }).map(function(name) { return caches.delete(name); }));
  }));
});

self.addEventListener("message", function(event) {
  if (event.data === "take over") self.skipWaiting();
});

self.addEventListener("fetch", function(event) {
  var request = event.request;
  if (request.method !== "GET") return;
  var url = new URL(request.url);
  var scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || url.pathname.indexOf(scope.pathname) !== 0) return;
  var name = url.pathname.slice(scope.pathname.length) || "./";
  if (FILES.indexOf(name) < 0) return;
  event.respondWith(caches.open(CACHE).then(function(cache) {
    return cache.match(name, {ignoreSearch: true});
  }).then(function(kept) {
    return kept || fetch(request);
  }));
});
