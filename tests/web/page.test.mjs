// The game's page in headless Chromium against the local Parse Server named by
// $FLOEMARK_TEST_CONFIG (scripts/backend start): the first run played by touch, a mission
// won, the profile kept across a reload and on the server, and a page whose server is
// gone that still plays. Screenshots of each screen go to build/web-tests/.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import net from "node:net";
import { Game, launch, phone, servePage } from "./game.mjs";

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
    const context = await browser.newContext({ viewport: phone, hasTouch: true, isMobile: true });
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
      await game.until("first-run", 60);
      const { firstFrame, now } = await game.timings();
      t.diagnostic(`navigation to the first frame ${firstFrame} ms, to the language screen ${now} ms`);
      // The canvas fills the window, and nothing else shows.
      const layout = await game.page.evaluate(() => {
        const c = document.getElementById("canvas").getBoundingClientRect();
        return { w: c.width, h: c.height, loading: getComputedStyle(document.getElementById("loading")).display };
      });
      assert.deepEqual(layout, { w: phone.width, h: phone.height, loading: "none" });
      await game.shot("01-language");
      assert.deepEqual(game.errors, []);
    } finally {
      await context.close();
      server.close();
    }
  });
});

describe("a new player on the server", { skip: serverConfig ? false : "FLOEMARK_TEST_CONFIG names no server" }, () => {
  let server, url, context, game;
  before(async () => {
    ({ server, url } = await servePage(serverConfig));
    context = await browser.newContext({ viewport: phone, hasTouch: true, isMobile: true });
    game = await Game.open(context, url);
  });
  after(async () => {
    await context?.close();
    server?.close();
  });

  test("plays the first run by touch, steering with two fingers", async () => {
    await game.until("first-run", 60);
    await game.tap("LanguageConfirm");
    // Sound starts at the first touch.
    assert.equal(await game.page.evaluate(() => Module.SDL2?.audioContext?.state), "running");
    await game.until("policy", 10);
    await game.shot("02-policy");
    await game.tap("PolicyAccept");
    await game.until("intro-typed", 60);
    await game.shot("03-intro");
    await game.tapScreen();
    await game.until("says:tutorial0_welcome", 20);
    await game.until("tap-to-continue", 5);
    await game.tapScreen();
    await game.until("window:tutorial0_WindowName", 10);
    await game.tap("tutorial0_NameInputField");
    await game.page.keyboard.type("Web Pilot");
    await game.nextFrames(2);
    await game.shot("04-name");
    await game.tap("tutorial0_WindowNameButton");
    for (const key of ["tutorial0_welcome2", "tutorial0_welcome3"]) {
      await game.until("says:" + key, 20);
      await game.until("tap-to-continue", 5);
      await game.tapScreen();
    }
    await game.until("says:tutorial0_info1", 20);
    await game.steer("targets", "no-targets", 60);
    await game.shot("05-lesson");
    await game.steer("ice-targets", "no-ice-targets", 90);
    await game.until("says:tutorial0_info2", 20);
    await game.until("tap-to-continue", 5);
    await game.tapScreen();
    await game.steer("dodge", "says:tutorial0_fuel", 300);
    await game.until("tap-to-continue", 5);
    await game.tapScreen();
    await game.steer("fuel", "says:tutorial0_info4", 120);
    await game.until("tap-to-continue", 60);
    await game.tapScreen();
    await game.until("says:tutorial0_info5", 20);
    await game.until("tap-to-continue", 5);
    await game.tapScreen();
    await game.until("menu", 60);
    await game.shot("06-menu");
    const s = await game.state();
    assert.equal(s.level, 1);
    assert.notEqual(s.objectId, "LOCAL", "the profile was made on the server");
    assert.deepEqual(game.errors, []);
  });

  test("wins a mission", async (t) => {
    await game.tap("ButtonStartMission");
    await game.until("window:WindowBeforeStart", 5);
    await game.shot("07-mission");
    await game.tap("WindowBeforeStartButton");
    await game.until("flight", 30);
    await game.steer("play", "docked", 240, "08-flight", 20);
    const f = (game.framesAtShot || "").split(" ").map(Number);
    t.diagnostic(`flight, the last 600 frames: work mean ${f[0]?.toFixed(2)} ms (p95 ${f[2]?.toFixed(2)}), ` +
      `frame to frame mean ${f[3]?.toFixed(2)} ms (p95 ${f[5]?.toFixed(2)})`);
    await game.shot("09-docked");
    assert.equal((await game.state()).level, 2, "raised on arrival");
    await game.tap("ButtonClaim", 15);
    await game.until("menu", 20);
    await game.untilState("s.money > 0", 10, "the reward");
    assert.equal((await game.state()).level, 2);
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
    const context = await browser.newContext({ viewport: phone, hasTouch: true, isMobile: true });
    try {
      const game = await Game.open(context, url);
      await game.until("first-run", 60);
      await game.tap("LanguageConfirm");
      await game.until("policy", 10);
      await game.tap("PolicyAccept");
      await game.until("intro-typed", 60);
      await game.tapScreen();
      await game.until("says:tutorial0_welcome", 20);
      await game.until("tap-to-continue", 5);
      await game.tapScreen();
      await game.until("window:tutorial0_WindowName", 10);
      await game.tap("tutorial0_NameInputField");
      await game.page.keyboard.type("Lone Pilot");
      await game.tap("tutorial0_WindowNameButton");
      // The server never answered (the version check at the start failed): the lesson
      // goes on all the same.
      await game.until("says:tutorial0_welcome2", 20);
      await game.shot("11-no-server");
      assert.deepEqual(game.errors, []);
    } finally {
      await context.close();
      server.close();
    }
  });
});
