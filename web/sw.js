// Keeps the site's files in the browser after one visit and serves them from
// there, so the program starts and plays without a network. The build writes
// in the version (a digest of every file) and the list of files: a new build
// is a new worker, which fetches the new files beside the old ones and takes
// over only when the page starts again, never under a running program.
"use strict";

const VERSION = "@VOX_SITE_VERSION@";
const FILES = [@VOX_SITE_FILES@];
const CACHE = "voxamelo-" + VERSION;

self.addEventListener("install", (event) => {
  // no-cache: revalidated with the server, so no stale copy from the
  // browser's HTTP cache gets into a new version.
  event.waitUntil(caches.open(CACHE).then((cache) =>
    cache.addAll(FILES.map((name) => new Request(name, { cache: "no-cache" })))));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(
    names.filter((name) => name.startsWith("voxamelo-") && name !== CACHE).map((name) => caches.delete(name)))));
});

// The page asks for this at its start, before the program runs, when a new
// version is waiting.
self.addEventListener("message", (event) => {
  if (event.data && event.data.activate) self.skipWaiting();
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  // The page's address carries a key script's options; its file is the same.
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(request, { ignoreSearch: request.mode === "navigate" }).then((kept) => kept || fetch(request))));
});
