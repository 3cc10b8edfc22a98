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
// The screens the page is played on: phones held upright at three device pixels to a CSS
// pixel, with touch, as a phone's browser reports itself; a tablet, a phone on its side, a
// desktop window and the odd shapes.
const touchDevice = { hasTouch: true, isMobile: true };
export const screens = {
  phone: { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, ...touchDevice },
  tallPhone: { viewport: { width: 412, height: 915 }, deviceScaleFactor: 3, ...touchDevice },
  smallPhone: { viewport: { width: 320, height: 568 }, deviceScaleFactor: 2, ...touchDevice },
  tablet: { viewport: { width: 1024, height: 768 }, deviceScaleFactor: 2, ...touchDevice },
  sidewaysPhone: { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, ...touchDevice },
  desktop: { viewport: { width: 1280, height: 800 }, deviceScaleFactor: 1 },
  wide: { viewport: { width: 2560, height: 720 }, deviceScaleFactor: 1 },
};
export const phone = screens.phone.viewport;

// A tab hidden and shown again, as the browser does it: the document reports itself
// hidden, "visibilitychange" fires, and no animation frame comes until it is shown.
// (A headless browser keeps every tab visible, so the page gets this in its place.)
export function tabSwitcher() {
  let hidden = false;
  const waiting = [];
  const raf = window.requestAnimationFrame.bind(window);
  Object.defineProperty(Document.prototype, "visibilityState", { configurable: true, get: () => (hidden ? "hidden" : "visible") });
  Object.defineProperty(Document.prototype, "hidden", { configurable: true, get: () => hidden });
  window.requestAnimationFrame = (f) => (hidden ? waiting.push(f) : raf(f));
  window.floemarkTab = {
    hide() {
      hidden = true;
      document.dispatchEvent(new Event("visibilitychange"));
    },
    show() {
      hidden = false;
      document.dispatchEvent(new Event("visibilitychange"));
      for (const f of waiting.splice(0)) raf(f);
    },
  };
}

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

  // The page's size in CSS pixels.
  size() {
    return this.page.evaluate(() => ({ width: innerWidth, height: innerHeight }));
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

  // Until no text waits for a glyph file still on its way.
  untilGlyphs() {
    return this.page.waitForFunction(() => Module.floemarkQuery("waiting") === "0", null, { polling: "raf", timeout: 10000 });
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
    const { width, height } = await this.size();
    await this.tapAt(width / 2, height / 2);
  }

  // ---- typing as a phone's keyboard sends it ----
  // The page's text input over the game's field, as the page placed it: its middle, in
  // CSS pixels, or null when the page shows none.
  fieldInput() {
    return this.page.evaluate(() => {
      const e = document.getElementById("name");
      if (!e || getComputedStyle(e).display === "none") return null;
      const r = e.getBoundingClientRect();
      return { x: r.left + r.width / 2, y: r.top + r.height / 2, focused: document.activeElement === e, value: e.value };
    });
  }
  // A finger's tap on the name field: the page's input takes the focus from the tap, so a
  // phone would open its keyboard.
  async tapField(seconds = 5) {
    const end = Date.now() + seconds * 1000;
    for (;;) {
      const f = await this.fieldInput();
      if (f) {
        await this.tapAt(f.x, f.y);
        if ((await this.fieldInput())?.focused) return;
      }
      if (Date.now() > end) throw new Error(`the name field took no focus from a tap: ${JSON.stringify(f)}`);
      await this.nextFrames(2);
    }
  }
  // Text as a phone keyboard commits it: Android's keyboards send the key 229 and then
  // the text, with no key of its own.
  async commitText(text) {
    await this.cdp.send("Input.dispatchKeyEvent", { type: "rawKeyDown", windowsVirtualKeyCode: 229, key: "Unidentified" });
    await this.cdp.send("Input.insertText", { text });
    await this.cdp.send("Input.dispatchKeyEvent", { type: "keyUp", windowsVirtualKeyCode: 229, key: "Unidentified" });
  }
  // A word composed by an input method (a suggestion strip, a syllable keyboard): shown as
  // it grows, then committed, perhaps as something else (autocorrect).
  async compose(steps, committed) {
    for (const text of steps)
      await this.cdp.send("Input.imeSetComposition", { text, selectionStart: text.length, selectionEnd: text.length });
    await this.cdp.send("Input.insertText", { text: committed });
  }
  // The keyboard's Enter (a phone's done key).
  async pressEnter() {
    const key = { windowsVirtualKeyCode: 13, code: "Enter", key: "Enter" };
    await this.cdp.send("Input.dispatchKeyEvent", { type: "rawKeyDown", ...key });
    await this.cdp.send("Input.dispatchKeyEvent", { type: "char", text: "\r", ...key });
    await this.cdp.send("Input.dispatchKeyEvent", { type: "keyUp", ...key });
  }
  // The name, typed as a phone does: a tap on the field, the text committed by the
  // keyboard, done.
  async typeName(name) {
    await this.tapField();
    await this.commitText(name);
    await this.nextFrames(2);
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
  // With `onShips` the fingers rest on the ships themselves, as a player who was told to
  // drag on both spaceships holds them, rather than where floemark-sim's pilot would.
  async steer(mode, condition, seconds, shot = null, shotAfter = 10, onShips = false) {
    const start = Date.now(), end = start + seconds * 1000;
    while (Date.now() < end) {
      if (shot && Date.now() - start > shotAfter * 1000) {
        await this.shot(shot);
        this.framesAtShot = await this.ask("frames");
        shot = null;
      }
      const [holds, tapMark, aim, ships] = await this.page.evaluate(([c, m]) => [
        Module.floemarkQuery("holds " + c), Module.floemarkQuery("holds tap-to-continue"), Module.floemarkQuery("aim " + m),
        Module.floemarkQuery("ships"),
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
        const on = ships.split(" ").map(Number);
        if (onShips && on.length === 4 && on.every(Number.isFinite)) [p[0], p[2]] = [on[0], on[2]];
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

  // ---- the first run, as a new player plays it ----
  // From the language screen to the name window: the language and the policy taken, the
  // astronaut's first words tapped away.
  // `languageTaken` runs once the language screen has been tapped away.
  async toNameWindow(shots = false, languageTaken = async () => {}) {
    await this.until("first-run", 60);
    await this.tap("LanguageConfirm");
    await languageTaken();
    await this.until("policy", 10);
    if (shots) await this.shot("02-policy");
    await this.tap("PolicyAccept");
    await this.until("intro-typed", 60);
    if (shots) await this.shot("03-intro");
    await this.tapScreen();
    await this.until("says:tutorial0_welcome", 20);
    await this.until("tap-to-continue", 5);
    await this.tapScreen();
    await this.until("window:tutorial0_WindowName", 10);
  }
  // From the confirmed name to the menu: the astronaut's words, the lesson steered with
  // two fingers (on the ships themselves with `onShips`).
  async lesson({ shots = false, onShips = false } = {}) {
    for (const key of ["tutorial0_welcome2", "tutorial0_welcome3"]) {
      await this.until("says:" + key, 20);
      await this.until("tap-to-continue", 5);
      await this.tapScreen();
    }
    await this.until("says:tutorial0_info1", 20);
    await this.steer("targets", "no-targets", 60, null, 10, onShips);
    if (shots) await this.shot("05-lesson");
    await this.steer("ice-targets", "no-ice-targets", 90, null, 10, onShips);
    await this.until("says:tutorial0_info2", 20);
    await this.until("tap-to-continue", 5);
    await this.tapScreen();
    await this.steer("dodge", "says:tutorial0_fuel", 300, null, 10, onShips);
    await this.until("tap-to-continue", 5);
    await this.tapScreen();
    await this.steer("fuel", "says:tutorial0_info4", 120, null, 10, onShips);
    await this.until("tap-to-continue", 60);
    await this.tapScreen();
    await this.until("says:tutorial0_info5", 20);
    await this.until("tap-to-continue", 5);
    await this.tapScreen();
    await this.until("menu", 60);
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
