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
//   idle     no input until the game ends: ended.png
//   fails    a page whose game cannot start: the line it shows
//   bench    a page that runs a program to its end (the frame benchmark): its console output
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

async function openPage(cdp, { holdAfterFrames = 0, viewport = screen } = {}) {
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
  await cdp.send("Emulation.setDeviceMetricsOverride",
    { ...viewport, deviceScaleFactor: 1, mobile: false });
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

async function key(cdp, type, name, code, keyCode) {
  await cdp.send("Input.dispatchKeyEvent", {
    type, key: name, code, windowsVirtualKeyCode: keyCode, nativeVirtualKeyCode: keyCode,
  });
}

// What the page showed: the console, its own record, and the line on it.
async function findings(cdp, page, extra = {}) {
  return { console: page.console, page: await evaluate(cdp, pageState),
    notice: await evaluate(cdp, "document.getElementById('notice').textContent"),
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
    // The notice lies over the scene; the picture is of the scene alone.
    await evaluate(cdp, "document.getElementById('notice').style.display = 'none'");
    await screenshot(cdp, "scene.png");
    return result;
  },
  async letterbox(cdp) {
    // A page narrower than the game's proportions: the scene scaled down, bars above and below.
    const page = await openPage(cdp, { holdAfterFrames: 1, viewport: { width: 1000, height: 1000 } });
    await waitFor(cdp, firstFrame, 60, "the first frame");
    await sleep(300);
    await evaluate(cdp, "document.getElementById('notice').style.display = 'none'");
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
    return findings(cdp, page, await untilEnded(cdp, 300, "ended.png"));
  },
  async fails(cdp) {
    const page = await openPage(cdp);
    return findings(cdp, page, await untilEnded(cdp, 60, "fails.png"));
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
