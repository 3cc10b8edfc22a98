// Serves a folder on 127.0.0.1 as the game's page needs it: each file with its own type
// (the wasm as application/wasm, so the browser compiles it while it downloads), checked
// with the server at every use (a rebuilt page is always the one loaded) through its
// validators, so that a file the browser has already costs a "304 Not Modified" and no
// download, and nothing outside the folder.
//
//   node serve.mjs FOLDER [PORT]     PORT 0 picks a free one; the first line printed is the address
import http from "node:http";
import fs from "node:fs";
import path from "node:path";

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".json": "application/json; charset=utf-8",
  ".webmanifest": "application/manifest+json; charset=utf-8",
  ".png": "image/png",
  ".otf": "font/otf",
  ".ttf": "font/ttf",
  ".txt": "text/plain; charset=utf-8",
};

// `extra` maps a path ("/floemark.json") to a text served in place of the folder's file.
export function serve(root, port = 0, extra = {}) {
  root = path.resolve(root);
  const server = http.createServer((req, res) => {
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, "http://x").pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (name.endsWith("/")) name += "index.html";
    if (Object.hasOwn(extra, name) && req.method === "GET") {
      res.writeHead(200, { "Content-Type": types[path.extname(name)] || "text/plain", "Cache-Control": "no-cache" });
      res.end(extra[name]);
      return;
    }
    const file = path.join(root, path.normalize(name));
    if (!file.startsWith(root + path.sep) || (req.method !== "GET" && req.method !== "HEAD")) {
      res.writeHead(req.method === "GET" || req.method === "HEAD" ? 404 : 405).end();
      return;
    }
    fs.stat(file, (err, st) => {
      if (err || !st.isFile()) {
        res.writeHead(404, { "Content-Type": "text/plain" }).end("not found\n");
        return;
      }
      const tag = `"${st.size.toString(16)}-${Math.floor(st.mtimeMs).toString(16)}"`;
      const modified = new Date(Math.floor(st.mtimeMs / 1000) * 1000);
      const validators = { ETag: tag, "Last-Modified": modified.toUTCString(), "Cache-Control": "no-cache" };
      const match = req.headers["if-none-match"];
      const since = Date.parse(req.headers["if-modified-since"] || "");
      if (match !== undefined ? match.split(/\s*,\s*/).includes(tag) : since >= modified.getTime()) {
        res.writeHead(304, validators).end();
        return;
      }
      res.writeHead(200, {
        "Content-Type": types[path.extname(file)] || "application/octet-stream",
        "Content-Length": st.size,
        ...validators,
        "X-Content-Type-Options": "nosniff",
      });
      if (req.method === "HEAD") res.end();
      else fs.createReadStream(file).pipe(res);
    });
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, "127.0.0.1", () => resolve(server));
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [root, port] = process.argv.slice(2);
  if (!root) {
    console.error("usage: node serve.mjs FOLDER [PORT]");
    process.exit(2);
  }
  const server = await serve(root, Number(port || 8080));
  console.log(`http://127.0.0.1:${server.address().port}/`);
}
