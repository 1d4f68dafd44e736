// The web build in a real browser: Debian's Chromium, headless, driven by
// playwright-core. Serves the build on 127.0.0.1, waits for the first drawn
// frame, screenshots it, taps the canvas, proves a saved file outlives a
// reload, works the page bridge on a test element and the back action, and
// fails on any console error or uncaught exception. A browser that cannot
// start is a failure, never a skip.
//
//   node tests/web/run.mjs [BUILD_DIR]      (default: build-web)
//
// Environment: CRANKLET_CHROMIUM names the browser (default: chromium on PATH).
import { chromium } from "playwright-core";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import { fileURLToPath } from "node:url";
import zlib from "node:zlib";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const buildDir = path.resolve(root, process.argv[2] || "build-web");
const siteDir = path.join(buildDir, "src/app");
const outDir = path.join(buildDir, "web-test");
fs.mkdirSync(outDir, { recursive: true });

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
};

// Serves the built page and nothing outside its folder.
export function serve(dir) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, "http://x").pathname).replace(/^\/+/, "");
    const file = path.resolve(dir, name);
    if (!file.startsWith(dir + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { "Content-Type": TYPES[path.extname(file)] || "application/octet-stream", "Cache-Control": "no-store" });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

export function findChromium() {
  if (process.env.CRANKLET_CHROMIUM) return process.env.CRANKLET_CHROMIUM;
  for (const name of ["chromium", "chromium-browser"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).trim();
    } catch {}
  }
  throw new Error("no Chromium found: install Debian's chromium package or set CRANKLET_CHROMIUM");
}

// Chromium's start flags for this closed network: no background traffic.
export const CHROMIUM_ARGS = [
  "--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run",
  "--disable-quic", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
];

// The colour at one point of a PNG (8-bit RGB or RGBA, not interlaced).
export function pngPixel(png, x, y) {
  const width = png.readUInt32BE(16), bitDepth = png[24], colourType = png[25], interlace = png[28];
  if (bitDepth !== 8 || (colourType !== 2 && colourType !== 6) || interlace !== 0) throw new Error("unexpected PNG form");
  const channels = colourType === 6 ? 4 : 3;
  const chunks = [];
  for (let at = 8; at < png.length;) {
    const length = png.readUInt32BE(at), type = png.toString("ascii", at + 4, at + 8);
    if (type === "IDAT") chunks.push(png.subarray(at + 8, at + 8 + length));
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(chunks));
  const stride = width * channels;
  let previous = Buffer.alloc(stride), line = Buffer.alloc(stride);
  for (let row = 0; row <= y; ++row) {
    const filter = raw[row * (stride + 1)];
    const src = raw.subarray(row * (stride + 1) + 1, (row + 1) * (stride + 1));
    line = Buffer.alloc(stride);
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? line[i - channels] : 0, b = previous[i], c = i >= channels ? previous[i - channels] : 0;
      let p = 0;
      if (filter === 1) p = a;
      else if (filter === 2) p = b;
      else if (filter === 3) p = (a + b) >> 1;
      else if (filter === 4) {
        const pa = Math.abs(b - c), pb = Math.abs(a - c), pc = Math.abs(a + b - 2 * c);
        p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[i] = (src[i] + p) & 0xff;
    }
    previous = line;
  }
  return [line[x * channels], line[x * channels + 1], line[x * channels + 2]];
}

let passed = 0, failed = 0;
function check(ok, what, detail = "") {
  if (ok) ++passed;
  else ++failed;
  console.log(`${ok ? "ok  " : "FAIL"} ${what}${detail ? ": " + detail : ""}`);
}

async function main() {
  if (!fs.existsSync(path.join(siteDir, "cranklet.html"))) throw new Error(`no web build in ${siteDir}`);
  const server = await serve(siteDir);
  const base = `http://127.0.0.1:${server.address().port}/cranklet.html`;
  const executablePath = findChromium();
  let browser;
  try {
    browser = await chromium.launch({ executablePath, headless: true, args: CHROMIUM_ARGS, timeout: 60000 });
  } catch (e) {
    throw new Error(`the browser did not start (${executablePath}): ${e.message}`);
  }
  const problems = [];
  try {
    // A phone-like page: touch, and twice as many pixels as CSS units.
    const context = await browser.newContext({ viewport: { width: 480, height: 800 }, deviceScaleFactor: 2, hasTouch: true });
    const page = await context.newPage();
    page.on("console", (m) => { if (m.type() === "error") problems.push(`console error: ${m.text()}`); });
    page.on("pageerror", (e) => problems.push(`uncaught: ${e.message}`));
    page.on("requestfailed", (r) => problems.push(`request failed: ${r.url()}`));
    const text = (id) => page.locator(`#${id}`).textContent({ timeout: 30000 });
    const waitText = async (id, want) => {
      await page.waitForFunction(([i, w]) => { const e = document.getElementById(i); return e && e.textContent.startsWith(w); }, [id, want], { timeout: 30000 }).catch(() => {});
      return (await page.locator(`#${id}`).count()) ? await text(id) : "(missing)";
    };

    // First frame, its picture and its sharpness.
    const value = `saved-${Date.now()}`;
    await page.goto(`${base}?selftest=persist&step=write&value=${value}`);
    await page.waitForSelector("html[data-cranklet-frame]", { timeout: 60000 });
    check(true, "first frame drawn");
    const shot = await page.screenshot({ path: path.join(outDir, "first-frame.png") });
    const box = await page.locator("#canvas").boundingBox();
    check(box && box.width > 100 && box.height > 100, "canvas fills the page", JSON.stringify(box));
    const pixel = pngPixel(shot, Math.round((box.x + box.width / 2) * 2), Math.round((box.y + box.height / 2) * 2));
    check(pixel.join() === [0x1f, 0x2a, 0x44].join(), "the workshop's frame is on the canvas", pixel.join());
    const pixels = await page.getAttribute("html", "data-cranklet-pixels");
    const windowSize = await page.getAttribute("html", "data-cranklet-window");
    const [pw, ph] = pixels.split("x").map(Number), [ww, wh] = windowSize.split("x").map(Number);
    check(pw === 2 * ww && ph === 2 * wh, "high-density canvas draws every device pixel", `${pixels} for ${windowSize}`);

    // The save is reported done only after the store took it.
    check((await waitText("cranklet-selftest", "saved")) === "saved", "file saved and flushed");

    // A tap and a click on the canvas reach the app as SDL events.
    await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 3);
    check((await waitText("cranklet-selftest-tap", "finger")).startsWith("finger"), "tap reaches the app");
    await page.mouse.click(box.x + 20, box.y + 20);
    check((await waitText("cranklet-selftest-click", "mouse")).startsWith("mouse"), "click reaches the app");

    // The browser's back action reaches the app and the page stays.
    await page.goBack();
    check((await waitText("cranklet-selftest-back", "back")) === "back", "back action reaches the app");
    check(page.url().startsWith(base), "back keeps the page", page.url());

    // After a reload the file comes back from IndexedDB.
    await page.goto(`${base}?selftest=persist&step=read`);
    await page.waitForSelector("html[data-cranklet-frame]", { timeout: 60000 });
    const read = await waitText("cranklet-selftest", "read:");
    check(read === `read:${value}`, "saved file reads back after a reload", read);

    // The page bridge on a test element.
    await page.goto(`${base}?selftest=bridge`);
    await page.waitForSelector("html[data-cranklet-frame]", { timeout: 60000 });
    const ready = await waitText("cranklet-selftest", "ready");
    check(ready.startsWith("ready pointer="), "bridge made, styled and guarded its element", ready);
    const probe = page.locator("#cranklet-probe");
    check((await probe.textContent()) === "probe", "element text set");
    check((await probe.evaluate((e) => getComputedStyle(e).position)) === "fixed", "element style set");
    check((await probe.getAttribute("title")) === "probe", "element attribute set");
    await probe.click();
    check((await waitText("cranklet-probe", "clicked")) === "clicked click", "element event heard");
    await probe.click();
    check((await waitText("cranklet-selftest", "removed")) === "removed", "element removed");
    check((await page.locator("#cranklet-probe").count()) === 0, "element gone from the page");
    await page.screenshot({ path: path.join(outDir, "bridge.png") });
    await context.close();
  } finally {
    await browser.close();
    server.close();
  }
  for (const p of problems) check(false, p);
  check(problems.length === 0, "no console errors or uncaught exceptions");
}

try {
  await main();
} catch (e) {
  check(false, "web test", e.message);
}
console.log(`screenshots in ${outDir}`);
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
