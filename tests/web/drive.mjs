// Drives the page of the web build in Debian's headless Chromium over the DevTools protocol, one
// scenario a run, and writes what the page showed to OUT_DIR/SCENARIO.json (with screenshots
// beside it). Judging it is left to scripts/web-check.
//
//   node --experimental-websocket tests/web/drive.mjs SCENARIO URL OUT_DIR
//
// Scenarios:
//   scene    the first drawn frame, held (the loop is paused right after it): scene.png
//   letterbox  the same in a 1000x1000 page: letterbox.png
//   walk     Right arrow held for a moment from the first frame on: walked.png
//   idle     no input until the game ends: ended.png; then Space starts a new game
//   loading  the page loading over a slow network: what it shows meanwhile, loading.png
//   touch    a touch screen: the "right" control held for a moment from the first frame on
//            (touch-walked.png), several controls at once, then no input until the game ends
//            (touch-ended.png), and a tap on Play again
//   phone    a phone-sized touch screen in portrait, then turned to landscape: the controls'
//            places, phone-portrait.png and phone-landscape.png
//   hidden   the page hidden (its tab in the background) and shown again: hidden-paused.png
//            and a second later hidden-later.png; then a click on the scene: hidden-played-on.png;
//            then P pressed and let go in one task, as a key-macro tool sends it: tapped-p.png
//   rest     the page's main-thread task time (Performance.getMetrics, TaskDuration) over 5 s
//            playing and over 5 s paused (P): what a paused game costs next to a playing one
//   fails    a page whose game cannot start: the line it shows
//   bench    a page that runs a program to its end (the frame benchmark): its console output
//   verify   a page that plays a recording with no window (?replay=NAME&verify): its verdict
import { spawn } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync, existsSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

const [scenario, url, outDir] = process.argv.slice(2);
if (!scenario || !url || !outDir) {
  console.error("usage: drive.mjs SCENARIO URL OUT_DIR");
  process.exit(2);
}
const screen = { width: 1536, height: 1024 };
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// --- Chromium, headless, as root in a container: no sandbox, no GPU, nothing reaching out.
async function startChromium() {
  const profile = mkdtempSync(join(tmpdir(), "quellbrook-chromium-"));
  const browser = spawn("chromium", [
    "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--autoplay-policy=user-gesture-required", `--user-data-dir=${profile}`,
    "--remote-debugging-port=0", "--remote-allow-origins=*",
    `--window-size=${screen.width},${screen.height}`, "about:blank",
  ], { stdio: ["ignore", "ignore", "pipe"] });
  let stderr = "";
  browser.stderr.on("data", (chunk) => { stderr += chunk; });
  const exited = new Promise((resolve) => browser.on("exit", resolve));
  // Chromium's helper processes may still write into the profile for a moment after it ends.
  const stop = async () => {
    browser.kill("SIGTERM");
    await Promise.race([exited, sleep(5000)]);
    browser.kill("SIGKILL");
    for (let attempt = 0; ; attempt++) {
      try {
        rmSync(profile, { recursive: true, force: true });
        return;
      } catch (error) {
        if (attempt === 20) throw error;
        await sleep(250);
      }
    }
  };
  const portFile = join(profile, "DevToolsActivePort");
  for (let i = 0; i < 300 && !existsSync(portFile); i++) await sleep(100);
  if (!existsSync(portFile)) {
    await stop();
    throw new Error(`Chromium did not open its DevTools port: ${stderr.slice(-2000)}`);
  }
  await sleep(100);
  const port = readFileSync(portFile, "utf8").split("\n")[0];
  return { port, stop };
}

// --- One page target over its WebSocket: commands with replies, and events.
async function connect(port) {
  const targets = await (await fetch(`http://127.0.0.1:${port}/json/list`)).json();
  const page = targets.find((t) => t.type === "page");
  const socket = new WebSocket(page.webSocketDebuggerUrl);
  await new Promise((resolve, reject) => {
    socket.onopen = resolve;
    socket.onerror = () => reject(new Error("cannot reach the page over the DevTools protocol"));
  });
  let nextId = 1;
  const pending = new Map();
  const listeners = [];
  socket.onmessage = (message) => {
    const data = JSON.parse(message.data);
    if (data.id && pending.has(data.id)) {
      const { resolve, reject } = pending.get(data.id);
      pending.delete(data.id);
      data.error ? reject(new Error(`${data.error.message}`)) : resolve(data.result);
    } else if (data.method) {
      for (const listener of listeners) listener(data.method, data.params);
    }
  };
  return {
    send(method, params = {}) {
      const id = nextId++;
      socket.send(JSON.stringify({ id, method, params }));
      return new Promise((resolve, reject) => pending.set(id, { resolve, reject }));
    },
    on(listener) { listeners.push(listener); },
    close() { socket.close(); },
  };
}

// --- The page under test.
// Everything the page wrote to its console, for the findings and for a failure's message.
const pageConsole = [];

async function openPage(cdp, { holdAfterFrames = 0, viewport = screen, touch = false, mobile = false,
  bytesPerSecond = 0 } = {}) {
  const console = pageConsole;
  cdp.on((method, params) => {
    if (method === "Runtime.consoleAPICalled") {
      console.push(params.args.map((a) => a.value ?? a.description ?? "").join(" "));
    } else if (method === "Runtime.exceptionThrown") {
      console.push(`exception: ${params.exceptionDetails.exception?.description ?? params.exceptionDetails.text}`);
    }
  });
  await cdp.send("Runtime.enable");
  await cdp.send("Page.enable");
  await cdp.send("Emulation.setDeviceMetricsOverride", { ...viewport, deviceScaleFactor: 1, mobile });
  if (touch) {
    await cdp.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
    // The key events the touch controls make, as the game's side of the page receives them.
    await cdp.send("Page.addScriptToEvaluateOnNewDocument", {
      source: `(() => {
        window.syntheticKeys = [];
        for (const type of ["keydown", "keyup"]) {
          window.addEventListener(type, (event) => {
            if (!event.isTrusted) window.syntheticKeys.push([type, event.code, event.keyCode]);
          }, true);
        }
      })();`,
    });
  }
  if (bytesPerSecond > 0) {
    await cdp.send("Network.enable");
    await cdp.send("Network.emulateNetworkConditions",
      { offline: false, latency: 20, downloadThroughput: bytesPerSecond, uploadThroughput: -1 });
  }
  if (holdAfterFrames > 0) {
    // Pauses the game's loop after that many frames, without the page knowing: the Module the
    // page sets up gets a wrapped postMainLoop.
    await cdp.send("Page.addScriptToEvaluateOnNewDocument", {
      source: `(() => {
        let module, frames = 0;
        Object.defineProperty(window, "Module", {
          configurable: true,
          get() { return module; },
          set(value) {
            module = value;
            const after = value.postMainLoop;
            value.postMainLoop = function () {
              if (after) after.apply(this, arguments);
              if (++frames === ${holdAfterFrames}) value.pauseMainLoop();
            };
          },
        });
      })();`,
    });
  }
  const loadStarted = Date.now();
  await cdp.send("Page.navigate", { url });
  return { console, loadStarted };
}

async function evaluate(cdp, expression) {
  const reply = await cdp.send("Runtime.evaluate", { expression, returnByValue: true });
  return reply.result.value;
}

async function waitFor(cdp, expression, seconds, what) {
  const deadline = Date.now() + seconds * 1000;
  while (Date.now() < deadline) {
    const value = await evaluate(cdp, expression);
    if (value) return value;
    await sleep(50);
  }
  throw new Error(`timed out after ${seconds} s waiting for ${what}`);
}

async function screenshot(cdp, name) {
  const shot = await cdp.send("Page.captureScreenshot", { format: "png" });
  writeFileSync(join(outDir, name), Buffer.from(shot.data, "base64"));
}

const pageState = "JSON.parse(JSON.stringify(window.quellbrook || null))";
const firstFrame = "window.quellbrook && window.quellbrook.firstFrameMs !== null";
const ended = "window.quellbrook && window.quellbrook.ended";

async function hideOverlays(cdp) {
  await evaluate(cdp, "for (const id of ['notice', 'fullscreen']) document.getElementById(id).style.display = 'none'");
}

// After the game's end, a new game: a fresh page whose first frame is drawn.
const newGame = "window.quellbrook && !window.quellbrook.ended && window.quellbrook.firstFrameMs !== null";

async function key(cdp, type, name, code, keyCode) {
  await cdp.send("Input.dispatchKeyEvent", {
    type, key: name, code, windowsVirtualKeyCode: keyCode, nativeVirtualKeyCode: keyCode,
  });
}

// Touch points at the centres of the page's touch controls (by their data-action), each finger
// with its own id.
async function fingersOn(cdp, actions) {
  return evaluate(cdp, `${JSON.stringify(actions)}.map((action, id) => {
    const box = document.querySelector('[data-action="' + action + '"]').getBoundingClientRect();
    return { x: box.x + box.width / 2, y: box.y + box.height / 2, id };
  })`);
}
async function touch(cdp, type, touchPoints = []) {
  await cdp.send("Input.dispatchTouchEvent", { type, touchPoints });
}
async function centreOf(cdp, selector) {
  return evaluate(cdp, `(() => {
    const box = document.querySelector(${JSON.stringify(selector)}).getBoundingClientRect();
    return [box.x + box.width / 2, box.y + box.height / 2];
  })()`);
}
async function click(cdp, selector) {
  const [x, y] = await centreOf(cdp, selector);
  for (const type of ["mousePressed", "mouseReleased"]) {
    await cdp.send("Input.dispatchMouseEvent", { type, x, y, button: "left", clickCount: 1 });
  }
}
async function tap(cdp, selector) {
  const [x, y] = await centreOf(cdp, selector);
  await touch(cdp, "touchStart", [{ x, y }]);
  await sleep(50);
  await touch(cdp, "touchEnd");
}

// Where the page's controls lie, and how they look, in CSS pixels of a viewport.
const layout = `(() => {
  const box = (element) => {
    const r = element.getBoundingClientRect();
    return { x: r.x, y: r.y, width: r.width, height: r.height };
  };
  const visible = (element) => element.getClientRects().length > 0;
  return {
    viewport: { width: innerWidth, height: innerHeight },
    controls: [...document.querySelectorAll("[data-action]")].filter(visible).map((element) => ({
      action: element.dataset.action, box: box(element),
      background: getComputedStyle(element).backgroundColor,
      opacity: Number(getComputedStyle(element).opacity) })),
    fullscreen: visible(document.getElementById("fullscreen")) ? box(document.getElementById("fullscreen")) : null,
  };
})()`;

// What the page showed: the console, its own record, and the line on it.
async function findings(cdp, page, extra = {}) {
  // A copy: the page may go on (Play again reloads it) and log more after the findings.
  return { console: [...page.console], page: await evaluate(cdp, pageState),
    notice: await evaluate(cdp, "document.getElementById('notice-line').textContent"),
    playAgain: await evaluate(cdp, "!document.getElementById('play-again').hidden"),
    layout: await evaluate(cdp, layout),
    // A canvas that shows WebGL gives no 2D context.
    canvas: await evaluate(cdp, "document.getElementById('canvas').getContext('2d') ? '2d' : 'webgl'"),
    ...extra };
}

// Waits for the game's end, then for half a second more, in which no frame may be drawn.
async function untilEnded(cdp, seconds, shot) {
  await waitFor(cdp, ended, seconds, "the game's end");
  await sleep(200);
  const framesThen = await evaluate(cdp, "window.quellbrook.frameCosts.length");
  await sleep(500);
  await screenshot(cdp, shot);
  return { framesThen };
}

const scenarios = {
  async scene(cdp) {
    const page = await openPage(cdp, { holdAfterFrames: 1 });
    await waitFor(cdp, firstFrame, 60, "the first frame");
    await sleep(300);
    const result = await findings(cdp, page);
    // The notice and the buttons lie over the scene; the picture is of the scene alone.
    await hideOverlays(cdp);
    await screenshot(cdp, "scene.png");
    return result;
  },
  async letterbox(cdp) {
    // A page narrower than the game's proportions: the scene scaled down, bars above and below.
    const page = await openPage(cdp, { holdAfterFrames: 1, viewport: { width: 1000, height: 1000 } });
    await waitFor(cdp, firstFrame, 60, "the first frame");
    await sleep(300);
    await hideOverlays(cdp);
    await screenshot(cdp, "letterbox.png");
    return findings(cdp, page);
  },
  async walk(cdp) {
    const page = await openPage(cdp);
    // At once, and briefly: the first orc, walking in from the right, must not have reached
    // the soldier (its touch would push him back).
    await waitFor(cdp, firstFrame, 60, "the first frame");
    await key(cdp, "rawKeyDown", "ArrowRight", "ArrowRight", 39);
    await sleep(250);
    await key(cdp, "keyUp", "ArrowRight", "ArrowRight", 39);
    await screenshot(cdp, "walked.png");
    return findings(cdp, page);
  },
  async idle(cdp) {
    const page = await openPage(cdp);
    // The fullscreen button, clicked and clicked again while the game runs.
    await waitFor(cdp, firstFrame, 60, "the first frame");
    const fullscreen = [];
    for (let turn = 0; turn < 2; turn++) {
      await click(cdp, "#fullscreen");
      await sleep(500);
      fullscreen.push(await evaluate(cdp,
        "document.fullscreenElement ? document.fullscreenElement.id : null"));
    }
    const result = await findings(cdp, page,
      { fullscreen, ...(await untilEnded(cdp, 300, "ended.png")) });
    await key(cdp, "keyDown", " ", "Space", 32);
    await key(cdp, "keyUp", " ", "Space", 32);
    await waitFor(cdp, newGame, 60, "a new game after Space");
    return result;
  },
  async loading(cdp) {
    // Slow enough that the files take some seconds, as on a poor mobile connection.
    const page = await openPage(cdp, { bytesPerSecond: 1500000 });
    const shown = [];
    let shot = false;
    while (!(await evaluate(cdp, firstFrame))) {
      const text = await evaluate(cdp, "document.getElementById('notice-line').textContent");
      if (text && shown[shown.length - 1] !== text) shown.push(text);
      if (!shot && /\([1-9]\d?%\)/.test(text)) {  // a file partly loaded
        await screenshot(cdp, "loading.png");
        shot = true;
      }
      if (await evaluate(cdp, ended)) break;
      await sleep(100);
    }
    return findings(cdp, page, { shown, shot });
  },
  async touch(cdp) {
    const page = await openPage(cdp, { touch: true });
    await waitFor(cdp, firstFrame, 60, "the first frame");
    const prompt = await evaluate(cdp, "document.getElementById('notice-line').textContent");
    const whilePlaying = await evaluate(cdp, layout);  // the end takes the controls away
    // The keys the controls hold at each step: [step, key events since the last step].
    const steps = [];
    const step = async (name) => steps.push([name, await evaluate(cdp, "window.syntheticKeys.splice(0)")]);
    await touch(cdp, "touchStart", await fingersOn(cdp, ["right"]));
    await sleep(250);
    await screenshot(cdp, "touch-walked.png");
    await step("right held");
    await touch(cdp, "touchEnd");
    await step("lifted");
    // Two thumbs: walking right while swinging, the walking thumb sliding over to "left", then
    // both lifted.
    await touch(cdp, "touchStart", await fingersOn(cdp, ["right", "sword"]));
    await step("right and sword held");
    const [left, sword] = await fingersOn(cdp, ["left", "sword"]);
    await touch(cdp, "touchMove", [{ ...left, id: 0 }, { ...sword, id: 1 }]);
    await step("slid to left");
    await touch(cdp, "touchEnd");
    await step("both lifted");
    const afterTaps = await evaluate(cdp, "document.getElementById('notice-line').textContent");
    const result = await findings(cdp, page,
      { steps, prompt, afterTaps, layout: whilePlaying, ...(await untilEnded(cdp, 300, "touch-ended.png")) });
    await tap(cdp, "#play-again");
    await waitFor(cdp, newGame, 60, "a new game after a tap on Play again");
    result.afterPlayAgain = await evaluate(cdp, pageState);
    return result;
  },
  async phone(cdp) {
    const portrait = { width: 390, height: 844 };
    const page = await openPage(cdp, { touch: true, mobile: true, viewport: portrait });
    await waitFor(cdp, firstFrame, 60, "the first frame");
    await sleep(500);
    await screenshot(cdp, "phone-portrait.png");
    const inPortrait = await evaluate(cdp, layout);
    await cdp.send("Emulation.setDeviceMetricsOverride", {
      width: portrait.height, height: portrait.width, deviceScaleFactor: 1, mobile: true,
      screenOrientation: { type: "landscapePrimary", angle: 90 },
    });
    await sleep(700);
    await screenshot(cdp, "phone-landscape.png");
    return findings(cdp, page, { portrait: inPortrait, landscape: await evaluate(cdp, layout) });
  },
  async hidden(cdp) {
    const page = await openPage(cdp);
    await waitFor(cdp, firstFrame, 60, "the first frame");
    await sleep(300);
    // What a browser tells a page whose tab goes to the background, and back.
    const visibility = (hidden) => evaluate(cdp, `(() => {
      const state = { hidden: ${hidden}, visibilityState: ${hidden} ? "hidden" : "visible" };
      for (const [name, value] of Object.entries(state)) {
        Object.defineProperty(document, name, { configurable: true, get: () => value });
      }
      document.dispatchEvent(new Event("visibilitychange"));
    })()`);
    await visibility(true);
    await sleep(1500);
    await visibility(false);
    await sleep(500);
    await hideOverlays(cdp);
    await screenshot(cdp, "hidden-paused.png");
    await sleep(1000);
    await screenshot(cdp, "hidden-later.png");
    // A click on the scene, held for a few frames as a finger does.
    const at = { x: 768, y: 300, button: "left", clickCount: 1 };
    await cdp.send("Input.dispatchMouseEvent", { type: "mousePressed", ...at });
    await sleep(200);
    await cdp.send("Input.dispatchMouseEvent", { type: "mouseReleased", ...at });
    await sleep(1000);
    await screenshot(cdp, "hidden-played-on.png");
    // P's down and up in one task: no frame runs between them.
    await evaluate(cdp, `(() => {
      for (const type of ["keydown", "keyup"]) {
        const event = new KeyboardEvent(type, { key: "p", code: "KeyP", keyCode: 80, which: 80,
                                                bubbles: true, cancelable: true });
        // SDL reads the legacy keyCode, which not every browser takes from the event's settings.
        Object.defineProperty(event, "keyCode", { get: () => 80 });
        Object.defineProperty(event, "which", { get: () => 80 });
        window.dispatchEvent(event);
      }
    })()`);
    await sleep(1000);
    await screenshot(cdp, "tapped-p.png");
    return findings(cdp, page);
  },
  async rest(cdp) {
    const page = await openPage(cdp);
    await waitFor(cdp, firstFrame, 60, "the first frame");
    await cdp.send("Performance.enable", {});
    const taskSeconds = async () => {
      const { metrics } = await cdp.send("Performance.getMetrics", {});
      return metrics.find((metric) => metric.name === "TaskDuration").value;
    };
    const over = async (ms) => {
      const start = await taskSeconds();
      await sleep(ms);
      return ((await taskSeconds()) - start) / (ms / 1000);
    };
    await sleep(1000);
    const playing = await over(5000);
    await key(cdp, "rawKeyDown", "p", "KeyP", 80);
    await sleep(200);
    await key(cdp, "keyUp", "p", "KeyP", 80);
    await sleep(1000);
    const paused = await over(5000);
    await screenshot(cdp, "rest-paused.png");
    return findings(cdp, page, { taskShare: { playing, paused } });
  },
  async fails(cdp) {
    const page = await openPage(cdp);
    return findings(cdp, page, await untilEnded(cdp, 60, "fails.png"));
  },
  async verify(cdp) {
    const page = await openPage(cdp);
    await waitFor(cdp, ended, 300, "the replay's verdict");
    return findings(cdp, page);
  },
  async bench(cdp) {
    const page = await openPage(cdp);
    await waitFor(cdp, "window.benchEnded", 900, "the end of the benchmark");
    return { console: page.console, status: await evaluate(cdp, "window.benchEnded.status") };
  },
};

if (!scenarios[scenario]) {
  console.error(`unknown scenario ${scenario}`);
  process.exit(2);
}
const chromium = await startChromium();
let status = 0;
try {
  const cdp = await connect(chromium.port);
  const result = await scenarios[scenario](cdp);
  writeFileSync(join(outDir, `${scenario}.json`), JSON.stringify(result, null, 1));
  cdp.close();
} catch (error) {
  const lastLines = pageConsole.slice(-5).join(" | ");
  console.error(`drive.mjs ${scenario}: ${error.message}${lastLines ? ` (console: ${lastLines})` : ""}`);
  status = 1;
} finally {
  await chromium.stop();
}
process.exit(status);
