// The page's service worker: it keeps the game's files in the browser's cache under the
// version the build wrote here, so the game starts without the network once it has been
// played, and a new version is taken as soon as one is published (the browser fetches
// this file anew at every start and installs it when it differs: the new version's files
// come into a cache of their own, the old one goes, and the next start runs the new game).
"use strict";
const version = "@FLOEMARK_PAGE_VERSION@";
const files = [@FLOEMARK_PAGE_FILES@];
const cacheName = "floemark-" + version;

self.addEventListener("install", (event) => {
  event.waitUntil(
    caches.open(cacheName)
      .then((cache) => cache.addAll(files.map((f) => new Request(f, { cache: "no-cache" }))))
      .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith("floemark-") && n !== cacheName).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

// The page's own name within the scope: "" for the page itself.
function nameOf(request) {
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return null;
  const name = url.pathname.slice(scope.pathname.length);
  return name === "" ? "index.html" : name;
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const name = nameOf(request);
  if (name === null) return;
  if (name === "floemark.json") {
    // The configuration of whoever serves the page: the newest one while online, the
    // last one seen while offline, and none at all before the first.
    event.respondWith(
      fetch(request, { cache: "no-cache" })
        .then((answer) => {
          if (answer.ok) caches.open(cacheName).then((cache) => cache.put("floemark.json", answer.clone()));
          return answer;
        })
        .catch(() => caches.match("floemark.json", { cacheName }).then((kept) => kept || new Response(""))));
    return;
  }
  if (files.includes(name) || name.startsWith("glyphs/")) {
    // The game's files from the cache; the glyphs a name needed once are kept as they come.
    event.respondWith(
      caches.open(cacheName).then((cache) =>
        cache.match(name).then((kept) => kept || fetch(request).then((answer) => {
          if (answer.ok && name.startsWith("glyphs/")) cache.put(name, answer.clone());
          return answer;
        }))));
  }
});
