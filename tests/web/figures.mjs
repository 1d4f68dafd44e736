// Time from page load to the first drawn frame, in headless Chromium: the
// page's own clock (performance.now(), zero at navigation start) when the app
// marks its first frame. Each load is a fresh browser profile, so nothing is
// cached. Prints the median and the spread of a few loads.
//
//   node tests/web/figures.mjs [BUILD_DIR] [LOADS]
import { chromium } from "playwright-core";
import path from "node:path";
import { fileURLToPath } from "node:url";

import { CHROMIUM_ARGS, findChromium, serve } from "./lib.mjs";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const buildDir = path.resolve(root, process.argv[2] || "build-web");
const loads = Number(process.argv[3] || 5);

const server = await serve(path.join(buildDir, "src/app"));
const url = `http://127.0.0.1:${server.address().port}/cranklet.html`;
const browser = await chromium.launch({ executablePath: findChromium(), headless: true, args: CHROMIUM_ARGS });
const times = [];
try {
  for (let i = 0; i < loads; ++i) {
    const context = await browser.newContext({ viewport: { width: 480, height: 800 }, deviceScaleFactor: 2 });
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForSelector("html[data-cranklet-frame]", { timeout: 60000 });
    times.push(Number(await page.getAttribute("html", "data-cranklet-frame-ms")));
    await context.close();
  }
} finally {
  await browser.close();
  server.close();
}
times.sort((a, b) => a - b);
const median = times[Math.floor(times.length / 2)];
console.log(`first frame after load: median ${median.toFixed(0)} ms (min ${times[0].toFixed(0)}, max ${times.at(-1).toFixed(0)}, ${loads} loads)`);
