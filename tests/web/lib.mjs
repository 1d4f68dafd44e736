// Shared by the browser test and the figures script: the static server, the
// browser's path and flags, and a PNG pixel reader.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import zlib from "node:zlib";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
};

// Serves the built page and nothing outside its folder.
// `routes` maps a path to a handler(req, res) for the test's own answers.
export function serve(dir, routes = {}) {
  const server = http.createServer((req, res) => {
    const route = routes[new URL(req.url, "http://x").pathname];
    if (route) return route(req, res);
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


// A page on http://127.0.0.1 asks "/__project" whether a local project
// service stands behind it; the test server has none and answers 404, which
// the browser logs as an error. That answer is the expected one.
export const projectDiscoveryMissed = (m) =>
  /\/__project$/.test(m.location().url || "") && m.text().includes("404");

// The game's controls as the page exports them under ?selftest=tree; none
// while the page is between documents.
export async function exportedTree(page) {
  return JSON.parse((await page.locator("#cranklet-selftest-tree").textContent().catch(() => "")) || "[]");
}

// Waits until some exported control answers `test`; null when none does in time.
export async function waitForControl(page, test, timeout = 15000) {
  const until = Date.now() + timeout;
  for (;;) {
    const found = (await exportedTree(page)).find(test);
    if (found || Date.now() > until) return found || null;
    await page.waitForTimeout(100);
  }
}

// Waits until no exported control answers `test`; false when one still does in time.
export async function waitControlGone(page, test, timeout = 15000) {
  const until = Date.now() + timeout;
  for (;;) {
    if (!(await exportedTree(page)).find(test)) return true;
    if (Date.now() > until) return false;
    await page.waitForTimeout(100);
  }
}

export const withText = (t) => (c) => c.text === t;

// A mouse click at the middle of an exported control on the game canvas.
export async function clickControl(page, control) {
  const box = await page.locator("#canvas").boundingBox();
  const [x, y, w, h] = control.rect;
  await page.mouse.click(box.x + x + w / 2, box.y + y + h / 2);
}
