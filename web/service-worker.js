// The offline copy of the game: the page, its program, the farm's files and the icons, in a
// cache named after the build, so the game starts without a network after one visit. A new
// build has a new name: it fills its own cache, then the old one goes.
"use strict";

const BUILD = "@FARM_PAGE_BUILD@";
const CACHE = "farm-" + BUILD;
const FILES = [
  "./",
  "index.html",
  "page.css",
  "page.js",
  "farm.js",
  "farm.wasm",
  "farm.data",
  "manifest.webmanifest",
  "icons/icon-192.png",
  "icons/icon-512.png",
  "icons/icon-maskable-512.png",
];

self.addEventListener("install", (event) => {
  event.waitUntil(
    caches.open(CACHE).then((cache) => cache.addAll(FILES.map((file) => new Request(file, { cache: "reload" }))))
      .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(
        names.filter((name) => name.startsWith("farm-") && name !== CACHE).map((name) => caches.delete(name))))
      .then(() => self.clients.claim()));
});

// The game's own files come from this build's cache (the address's choices do not matter);
// anything else goes to the network.
self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    caches.open(CACHE)
      .then((cache) => cache.match(request, { ignoreSearch: true }))
      .then((cached) => cached || fetch(request)));
});
