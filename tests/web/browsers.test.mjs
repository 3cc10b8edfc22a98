// The page on every kind of browser and screen, without a server of its own: a start
// without the network once it has been played, a new version taken when it is published,
// the browsers that cannot run the game or keep nothing, every shape of screen, and a
// tablet whose player steers on the ships. Screenshots go to build/web-tests/.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { Game, launch, pageDir, screens, servePage } from "./game.mjs";
import { serve } from "./serve.mjs";

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser?.close();
});

// A copy of the page in a folder of the test's own, to publish a new version into.
function copyOfPage() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "floemark-page-"));
  for (const f of fs.readdirSync(pageDir)) {
    const from = path.join(pageDir, f);
    if (fs.statSync(from).isFile()) fs.copyFileSync(from, path.join(dir, f));
    else fs.cpSync(from, path.join(dir, f), { recursive: true });
  }
  return dir;
}

// Until `test(arg)`, run in the page, resolves true, for at most `seconds`.
async function until(game, test, arg, seconds, what) {
  const end = Date.now() + seconds * 1000;
  while (!(await game.page.evaluate(test, arg))) {
    if (Date.now() > end) throw new Error(`${what} did not come within ${seconds} s`);
    await new Promise((r) => setTimeout(r, 200));
  }
}

// The page's worker keeps the version `name` alone, settled: installed, active and in
// charge of the page, no other on its way.
const keepsOnly = async (name) => {
  const r = await navigator.serviceWorker?.getRegistration();
  const settled = r?.active?.state === "activated" && !r.installing && !r.waiting;
  return !!settled && navigator.serviceWorker.controller?.state === "activated" && (await caches.keys()).join() === name;
};

describe("a page played once", () => {
  test("starts again without the network, and takes a new version once it is published", async (t) => {
    const dir = copyOfPage();
    let server = await serve(dir, 0, {});
    const port = server.address().port;
    const url = `http://127.0.0.1:${port}/`;
    // A phone's screen at one device pixel to a CSS pixel: with three, SwiftShader's
    // frames keep the page's thread so busy that the worker's answers come late.
    const context = await browser.newContext({ viewport: screens.phone.viewport });
    try {
      const game = await Game.open(context, url);
      await game.until("first-run", 60);
      const version = fs.readFileSync(path.join(dir, "version.txt"), "utf8").trim();
      await until(game, keepsOnly, "floemark-" + version, 30, "the page's cache");
      // The browser was asked to keep the page's storage, where the profile lives.
      assert.equal(await game.page.evaluate(() => typeof Module.floemarkPersisted), "boolean");

      // Offline: nothing answers at the page's address any more; the page, the game and
      // its fonts come from the cache.
      await new Promise((done) => server.close(done));
      server.closeAllConnections?.();
      const started = Date.now();
      await game.reload();
      await game.until("first-run", 60);
      t.diagnostic(`offline start to the language screen: ${Date.now() - started} ms`);
      assert.deepEqual(game.errors, []);
      await game.shot("20-offline");
      // Its look for a newer version found no server.
      for (let i = 0; i < 100 && !game.console.some((l) => /offline starts/.test(l)); ++i) await game.nextFrames(6);
      assert.ok(game.console.some((l) => /offline starts/.test(l)), "the page looked for a newer version");
      server = await serve(dir, port, {});

      // A new version is published (a changed page, the worker the build writes for it):
      // the next start installs it, the one after runs it, and the old cache goes.
      fs.writeFileSync(path.join(dir, "index.html"),
        fs.readFileSync(path.join(dir, "index.html"), "utf8").replace("</body>", "<i id=newer></i></body>"));
      const newer = "0123456789abcdef";
      fs.writeFileSync(path.join(dir, "sw.js"), fs.readFileSync(path.join(dir, "sw.js"), "utf8").replace(version, newer));
      await game.reload();
      await until(game, keepsOnly, "floemark-" + newer, 30, "the new version");
      await game.reload();
      assert.equal(await game.page.evaluate(() => !!document.getElementById("newer")), true);
      await game.until("first-run", 60);
    } finally {
      await context.close();
      server.close();
      fs.rmSync(dir, { recursive: true, force: true });
    }
  });

  test("is served with validators, so a file the browser has costs no download", async () => {
    const { server, url } = await servePage(null);
    try {
      const first = await fetch(url + "floemark.wasm");
      assert.equal(first.status, 200);
      await first.arrayBuffer();
      const tag = first.headers.get("etag");
      assert.ok(tag);
      assert.ok(first.headers.get("last-modified"));
      const again = await fetch(url + "floemark.wasm", { headers: { "If-None-Match": tag } });
      assert.equal(again.status, 304);
      assert.equal((await again.arrayBuffer()).byteLength, 0);
    } finally {
      server.close();
    }
  });
});

describe("a browser that cannot run the game or keep it", () => {
  // What each browser lacks, as a script that runs before the page's own.
  const cases = [
    {
      what: "without WebAssembly says so and starts nothing",
      lacks: () => { delete window.WebAssembly; },
      words: /WebAssembly/,
      plays: false,
    },
    {
      what: "without IndexedDB plays on and says that progress is not kept",
      lacks: () => { Object.defineProperty(window, "indexedDB", { value: undefined }); },
      words: /progress lasts only until you close it/,
      plays: true,
    },
    {
      what: "with site data blocked plays on and says that progress is not kept",
      lacks: () => {
        IDBFactory.prototype.open = () => {
          throw new DOMException("The user denied permission to access the database.", "SecurityError");
        };
      },
      words: /progress lasts only until you close it/,
      plays: true,
    },
  ];
  for (const c of cases)
    test(c.what, async () => {
      const { server, url } = await servePage(null);
      const context = await browser.newContext(screens.phone);
      await context.addInitScript(c.lacks);
      try {
        const game = await Game.open(context, url);
        const shown = () => game.page.evaluate(() =>
          [...document.querySelectorAll("#why, #notice")].map((e) => e.textContent).join(" "));
        await game.page.waitForFunction((w) =>
          [...document.querySelectorAll("#why, #notice")].some((e) => new RegExp(w).test(e.textContent)),
          c.words.source, { timeout: 60000 });
        if (c.plays) await game.until("first-run", 60);
        else assert.equal(await game.ask("state"), "not started");
        assert.match(await shown(), c.words);
        await game.shot("21-" + c.what.split(" ").slice(0, 3).join("-"));
      } finally {
        await context.close();
        server.close();
      }
    });

  test("speaks the player's language", async () => {
    const { server, url } = await servePage(null);
    const context = await browser.newContext({ ...screens.phone, locale: "pt-BR" });
    await context.addInitScript(() => { delete window.WebAssembly; });
    try {
      const game = await Game.open(context, url);
      await game.page.waitForFunction(() => /WebAssembly/.test(document.getElementById("why").textContent));
      assert.match(await game.page.evaluate(() => document.getElementById("why").textContent), /navegador/);
    } finally {
      await context.close();
      server.close();
    }
  });
});

describe("every shape of screen", () => {
  for (const [name, device] of Object.entries(screens))
    test(`shows the game on a ${name} (${device.viewport.width}x${device.viewport.height})`, async () => {
      const { server, url } = await servePage(null);
      const context = await browser.newContext(device);
      try {
        const game = await Game.open(context, url);
        await game.until("first-run", 60);
        await game.nextFrames(30);
        const turn = await game.page.evaluate(() => {
          const e = document.getElementById("turn");
          return { shown: getComputedStyle(e).display !== "none", words: e.textContent };
        });
        // A phone on its side is too short for the game's words: the player is asked to
        // turn it; every other screen shows the game.
        if (name === "sidewaysPhone") assert.deepEqual(turn, { shown: true, words: "Turn your phone upright to play" });
        else assert.equal(turn.shown, false);
        await game.shot("40-" + name);
        assert.deepEqual(game.errors, []);
      } finally {
        await context.close();
        server.close();
      }
    });
});

describe("a tablet's player", () => {
  test("steers with the fingers on the ships through the lesson", async () => {
    const { server, url } = await servePage(null);
    const context = await browser.newContext(screens.tablet);
    try {
      const game = await Game.open(context, url);
      await game.toNameWindow();
      await game.typeName("Tablet Pilot");
      await game.tap("tutorial0_WindowNameButton");
      await game.lesson({ onShips: true });
      await game.shot("31-tablet-menu");
      assert.equal((await game.state()).level, 1);
    } finally {
      await context.close();
      server.close();
    }
  });
});

describe("full screen", () => {
  test("follows F11 in step with the browser, press after press", async () => {
    const { server, url } = await servePage(null);
    const context = await browser.newContext(screens.desktop);
    try {
      const game = await Game.open(context, url);
      await game.until("first-run", 60);
      const full = () => game.page.evaluate(() => !!document.fullscreenElement);
      const f11 = async (want) => {
        await game.page.keyboard.press("F11");
        await game.page.waitForFunction((w) => !!document.fullscreenElement === w, want, { timeout: 5000 })
          .catch(() => {});
        await game.nextFrames(5);
        assert.equal(await full(), want);
      };
      for (const want of [true, false, true]) await f11(want);
      // The player leaves full screen the browser's way (Escape, which the page never
      // hears): the next F11 asks for it again, not to leave what is already left.
      await game.page.evaluate(() => document.exitFullscreen());
      await game.page.waitForFunction(() => !document.fullscreenElement, null, { timeout: 5000 });
      await game.nextFrames(5);
      await f11(true);
      await f11(false);
      assert.deepEqual(game.errors, []);
    } finally {
      await context.close();
      server.close();
    }
  });

  test("is offered to a phone's player by the first tap", async () => {
    const { server, url } = await servePage(null);
    const context = await browser.newContext(screens.phone);
    try {
      const game = await Game.open(context, url);
      await game.until("first-run", 60);
      assert.equal(await game.page.evaluate(() => !!document.fullscreenElement), false);
      await game.tap("LanguageConfirm");
      await game.page.waitForFunction(() => !!document.fullscreenElement, null, { timeout: 5000 });
      await game.until("policy", 10);
    } finally {
      await context.close();
      server.close();
    }
  });
});

describe("a name in another script", () => {
  test("is drawn from the glyph pages it needs, never as boxes", async () => {
    const { server, url } = await servePage(null);
    const context = await browser.newContext(screens.phone);
    try {
      const game = await Game.open(context, url);
      const fetched = [];
      game.page.on("request", (r) => { if (/\/glyphs\//.test(r.url())) fetched.push(path.basename(r.url())); });
      await game.toNameWindow();
      // Japanese and Chinese: two pages of Unifont, neither in the first download.
      await game.typeName("宇宙パイロット");
      await game.untilGlyphs();
      assert.deepEqual([...new Set(fetched.filter((f) => f.endsWith(".otf")))].sort(), ["unifont-0030.otf", "unifont-005b.otf"]);
      assert.equal((await game.fieldInput()).value, "宇宙パイロット");
      await game.shot("50-name-in-glyph-pages");
      assert.equal(await game.ask("marks"), "0", "every character is drawn, none as the replacement mark");
      await game.tap("tutorial0_WindowNameButton");
      await game.until("says:tutorial0_welcome2", 20);
    } finally {
      await context.close();
      server.close();
    }
  });

  // The emoji of Unifont's upper planes come the same way: a page of their own, on demand.
  // What no font has (a private use character) shows as one mark, and a variation
  // selector takes no room and fetches nothing.
  test("with emoji is drawn from the upper planes' page; what no font has is one mark", async () => {
    const { server, url } = await servePage(null);
    const context = await browser.newContext(screens.phone);
    try {
      const game = await Game.open(context, url);
      const fetched = [];
      game.page.on("request", (r) => { if (/\/glyphs\//.test(r.url())) fetched.push(path.basename(r.url())); });
      await game.toNameWindow();
      await game.typeName("Ana \u{1F680}\u2764\uFE0F");
      await game.untilGlyphs();
      // The rocket's page of the upper planes, and the heart's of the basic plane's symbols.
      assert.deepEqual([...new Set(fetched.filter((f) => f.endsWith(".otf")))].sort(), ["unifont-0027.otf", "unifont-01f6.otf"]);
      assert.equal(await game.ask("marks"), "0", "the rocket and the heart are drawn");
      await game.shot("51-name-with-emoji");
      await game.commitText("\uE000");
      await game.nextFrames(2);
      await game.untilGlyphs();
      assert.equal((await game.fieldInput()).value, "Ana \u{1F680}\u2764\uFE0F\uE000");
      assert.equal(await game.ask("marks"), "1");
    } finally {
      await context.close();
      server.close();
    }
  });

  // The page's input and the game's field stop at the same length, counted alike (UTF-16
  // units: an emoji is two): the input takes the field's limit as its maxlength.
  test("stops at the field's own length in the page's input", async () => {
    const { server, url } = await servePage(null);
    const context = await browser.newContext(screens.phone);
    try {
      const game = await Game.open(context, url);
      await game.toNameWindow();
      await game.tapField();
      assert.equal(await game.page.evaluate(() => document.getElementById("name").maxLength), 20);
      // 18 letters and a rocket are 20 units; the letter after them is one too many.
      await game.commitText("ABCDEFGHIJKLMNOPQR\u{1F680}S");
      await game.nextFrames(2);
      const typed = (await game.fieldInput()).value;
      assert.equal(typed, "ABCDEFGHIJKLMNOPQR\u{1F680}");
      const field = await game.page.evaluate(() => Module.ccall("floemark_text", "string", ["string", "string"], ["", ""]));
      assert.equal(field, typed, "the game's field holds what the input shows");
    } finally {
      await context.close();
      server.close();
    }
  });
});
