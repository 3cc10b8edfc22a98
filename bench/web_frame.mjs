// The page's flight frame in headless Chromium (SwiftShader, the GPU of a machine without
// one), beside the native program's: a phone of 390 x 844 CSS pixels at one and at three
// device pixels to a CSS pixel plays the first run and flies a mission, and during ten
// seconds of the flight the bench takes
//   - the main thread's time per frame, as the game measures its own step (events, the
//     frame, the drawing: WindowLoop::Step), mean, p50 and p95;
//   - the time inside the WebGL calls that wait for the GPU to answer (checkFramebuffer-
//     Status, getError, getParameter, readPixels, finish, ...), per frame and as a share;
//   - a CPU profile of five seconds: the functions with the most time of their own.
// Then floemark-sim flies the same kind of mission (its autopilot, the software renderer
// at the same pixel sizes) with --frame-stats, for the native figure beside it.
//
//   node bench/web_frame.mjs     the page of build/web, or of $FLOEMARK_WEB_PAGE; the
//                                desktop's floemark-sim from build/release, else build/debug
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { Game, launch, root, screens, servePage } from "../tests/web/game.mjs";


// The WebGL calls that make the page wait for the GPU's answer, timed while `on` is set.
function timeWaitingCalls() {
  const names = ["checkFramebufferStatus", "getError", "getParameter", "readPixels", "finish", "getShaderParameter",
    "getProgramParameter", "getUniformLocation", "getAttribLocation", "getContextAttributes", "isContextLost"];
  window.floemarkWaits = { on: false, calls: {}, ms: 0 };
  for (const proto of [WebGLRenderingContext.prototype, window.WebGL2RenderingContext?.prototype]) {
    if (!proto) continue;
    for (const name of names) {
      const call = proto[name];
      if (typeof call !== "function") continue;
      proto[name] = function (...args) {
        if (!floemarkWaits.on) return call.apply(this, args);
        const t = performance.now();
        try {
          return call.apply(this, args);
        } finally {
          const ms = performance.now() - t;
          const c = (floemarkWaits.calls[name] ||= { n: 0, ms: 0 });
          c.n += 1;
          c.ms += ms;
          floemarkWaits.ms += ms;
        }
      };
    }
  }
}

async function typeName(game, name) {
  if (await game.fieldInput()) return game.typeName(name);
  // A page without its own text input (an older build): the keys on the canvas.
  await game.tap("tutorial0_NameInputField");
  await game.page.keyboard.type(name);
}

async function flight(browser, url, scale) {
  const context = await browser.newContext({ ...screens.phone, deviceScaleFactor: scale });
  await context.addInitScript(timeWaitingCalls);
  try {
    const game = await Game.open(context, url);
    await game.toNameWindow();
    await typeName(game, "Bench Pilot");
    await game.tap("tutorial0_WindowNameButton");
    await game.lesson();
    await game.tap("ButtonStartMission");
    await game.until("window:WindowBeforeStart", 5);
    await game.tap("WindowBeforeStartButton");
    await game.until("flight", 30);
    // Ten seconds of steering (the game keeps its last 600 frames' times), then five more
    // under the profiler.
    await game.page.evaluate(() => { floemarkWaits.on = true; });
    const frames0 = Number((await game.state()).frame);
    await game.steer("play", "ended", 10).catch(() => {});
    const [frames, waits, s] = await Promise.all([game.ask("frames"), game.page.evaluate(() => floemarkWaits),
      game.state()]);
    await game.cdp.send("Profiler.enable");
    await game.cdp.send("Profiler.setSamplingInterval", { interval: 200 });
    await game.cdp.send("Profiler.start");
    await game.steer("play", "ended", 5).catch(() => {});
    const { profile } = await game.cdp.send("Profiler.stop");
    return { scale, frames: frames.split(" ").map(Number), waits, framesMeasured: Number(s.frame) - frames0, profile };
  } finally {
    await context.close();
  }
}

// Self time by function in a CPU profile, the largest first.
function selfTimes(profile) {
  const byId = new Map(profile.nodes.map((n) => [n.id, n]));
  const counts = new Map();
  for (const id of profile.samples) counts.set(id, (counts.get(id) || 0) + 1);
  const total = profile.samples.length;
  const byName = new Map();
  for (const [id, c] of counts) {
    const f = byId.get(id).callFrame;
    const name = f.functionName || (f.url ? `(anonymous ${path.basename(f.url)})` : "(program)");
    byName.set(name, (byName.get(name) || 0) + c);
  }
  return [...byName.entries()].sort((a, b) => b[1] - a[1]).map(([name, c]) => [name, (100 * c) / total]);
}

function native(width, height) {
  const bin = ["release", "debug"].map((b) => path.join(root, "build", b, "bin", "floemark-sim")).find(fs.existsSync);
  if (!bin) return null;
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "floemark-bench-"));
  try {
    const stats = path.join(dir, "frames.csv");
    execFileSync(bin, ["--data-dir", dir, "--seed", "1", "--screen", `${width}x${height}`, "--draw", "--bot", "--missions", "1",
      "--frame-stats", stats], { stdio: ["ignore", "ignore", "ignore"], timeout: 600000 });
    const work = fs.readFileSync(stats, "utf8").trim().split("\n").slice(1).map((l) => Number(l.split(",")[1]))
      .filter(Number.isFinite).sort((a, b) => a - b);
    const at = (q) => work[Math.floor(q * (work.length - 1))];
    return { bin: path.relative(root, bin), mean: work.reduce((a, b) => a + b, 0) / work.length, p50: at(0.5),
      p95: at(0.95), frames: work.length };
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

const browser = await launch();
const { server, url } = await servePage(null);
try {
  for (const scale of [1, 3]) {
    const r = await flight(browser, url, scale);
    const [mean, p50, p95] = r.frames;
    const perFrame = r.waits.ms / Math.max(1, r.framesMeasured);
    const gap = r.frames[3];
    console.log(`scale ${scale}: the page's main thread per flight frame: mean ${mean.toFixed(2)} ms, ` +
      `p50 ${p50.toFixed(2)}, p95 ${p95.toFixed(2)}; frame to frame ${gap.toFixed(2)} ms (the game's last 600 frames)`);
    console.log(`  waiting on the GPU: ${perFrame.toFixed(3)} ms a frame over ${r.framesMeasured} frames ` +
      `(${((100 * perFrame) / mean).toFixed(1)} % of the frame's time); calls: ` +
      Object.entries(r.waits.calls).map(([k, v]) => `${k} ${v.n}x ${v.ms.toFixed(1)} ms`).join(", "));
    if (r.profile) {
      const top = selfTimes(r.profile).slice(0, 8);
      console.log("  profile, self time: " + top.map(([n, p]) => `${n} ${p.toFixed(1)} %`).join("; "));
      const cfs = selfTimes(r.profile).find(([n]) => /checkFramebufferStatus/.test(n));
      console.log(`  checkFramebufferStatus in the profile: ${cfs ? cfs[1].toFixed(1) + " %" : "absent"}`);
    }
    const w = screens.phone.viewport.width * scale, h = screens.phone.viewport.height * scale;
    const n = native(w, h);
    if (n) console.log(`  native (${n.bin}, ${w}x${h}, software renderer): mean ${n.mean.toFixed(2)} ms, ` +
      `p50 ${n.p50.toFixed(2)}, p95 ${n.p95.toFixed(2)} over ${n.frames} frames`);
  }
} finally {
  await browser.close();
  server.close();
}
