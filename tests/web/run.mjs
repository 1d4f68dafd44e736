// The web build in a real browser: Debian's Chromium, headless, driven by
// playwright-core. Serves the build on 127.0.0.1, waits for the first drawn
// frame, screenshots it, taps the workshop's button and hears the sound start,
// taps the canvas, proves a saved file outlives a
// reload, works the page bridge on a test element and the back action, the
// workshop's story and mentor-lines sections (story.mjs), the pack file
// dialog and the sprite picker (packs.mjs), and
// fails on any console error or uncaught exception. A browser that cannot
// start is a failure, never a skip.
//
//   node tests/web/run.mjs [BUILD_DIR]      (default: build-web)
//
// Environment: CRANKLET_CHROMIUM names the browser (default: chromium on PATH).
import { chromium } from "playwright-core";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

import { CHROMIUM_ARGS, findChromium, pngPixel, projectDiscoveryMissed, serve } from "./lib.mjs";
import { checkExchange } from "./exchange.mjs";
import { checkPacks, checkSpritePicker } from "./packs.mjs";
import { checkProjectService } from "./project.mjs";
import { checkWorkshop } from "./workshop.mjs";
import { checkStory } from "./story.mjs";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const buildDir = path.resolve(root, process.argv[2] || "build-web");
const siteDir = path.join(buildDir, "src/app");
const outDir = path.join(buildDir, "web-test");
fs.mkdirSync(outDir, { recursive: true });

let passed = 0, failed = 0;
function check(ok, what, detail = "") {
  if (ok) ++passed;
  else ++failed;
  console.log(`${ok ? "ok  " : "FAIL"} ${what}${detail ? ": " + detail : ""}`);
}

async function main() {
  if (!fs.existsSync(path.join(siteDir, "cranklet.html"))) throw new Error(`no web build in ${siteDir}`);
  // Answers for the app's fetch client.
  const slowTimers = new Set();
  let landed = 0;
  const server = await serve(siteDir, {
    "/selftest-http": (req, res) => res.writeHead(200, { "Content-Type": "text/plain", "Access-Control-Allow-Origin": "*" }).end("pong"),
    "/selftest-redirect": (req, res) => res.writeHead(302, { Location: "/selftest-landed" }).end(),
    "/selftest-landed": (req, res) => { ++landed; res.writeHead(200, { "Content-Type": "text/plain" }).end("landed"); },
    "/selftest-big": (req, res) => res.writeHead(200, { "Content-Type": "text/plain" }).end("x".repeat(64 * 1024)),
    "/selftest-slow": (req, res) => {
      const t = setTimeout(() => { slowTimers.delete(t); res.writeHead(200).end("late"); }, 3000);
      slowTimers.add(t);
    },
  });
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
    const context = await browser.newContext({
      viewport: { width: 480, height: 800 }, deviceScaleFactor: 2, hasTouch: true, acceptDownloads: true,
      permissions: ["clipboard-read", "clipboard-write"],
    });
    const page = await context.newPage();
    // The browser tells of the two requests it refuses on purpose.
    const refusedOnPurpose = (m) =>
      projectDiscoveryMissed(m) ||
      /selftest-(redirect|landed)$/.test(m.location().url || "") ||
      (m.text().includes('Request mode is "same-origin"') && m.text().includes("/selftest-http"));
    page.on("console", (m) => { if (m.type() === "error" && !refusedOnPurpose(m)) problems.push(`console error: ${m.text()}`); });
    page.on("pageerror", (e) => problems.push(`uncaught: ${e.message}`));
    // The app aborts these two itself (time limit, size limit); the browser
    // refuses the redirect and the request to another origin.
    const aborted = /\/selftest-(slow|big|redirect)$|^http:\/\/localhost:\d+\/selftest-http$/;
    page.on("requestfailed", (r) => { if (!aborted.test(r.url())) problems.push(`request failed: ${r.url()}`); });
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
    const corner = pngPixel(shot, Math.round((box.x + 4) * 2), Math.round((box.y + 4) * 2));
    check(corner.join() === [0x18, 0x26, 0x22].join(), "the workshop's backdrop is on the canvas", corner.join());
    const middle = pngPixel(shot, Math.round((box.x + box.width / 2) * 2), Math.round((box.y + box.height / 2) * 2));
    check(middle.join() !== corner.join(), "the first frame is a page of controls, not a colour", middle.join());
    const pixels = await page.getAttribute("html", "data-cranklet-pixels");
    const windowSize = await page.getAttribute("html", "data-cranklet-window");
    const [pw, ph] = pixels.split("x").map(Number), [ww, wh] = windowSize.split("x").map(Number);
    check(pw === 2 * ww && ph === 2 * wh, "high-density canvas draws every device pixel", `${pixels} for ${windowSize}`);

    // The canvas follows the page's size, still at device pixels.
    await page.setViewportSize({ width: 600, height: 700 });
    const resized = await page.waitForFunction(() => {
      const c = document.getElementById("canvas");
      return c.width === 1200 && c.height === 1400 ? `${c.width}x${c.height}` : null;
    }, null, { timeout: 10000 }).then((h) => h.jsonValue()).catch(async () => page.evaluate(() => {
      const c = document.getElementById("canvas");
      return `${c.width}x${c.height}`;
    }));
    check(resized === "1200x1400", "canvas follows a page resize", resized);
    await page.setViewportSize({ width: 480, height: 800 });

    // The save is reported done only after the store took it.
    check((await waitText("cranklet-selftest", "saved")) === "saved", "file saved and flushed");

    // The workshop's "Новый уровень", found where the control tree placed
    // it, answers a tap: the status line changes, and sound starts with
    // that first gesture.
    const controls = (await waitText("cranklet-selftest-controls", "")).split("\n");
    const line = controls.find((l) => l.startsWith("Новый уровень|"));
    check(Boolean(line), "the page shows its button", controls.join(" / "));
    if (line) {
      const [x, y, w, h] = line.split("|")[1].split(",").map(Number);
      check(!(await page.evaluate(() => Module.SDL2?.audio)), "no sound before the first gesture");
      await page.touchscreen.tap(box.x + x + w / 2, box.y + y + h / 2);
      const after = await page.waitForFunction(() => {
        const e = document.getElementById("cranklet-selftest-controls");
        return e && e.textContent.includes("Чистое поле.") ? e.textContent : null;
      }, null, { timeout: 10000 }).then((v) => v.jsonValue()).catch(() => "(unchanged)");
      check(after.includes("Чистое поле."), "a tap on the button reaches it through the router", after.split("\n").join(" / "));
      await page.screenshot({ path: path.join(outDir, "after-tap.png") });
      const audio = await page.waitForFunction(() => {
        const c = Module.SDL2?.audioContext;
        return c && c.state === "running" ? c.state : null;
      }, null, { timeout: 10000 }).then((v) => v.jsonValue()).catch(() => page.evaluate(() => Module.SDL2?.audioContext?.state || "none"));
      check(audio === "running", "the audio context runs after the first tap", audio);
    }

    // A tap and a click on the canvas reach the app as SDL events.
    await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 3);
    check((await waitText("cranklet-selftest-tap", "finger")).startsWith("finger"), "tap reaches the app");
    await page.mouse.click(box.x + 20, box.y + 20);
    check((await waitText("cranklet-selftest-click", "mouse")).startsWith("mouse"), "click reaches the app");

    // Keys reach the game while the canvas has the focus.
    await page.keyboard.press("Escape");
    check((await waitText("cranklet-selftest-key", "key")) === "key Escape", "keys reach the app");

    // The browser's back action reaches the app and the page stays.
    await page.goBack();
    check((await waitText("cranklet-selftest-back", "back")) === "back", "back action reaches the app");
    check(page.url().startsWith(base), "back keeps the page", page.url());

    // After a reload the file comes back from IndexedDB.
    await page.goto(`${base}?selftest=persist&step=read`);
    await page.waitForSelector("html[data-cranklet-frame]", { timeout: 60000 });
    const read = await waitText("cranklet-selftest", "read:");
    check(read === `read:${value},${value}-2`, "saved files read back after a reload", read);

    // The page bridge on a test element.
    await page.goto(`${base}?selftest=bridge`);
    await page.waitForSelector("html[data-cranklet-frame]", { timeout: 60000 });
    const ready = await waitText("cranklet-selftest", "ready");
    check(ready.startsWith("ready pointer="), "bridge made, styled and guarded its element", ready);
    await page.screenshot({ path: path.join(outDir, "bridge.png") });
    const probe = page.locator("#cranklet-probe");
    check((await probe.textContent()) === "probe", "element text set");
    check((await probe.evaluate((e) => getComputedStyle(e).position)) === "fixed", "element style set");
    check((await probe.getAttribute("title")) === "probe", "element attribute set");
    // Typing into a text field of ours reaches the field, key by key.
    await page.locator("#cranklet-probe-input").pressSequentially("Мой уровень 1");
    check((await waitText("cranklet-selftest-typed", "typed Мой уровень 1")) === "typed Мой уровень 1", "typing reaches a page field",
      await page.locator("#cranklet-probe-input").inputValue());

    // The first tap opens the file picker; the player picks a level file.
    const [chooser] = await Promise.all([page.waitForEvent("filechooser", { timeout: 30000 }), probe.click()]);
    check((await waitText("cranklet-probe", "clicked")) === "clicked click", "element event heard");
    await chooser.setFiles({ name: "level.json", mimeType: "application/json", buffer: Buffer.from('{"a":1}') });
    const picked = await waitText("cranklet-selftest-file", "file");
    check(picked === 'file level.json 7: {"a":1}', "chosen file read", picked);
    // The second starts a download, writes the clipboard and removes the element.
    const [download] = await Promise.all([page.waitForEvent("download", { timeout: 30000 }), probe.click()]);
    const saved = fs.readFileSync(await download.path(), "utf8");
    check(download.suggestedFilename() === "cranklet-selftest.txt" && saved === "download-body", "download started", `${download.suggestedFilename()}: ${saved}`);
    const clip = await waitText("cranklet-selftest-clipboard", "download");
    check(clip === "download ok, clipboard ok", "clipboard written", clip);
    check((await page.evaluate(() => navigator.clipboard.readText())) === "clip-text", "clipboard holds the text");
    check((await waitText("cranklet-selftest", "removed")) === "removed", "element removed");
    check((await page.locator("#cranklet-probe").count()) === 0, "element gone from the page");

    // The calls of the workshop's HTML sections.
    await page.goto(`${base}?selftest=sections`);
    await page.waitForSelector("html[data-cranklet-frame]", { timeout: 60000 });
    const sections = await waitText("cranklet-selftest", "sections");
    check(sections === "sections selection 1-3, value aXYdef, length 6, capped, focus inside, canvas focused, canvas rect",
          "section calls: value, selection, range replace, capped read, focus inside, canvas focus and rectangle", sections);
    check((await waitText("cranklet-selftest-dialog", "heard")) === "heard close", "a modal dialog's close is heard");
    check((await page.locator("#cranklet-sec-x").count()) === 0, "no element under a parent not of ours");
    await page.evaluate(() => {
      document.addEventListener("keydown", (e) => { window.crankletPrevented = e.key + ":" + e.defaultPrevented; });
    });
    await page.locator("#cranklet-sec-text").press("Escape");
    check((await waitText("cranklet-selftest-keys", "key")) === "key Escape", "a named key is heard in its section");
    check((await page.evaluate(() => window.crankletPrevented)) === "Escape:true", "and its default is prevented");
    await page.locator("#cranklet-sec-text").press("a");
    check((await page.evaluate(() => window.crankletPrevented)) === "a:false", "other keys keep their default");
    await page.locator("#cranklet-sec-file").setInputFiles({ name: "pack.json", mimeType: "application/json", buffer: Buffer.from('{"a":1}') });
    const chosen = await waitText("cranklet-selftest-file", "size");
    check(chosen === 'size 7, text {"a":1}, data data:application/json;base64,eyJhIjoxfQ==', "a chosen file measured, read as text and as a data URL", chosen);
    check((await page.locator("#cranklet-selftest-aborted").count()) === 0, "an aborted read never answers");
    await page.locator("#cranklet-sec-file").setInputFiles({ name: "big.json", mimeType: "application/json", buffer: Buffer.alloc(4097, 32) });
    await page.waitForFunction(() => document.getElementById("cranklet-selftest-file")?.textContent.startsWith("size 4097"), null, { timeout: 10000 }).catch(() => {});
    const big = await page.evaluate(() => document.getElementById("cranklet-selftest-file")?.textContent);
    check(big === "size 4097, refused", "a file over the cap is refused before reading", big);

    // HTTP through the browser's fetch, behind the desktop's client interface.
    await page.goto(`${base}?selftest=http`);
    await page.waitForSelector("html[data-cranklet-frame]", { timeout: 60000 });
    const answers = await waitText("cranklet-selftest", "http");
    const origin = `http://127.0.0.1:${server.address().port}`;
    check(answers === `http http: 127.0.0.1 ${origin} | 200:pong | response too large | timed out | failed | failed`,
          "fetch answers, limits, time-outs, a refused redirect and a refused other origin", answers);
    check(landed === 0, "the refused redirect was not followed", `${landed}`);

    // The game: "?game" opens its menu; Play is gold and opens the journey.
    await page.goto(`${base}?game&selftest=shown`);
    await page.waitForSelector("html[data-cranklet-frame]", { timeout: 60000 });
    check((await page.title()) === "Cranklet", "the game's title", await page.title());
    // A new player first hears the entry story over the menu, then lesson 1
    // opens with its own; a player taps through both and goes back twice.
    const controlsNow = async () => (await page.locator("#cranklet-selftest-controls").textContent()) || "";
    const canvasBox = await page.locator("#canvas").boundingBox();
    const tapLine = async (line) => {
      const [cx, cy, cw, ch] = line.split("|")[1].split(",").map(Number);
      await page.touchscreen.tap(canvasBox.x + cx + cw / 2, canvasBox.y + cy + ch / 2);
      await page.waitForTimeout(150);
    };
    // Each story line is looked at: lesson 1's story stands on the garage
    // backdrop (a WebP picture, 960 x 1840, covering the window), whose
    // window glass lies at its pixel (320, 200) and bricks at (440, 520); the
    // workbench that stands in for a picture that does not load is brown at
    // both.
    const backdropPixel = (shot, px, py) => {
      const k = Math.max(canvasBox.width / 960, canvasBox.height / 1840);
      const x = canvasBox.x + (canvasBox.width - 960 * k) / 2 + px * k;
      const y = canvasBox.y + (canvasBox.height - 1840 * k) / 2 + py * k;
      return pngPixel(shot, Math.round(x * 2), Math.round(y * 2));
    };
    let garageSeen = false;
    // The menu: its sign and Play (the journey page has a Play of its own).
    const onMenu = (text) => /^Cranklet\|/m.test(text) && /^(Play|Играть|Oyna)\|/m.test(text);
    await waitText("cranklet-selftest-controls", "");
    for (let i = 0; i < 24; ++i) {
      const now = await controlsNow();
      const story = now.split("\n").find((l) => /^\S+  ›\|/.test(l));
      // The first-run card: the profile keeps its engineer name.
      const ready = now.split("\n").find((l) => /^(Done|Готово|Tamam)\|/.test(l));
      if (ready) {
        await tapLine(ready);
      } else if (story) {
        if (!garageSeen) {
          const shot = await page.screenshot();
          const glass = backdropPixel(shot, 320, 200), brick = backdropPixel(shot, 440, 520);
          if (glass[2] > glass[0] + 10 && brick[0] > brick[2] + 10 && brick[1] > 0x90) {
            garageSeen = true;
            await page.screenshot({ path: path.join(outDir, "game-story-garage.png") });
          }
        }
        await tapLine(story);
      } else if (!onMenu(now)) {
        await page.keyboard.press("Escape");
        await page.waitForTimeout(200);
      } else {
        break;
      }
    }
    check(garageSeen, "a story is drawn on the garage backdrop");
    const gameControls = (await controlsNow()).split("\n");
    const play = gameControls.find((l) => /^(Play|Играть|Oyna)\|/.test(l));
    check(Boolean(play), "the game opens on its menu", gameControls.join(" / "));
    if (play) {
      const [x, y, w, h] = play.split("|")[1].split(",").map(Number);
      const gameBox = await page.locator("#canvas").boundingBox();
      const menuShot = await page.screenshot({ path: path.join(outDir, "game-menu.png") });
      const gold = pngPixel(menuShot, Math.round((gameBox.x + x + 14) * 2), Math.round((gameBox.y + y + h / 2) * 2));
      check(gold[0] > 0xe0 && gold[1] > 0xa0 && gold[2] < 0x80, "Play is gold", gold.join());
      await page.touchscreen.tap(gameBox.x + x + w / 2, gameBox.y + y + h / 2);
      const journey = await page.waitForFunction(() => {
        const e = document.getElementById("cranklet-selftest-controls");
        // The journey page: its header and its stage bar.
        return e && /^(Journey|Путешествие|Yolculuk)\|/m.test(e.textContent) &&
          /^(Previous stage|Предыдущий этап|Önceki etap)\|/m.test(e.textContent) ? "journey" : null;
      }, null, { timeout: 10000 }).then((v) => v.jsonValue()).catch(() => "(still the menu)");
      check(journey === "journey", "Play opens the journey", journey);
      await page.screenshot({ path: path.join(outDir, "game-journey.png") });
    }
    await context.close();

    // A store that refuses writes: the save reports the failure.
    const broken = await browser.newContext({ viewport: { width: 480, height: 800 } });
    await broken.addInitScript(() => {
      IDBObjectStore.prototype.put = function () { throw new DOMException("store refused", "QuotaExceededError"); };
    });
    const brokenPage = await broken.newPage();
    brokenPage.on("pageerror", (e) => problems.push(`uncaught: ${e.message}`));
    await brokenPage.goto(`${base}?selftest=persist&step=write&value=lost`);
    await brokenPage.waitForFunction(() => {
      const e = document.getElementById("cranklet-selftest");
      return e && e.textContent.length > 0;
    }, null, { timeout: 30000 }).catch(() => {});
    const refused = await brokenPage.evaluate(() => document.getElementById("cranklet-selftest")?.textContent || "(missing)");
    check(refused.startsWith("failed:") && refused.includes("store refused"), "a failed flush is reported, not swallowed", refused);
    await broken.close();

    // No store at all (IndexedDB refused, as in some private windows): the
    // game still starts, and a save says that it cannot last.
    const noStore = await browser.newContext({ viewport: { width: 480, height: 800 } });
    await noStore.addInitScript(() => {
      IDBFactory.prototype.open = function () { throw new DOMException("no storage here", "SecurityError"); };
    });
    const noStorePage = await noStore.newPage();
    const noStoreLog = [];
    noStorePage.on("console", (m) => { if (m.type() === "error") noStoreLog.push(m.text()); });
    noStorePage.on("pageerror", (e) => problems.push(`uncaught: ${e.message}`));
    await noStorePage.goto(`${base}?selftest=persist&step=write&value=lost`);
    await noStorePage.waitForSelector("html[data-cranklet-frame]", { timeout: 60000 }).catch(() => {});
    await noStorePage.waitForFunction(() => document.getElementById("cranklet-selftest")?.textContent, null, { timeout: 30000 }).catch(() => {});
    const unsaved = await noStorePage.evaluate(() => document.getElementById("cranklet-selftest")?.textContent || "(missing)");
    check(unsaved.startsWith("failed:") && unsaved.includes("no storage here"), "a save without a store reports it", unsaved);
    check(noStoreLog.some((t) => t.includes("no storage here")), "the missing store is logged", noStoreLog.join(" | "));
    await noStore.close();

    await checkWorkshop({ browser, base, check, problems, outDir });
    await checkExchange({ browser, base, check, problems, outDir });
    await checkPacks({ browser, base, check, problems, outDir });
    await checkSpritePicker({ browser, base, check, problems, outDir });
    await checkStory({ browser, base, check, problems, outDir });
    await checkProjectService({ browser, root, siteDir, check, problems, outDir });
  } finally {
    await browser.close();
    for (const t of slowTimers) clearTimeout(t);
    server.closeAllConnections?.();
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
