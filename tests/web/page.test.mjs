// The game's page in headless Chromium against the local Parse Server named by
// $FLOEMARK_TEST_CONFIG (scripts/backend start): the first run played by touch, a mission
// won, the profile kept across a reload and on the server, and a page whose server is
// gone that still plays. Screenshots of each screen go to build/web-tests/.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import net from "node:net";
import path from "node:path";
import zlib from "node:zlib";
import { Game, launch, pageDir, screens, servePage, tabSwitcher } from "./game.mjs";

const configPath = process.env.FLOEMARK_TEST_CONFIG;
const serverConfig = configPath && fs.existsSync(configPath) ? fs.readFileSync(configPath, "utf8") : null;

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser?.close();
});

// A loopback port with nothing listening on it.
function closedPort() {
  return new Promise((resolve) => {
    const s = net.createServer();
    s.listen(0, "127.0.0.1", () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
  });
}

describe("the page", () => {
  test("loads as the game alone and shows the first run's language screen", async (t) => {
    const { server, url } = await servePage(null);
    const context = await browser.newContext(screens.phone);
    // Every file of the page the browser asks for, the service worker's too.
    const fetched = new Set();
    context.on("request", (r) => {
      if (r.url().startsWith(url)) fetched.add(new URL(r.url()).pathname.slice(1) || "index.html");
    });
    try {
      const game = await Game.open(context, url);
      assert.equal(await game.page.title(), "Floemark");
      const manifest = await game.page.evaluate(async () => {
        const link = document.querySelector('link[rel="manifest"]');
        return (await fetch(link.href)).json();
      });
      assert.equal(manifest.name, "Floemark");
      assert.equal(manifest.display, "fullscreen");
      assert.ok(manifest.icons.some((i) => i.sizes === "512x512"));
      // A home screen that crops icons to its own shape has one made for it.
      assert.ok(manifest.icons.some((i) => i.purpose === "maskable" && i.sizes === "512x512"));
      await game.until("first-run", 60);
      const { firstFrame, now } = await game.timings();
      t.diagnostic(`navigation to the first frame ${firstFrame} ms, to the language screen ${now} ms`);
      // The canvas fills the window, and nothing else shows.
      const layout = await game.page.evaluate(() => {
        const c = document.getElementById("canvas").getBoundingClientRect();
        return { w: c.width, h: c.height, loading: getComputedStyle(document.getElementById("loading")).display };
      });
      assert.deepEqual(layout, { w: screens.phone.viewport.width, h: screens.phone.viewport.height, loading: "none" });
      await game.shot("01-language");
      assert.deepEqual(game.errors, []);
      // Nothing the page asks for is missing (a page without a server of its own included).
      assert.deepEqual(game.console.filter((line) => /Failed to load resource/.test(line)), []);
      // A first visit downloads at most 1.5 MB, compressed as a server would: the fonts as
      // far as the eight languages write them, and no page of further glyphs.
      const files = [...fetched].filter((f) => fs.existsSync(path.join(pageDir, f)) && fs.statSync(path.join(pageDir, f)).isFile());
      assert.ok(files.includes("floemark.wasm") && files.includes("floemark.data"), files.join(" "));
      assert.deepEqual(files.filter((f) => f.startsWith("glyphs/") && f !== "glyphs/pages.txt"), []);
      const sizes = files.map((f) => fs.readFileSync(path.join(pageDir, f))).map((b) => [b.length, zlib.gzipSync(b, { level: 9 }).length]);
      const raw = sizes.reduce((a, [r]) => a + r, 0), gzip = sizes.reduce((a, [, g]) => a + g, 0);
      t.diagnostic(`first visit: ${files.length} files, ${raw} B raw, ${gzip} B gzip -9 (${files.sort().join(" ")})`);
      assert.ok(gzip <= 1500000, `the first download is ${gzip} B gzip`);
      // The language tapped is marked with a check: the game's own sign, in the first
      // download too, drawn at once and without a page of further glyphs.
      await game.tap("Language_pl");
      await game.page.waitForFunction(() => Module.floemarkQuery("language") === "pl", null, { polling: "raf", timeout: 5000 });
      await game.untilGlyphs();
      assert.deepEqual([...fetched].filter((f) => f.endsWith(".otf")), []);
      assert.equal(await game.ask("marks"), "0");
    } finally {
      await context.close();
      server.close();
    }
  });
});

describe("a new player on the server", { skip: serverConfig ? false : "FLOEMARK_TEST_CONFIG names no server" }, () => {
  let server, url, context, game;
  // The glyph pages the page asks for.
  const glyphPages = [];
  before(async () => {
    ({ server, url } = await servePage(serverConfig));
    context = await browser.newContext(screens.phone);
    context.on("request", (r) => { if (/\/glyphs\/.*\.otf$/.test(r.url())) glyphPages.push(path.basename(r.url())); });
    await context.addInitScript(tabSwitcher);
    game = await Game.open(context, url);
  });
  after(async () => {
    await context?.close();
    server?.close();
  });

  test("plays the first run by touch, steering with two fingers", async () => {
    await game.toNameWindow(true, async () => {
      // Sound starts at the first touch.
      assert.equal(await game.page.evaluate(() => Module.SDL2?.audioContext?.state), "running");
    });
    // The name as a phone's keyboard sends it: the tap on the field focuses the page's
    // input, a word comes by an input method's composition, then text committed after
    // the key 229; the keyboard's done key confirms it.
    await game.tapField();
    await game.compose(["W", "We", "Wev"], "Web");
    await game.commitText(" Pilot");
    await game.nextFrames(2);
    assert.equal((await game.fieldInput()).value, "Web Pilot");
    await game.shot("04-name");
    await game.pressEnter();
    await game.lesson({ shots: true });
    await game.shot("06-menu");
    // Every word and sign of the first run and the menu (the endless board's infinity
    // among them) came with the first download: no page of further glyphs was asked for.
    assert.equal(await game.ask("waiting"), "0");
    assert.deepEqual(glyphPages, []);
    const s = await game.state();
    assert.equal(s.level, 1);
    assert.notEqual(s.objectId, "LOCAL", "the profile was made on the server");
    assert.deepEqual(game.errors, []);
  });

  test("wins a mission, and keeps its pay when the tab closes on the reward", async (t) => {
    await game.tap("ButtonStartMission");
    await game.until("window:WindowBeforeStart", 5);
    await game.shot("07-mission");
    await game.tap("WindowBeforeStartButton");
    await game.until("flight", 30);
    await game.steer("play", "docked", 240, "08-flight", 20);
    const f = (game.framesAtShot || "").split(" ").map(Number);
    t.diagnostic(`flight, the last 600 frames: work mean ${f[0]?.toFixed(2)} ms (p95 ${f[2]?.toFixed(2)}), ` +
      `frame to frame mean ${f[3]?.toFixed(2)} ms (p95 ${f[5]?.toFixed(2)})`);
    await game.untilState("s.windows.includes('WindowReward')", 10, "the reward window");
    await game.page.waitForFunction(() => Module.floemarkQuery("clicks ButtonClaim").match(/^\d+$/), null,
      { polling: "raf", timeout: 15000 });
    await game.shot("09-docked");
    const won = await game.state();
    assert.equal(won.level, 2, "raised on arrival");
    assert.ok(won.money > 0, "paid on arrival");
    // The tab closes on the reward window, before the claim: the next visit has the pay.
    await game.page.waitForFunction(() => Module.floemarkQuery("stored") === "1", null, { polling: "raf", timeout: 5000 });
    await game.reload();
    await game.until("menu", 60);
    const back = await game.state();
    assert.equal(back.level, 2);
    assert.equal(back.money, won.money);
    assert.equal(back.money, back.moneyTotal - back.moneySpent);
  });

  test("has the profile on the server", async () => {
    const { level, money } = await game.state();
    const deviceId = await game.deviceId();
    const config = JSON.parse(serverConfig);
    const where = encodeURIComponent(JSON.stringify({ deviceId }));
    // The coins are sent once the counter has counted them up.
    let player;
    for (let tries = 0; tries < 100; ++tries) {
      const r = await fetch(`${config.playersUrl}?where=${where}`, {
        headers: { "X-Parse-Application-Id": config.applicationId, "X-Parse-REST-API-Key": config.restKey },
      });
      assert.equal(r.status, 200);
      const { results } = await r.json();
      assert.equal(results.length, 1);
      player = results[0];
      if (player.money === money) break;
      await game.nextFrames(6);
    }
    assert.equal(player.nickname, "Web Pilot");
    assert.equal(player.level, level);
    assert.equal(player.money, money);
  });

  test("keeps the profile across a reload of the page", async (t) => {
    const before = await game.state();
    const device = await game.deviceId();
    // The profile as it is now is in the browser's storage (written at the end of the
    // frame that changed it).
    await game.page.waitForFunction(() => Module.floemarkQuery("stored") === "1", null, { polling: "raf", timeout: 5000 });
    await game.reload();
    await game.until("menu", 60);
    const { firstFrame, now } = await game.timings();
    t.diagnostic(`reload: navigation to the first frame ${firstFrame} ms, to the menu ${now} ms`);
    const after = await game.state();
    assert.equal(after.level, before.level);
    assert.equal(after.objectId, before.objectId);
    assert.equal(after.money, before.money);
    assert.equal(await game.deviceId(), device, "the same device, from the browser's storage");
    await game.shot("10-reloaded");
  });

  // The phone's notch and home bar, as the browser reports them: the page hands them to the
  // game, which keeps every control and word inside, on the menu and in flight.
  async function insideSafeArea(where) {
    const { height } = await game.size();
    const boxes = (await game.ask("boxes")).trim().split("\n").map((l) => l.split(" "));
    assert.ok(boxes.length > 3, `${where}: ${boxes.length} boxes`);
    for (const [x0, y0, x1, y1, what] of boxes) {
      if (Number(y1) <= 0 || Number(y0) >= height) continue;  // off the screen: not shown
      assert.ok(Number(y0) >= 47 - 1 && Number(y1) <= height - 34 + 1, `${where}: ${what} at ${y0}..${y1}`);
    }
  }
  test("keeps its controls and words inside the safe area of a notch and a home bar", async () => {
    await game.cdp.send("Emulation.setSafeAreaInsetsOverride", { insets: { top: 47, bottom: 34, left: 0, right: 0 } });
    await game.untilState("true", 1, "a frame");
    await game.page.waitForFunction(() => Module.floemarkQuery("safe") === "47 0 34 0", null, { polling: "raf", timeout: 5000 });
    await game.nextFrames(10);
    await insideSafeArea("the menu");
    await game.shot("13-safe-area-menu");
  });

  test("stops its sound in a hidden tab and comes back to a paused flight", async () => {
    await game.tap("ButtonStartMission");
    await game.until("window:WindowBeforeStart", 5);
    await game.tap("WindowBeforeStartButton");
    await game.until("flight", 30);
    await game.nextFrames(30);
    await insideSafeArea("the flight");
    await game.shot("14-safe-area-flight");
    assert.equal(await game.page.evaluate(() => Module.SDL2?.audioContext?.state), "running");
    // Every sound callback while the tab is hidden, and whether it made any sound.
    await game.page.evaluate(() => {
      const node = Module.SDL2.audio.scriptProcessorNode;
      const play = node.onaudioprocess;
      window.hiddenSound = { callbacks: 0, loud: 0, hidden: false };
      node.onaudioprocess = (e) => {
        play(e);
        if (!hiddenSound.hidden) return;
        ++hiddenSound.callbacks;
        if (e.outputBuffer.getChannelData(0).some((v) => v !== 0)) ++hiddenSound.loud;
      };
    });
    const before = await game.state();
    await game.page.evaluate(() => {
      hiddenSound.hidden = true;
      floemarkTab.hide();
    });
    await new Promise((r) => setTimeout(r, 3000));
    const sound = await game.page.evaluate(() => ({ ...hiddenSound, state: Module.SDL2.audioContext.state }));
    assert.equal(sound.loud, 0, `${sound.loud} of ${sound.callbacks} sound callbacks were not silent`);
    assert.notEqual(sound.state, "running");
    await game.page.evaluate(() => {
      hiddenSound.hidden = false;
      floemarkTab.show();
    });
    // Back: the flight waits behind the pause sign, in the player's language.
    await game.page.waitForFunction(() => document.getElementById("pause").classList.contains("shown"), null,
      { timeout: 5000 });
    assert.equal(await game.page.evaluate(() => document.querySelector("#pause b").textContent), "Paused");
    const held = await game.state();
    await game.nextFrames(30);
    const still = await game.state();
    assert.equal(still.km, held.km, "no kilometre flown behind the pause sign");
    assert.ok(Math.abs(held.km - before.km) < 1000, "nor while the tab was hidden");
    await game.shot("11-paused");
    const { width, height } = await game.size();
    await game.tapAt(width / 2, height / 2);
    await game.untilState(`s.km !== ${still.km}`, 5, "the flight going on");
    assert.equal(await game.page.evaluate(() => Module.SDL2.audioContext.state), "running");
  });
});

describe("a page whose server is gone", () => {
  test("still plays its first run on the device", async () => {
    const port = await closedPort();
    const config = JSON.stringify({
      playersUrl: `http://127.0.0.1:${port}/parse/classes/Player`,
      statisticsUrl: `http://127.0.0.1:${port}/parse/classes/Statistics`,
      statisticsId: "none",
      applicationId: "floemark",
      restKey: "none",
    });
    const { server, url } = await servePage(config);
    const context = await browser.newContext(screens.phone);
    try {
      const game = await Game.open(context, url);
      await game.toNameWindow();
      await game.typeName("Lone Pilot");
      await game.tap("tutorial0_WindowNameButton");
      // The server never answered (the version check at the start failed): the lesson
      // goes on all the same.
      await game.until("says:tutorial0_welcome2", 20);
      await game.shot("12-no-server");
      assert.deepEqual(game.errors, []);
    } finally {
      await context.close();
      server.close();
    }
  });
});
