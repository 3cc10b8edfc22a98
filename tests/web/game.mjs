// The game's page in Debian's headless Chromium, played as a person plays it: taps and
// two steering fingers as touch events, keys as key events. Where to touch comes from the
// page's own answers (Module.floemarkQuery: the game's named conditions, where a control
// is, where floemark-sim's pilot would hold its fingers).
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { chromium } from "playwright-core";
import { serve } from "./serve.mjs";

export const here = path.dirname(new URL(import.meta.url).pathname);
export const root = path.resolve(here, "../..");
export const pageDir = process.env.FLOEMARK_WEB_PAGE || path.join(root, "build/web");
export const shotDir = process.env.FLOEMARK_WEB_SHOTS || path.join(root, "build/web-tests");
// A phone's screen in portrait.
export const phone = { width: 405, height: 720 };

export async function launch() {
  const args = ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--mute-audio"];
  // Chromium's sandbox refuses to start as root; anyone else keeps it.
  if (os.userInfo().uid === 0) args.push("--no-sandbox");
  return chromium.launch({ executablePath: process.env.FLOEMARK_CHROMIUM || "/usr/bin/chromium", args });
}

// Serves the page with `config` (a floemark.json text, or null for none) beside it.
export async function servePage(config) {
  const server = await serve(pageDir, 0, config === null ? {} : { "/floemark.json": config });
  return { server, url: `http://127.0.0.1:${server.address().port}/` };
}

export class Game {
  constructor(page) {
    this.page = page;
    this.errors = [];
    this.console = [];
    page.on("pageerror", (e) => this.errors.push(e.message));
    page.on("console", (m) => this.console.push(m.text()));
    this.fingers = new Map();
  }

  static async open(context, url) {
    const page = await context.newPage();
    const game = new Game(page);
    game.cdp = await context.newCDPSession(page);
    await page.goto(url);
    return game;
  }

  async reload() {
    this.fingers.clear();
    await this.page.reload();
  }

  ask(line) {
    return this.page.evaluate((l) => (window.Module && Module.floemarkQuery ? Module.floemarkQuery(l) : "not started"), line);
  }
  async state() {
    return JSON.parse(await this.ask("state"));
  }

  // Until `test(state)` is true of the state line, checked at every animation frame.
  async untilState(test, seconds, what) {
    try {
      await this.page.waitForFunction(
        (t) => window.Module && Module.floemarkReady && new Function("s", "return " + t)(JSON.parse(Module.floemarkQuery("state"))),
        test, { polling: "raf", timeout: seconds * 1000 });
    } catch (e) {
      throw new Error(`${what} did not come within ${seconds} s: ${await this.ask("state")}`);
    }
  }

  // The device's identifier, as the game keeps it in the browser's storage.
  deviceId() {
    return this.page.evaluate(() => FS.readFile("/home/web_user/.local/share/floemark/device-id", { encoding: "utf8" }).trim());
  }

  // Until the game's condition holds, checked at every animation frame.
  async until(condition, seconds) {
    try {
      await this.page.waitForFunction(
        (c) => window.Module && Module.floemarkQuery && Module.floemarkQuery("holds " + c) === "1",
        condition, { polling: "raf", timeout: seconds * 1000 });
    } catch (e) {
      throw new Error(`'${condition}' did not hold within ${seconds} s (${await this.ask("holds " + condition)}); ` +
        `page errors: ${JSON.stringify(this.errors)}`);
    }
  }

  async touches(type) {
    const touchPoints = [...this.fingers.entries()].map(([id, p]) => ({ id, x: p.x, y: p.y, radiusX: 4, radiusY: 4, force: 1 }));
    await this.cdp.send("Input.dispatchTouchEvent", { type, touchPoints });
  }
  async down(id, x, y) {
    this.fingers.set(id, { x, y });
    await this.touches("touchStart");
  }
  async move(moves) {
    for (const [id, p] of moves) this.fingers.set(id, p);
    await this.touches("touchMove");
  }
  async up(id) {
    if (!this.fingers.delete(id)) return;
    await this.touches("touchEnd");
  }
  async liftAll() {
    for (const id of [...this.fingers.keys()]) await this.up(id);
  }

  // A tap: a finger down at (x, y) and up again.
  async tapAt(x, y) {
    await this.down(9, x, y);
    await this.nextFrames(2);
    await this.up(9);
    await this.nextFrames(2);
  }
  // Taps the control named `name` until it has clicked (a window still opening lets
  // no tap through), for at most `seconds`.
  async tap(name, seconds = 5) {
    const end = Date.now() + seconds * 1000;
    let why = "";
    while (Date.now() < end) {
      const [where, clicks] = await this.page.evaluate((n) => [Module.floemarkQuery("where " + n), Module.floemarkQuery("clicks " + n)], name);
      const m = /^(-?[\d.]+) (-?[\d.]+)$/.exec(where);
      if (m && /^\d+$/.test(clicks)) {
        await this.tapAt(Number(m[1]), Number(m[2]));
        const after = await this.ask("clicks " + name);
        // A control that clicked may be gone at once (a window closing).
        if (!/^\d+$/.test(after) || Number(after) > Number(clicks)) return;
        why = "it did not click";
      } else why = where;
      await this.nextFrames(2);
    }
    throw new Error(`cannot tap ${name}: ${why}`);
  }
  async tapScreen() {
    await this.liftAll();
    await this.nextFrames(1);
    await this.tapAt(phone.width / 2, phone.height / 2);
  }
  nextFrames(n) {
    return this.page.evaluate((k) => new Promise((done) => {
      const step = () => (k-- <= 0 ? done() : requestAnimationFrame(step));
      requestAnimationFrame(step);
    }), n);
  }

  // Two fingers, one in each outer quarter, held where floemark-sim's pilot would hold
  // them, until the condition holds; the astronaut's "tap to continue" is tapped away.
  // `shot` names a screenshot taken `shotAfter` seconds in.
  async steer(mode, condition, seconds, shot = null, shotAfter = 10) {
    const start = Date.now(), end = start + seconds * 1000;
    while (Date.now() < end) {
      if (shot && Date.now() - start > shotAfter * 1000) {
        await this.shot(shot);
        this.framesAtShot = await this.ask("frames");
        shot = null;
      }
      const [holds, tapMark, aim] = await this.page.evaluate(([c, m]) => [
        Module.floemarkQuery("holds " + c), Module.floemarkQuery("holds tap-to-continue"), Module.floemarkQuery("aim " + m),
      ], [condition, mode]);
      if (holds === "1") {
        await this.liftAll();
        return;
      }
      if (tapMark === "1") {
        await this.tapScreen();
        continue;
      }
      const p = aim.split(" ").map(Number);
      if (p.length === 4 && p.every(Number.isFinite)) {
        const left = { x: p[0], y: p[1] }, right = { x: p[2], y: p[3] };
        if (!this.fingers.has(1)) await this.down(1, left.x, left.y);
        if (!this.fingers.has(2)) await this.down(2, right.x, right.y);
        await this.move([[1, left], [2, right]]);
      }
      await this.nextFrames(1);
    }
    await this.liftAll();
    throw new Error(`'${condition}' did not hold within ${seconds} s of steering (${mode})`);
  }

  // Milliseconds from the navigation to the first frame, and to now.
  timings() {
    return this.page.evaluate(() => ({ firstFrame: Math.round(Module.floemarkFirstFrame), now: Math.round(performance.now()) }));
  }

  async shot(name) {
    fs.mkdirSync(shotDir, { recursive: true });
    await this.page.screenshot({ path: path.join(shotDir, name + ".png") });
  }
}
