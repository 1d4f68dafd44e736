// The pack page's file dialog in the browser: the pack page opened from the
// level screen through the exported control tree (?selftest=tree), its
// "Открыть JSON" opening the page's modal dialog. A file one byte over the
// limit is refused by its size with no read started; a text that is no pack
// keeps the dialog with the reader's message; a valid pack of exactly the
// limit is read and opens the import review. Escape and "Отмена" close the
// dialog, keep the pack page and give the focus back to the canvas.
// The sprite page's picker, opened from the pack form: a PNG one byte over
// its limit is refused before a byte is read, a text claiming to be a PNG by
// its file type is refused by its header, a real PNG loads; Escape and
// "Отмена" close the picker and give the focus back to the canvas.
import path from "node:path";
import zlib from "node:zlib";
import { clickControl, exportedTree as tree, projectDiscoveryMissed, waitForControl as waitFor, withText } from "./lib.mjs";

// The largest pack file taken in, in bytes.
const MAX_FILE_BYTES = 8900608;
const DIALOG = "cranklet-pack-dialog", INPUT = "cranklet-pack-file", STATUS = "cranklet-pack-status",
      CANCEL = "cranklet-pack-cancel";
const CHOOSE = "Выберите экспортированный файл пака.";

// A pack code as the page's "Скачать JSON" writes it, padded with spaces
// (JSON's own white space) to `bytes`.
function packFile(bytes) {
  const pack = {
    id: "workshop_extras", title: "Находки мастерской",
    parts: [{ id: "duct_fan", base: "fan", title: "Турбина", settings: { rpm: 5 }, unlock_after_level: 20 }],
  };
  const body = Buffer.from(JSON.stringify({ format: "cranklet.pack", pack, version: 2 }, null, "\t"));
  return Buffer.concat([body, Buffer.alloc(bytes - body.length, 32)]);
}

// The largest sprite PNG taken in, in bytes.
const MAX_PNG = 262144;

function crc32(bytes) {
  let c = ~0;
  for (const b of bytes) {
    c ^= b;
    for (let k = 0; k < 8; ++k) c = (c >>> 1) ^ (0xedb88320 & -(c & 1));
  }
  return ~c >>> 0;
}

// An opaque orange RGBA picture, `width` × `height`.
function png(width, height) {
  const chunk = (type, data) => {
    const head = Buffer.alloc(8);
    head.writeUInt32BE(data.length, 0);
    head.write(type, 4, "ascii");
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
    return Buffer.concat([head, data, crc]);
  };
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(width, 0);
  ihdr.writeUInt32BE(height, 4);
  ihdr[8] = 8;
  ihdr[9] = 6;
  const row = Buffer.concat([Buffer.from([0]), Buffer.from(Array(width).fill([0xe0, 0x80, 0x30, 0xff]).flat())]);
  const raw = Buffer.concat(Array(height).fill(row));
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), chunk("IHDR", ihdr),
                        chunk("IDAT", zlib.deflateSync(raw)), chunk("IEND", Buffer.alloc(0))]);
}

// Every way a page can read a file's bytes, counted in window.crankletFileReads.
function countReads() {
  window.crankletFileReads = 0;
  for (const [proto, names] of [[FileReader.prototype, ["readAsText", "readAsArrayBuffer", "readAsDataURL", "readAsBinaryString"]],
                                [Blob.prototype, ["text", "arrayBuffer", "stream"]]]) {
    for (const name of names) {
      const original = proto[name];
      proto[name] = function (...args) { ++window.crankletFileReads; return original.apply(this, args); };
    }
  }
}

export async function checkPacks({ browser, base, check, problems, outDir }) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 900 } });
  const page = await context.newPage();
  page.on("console", (m) => { if (m.type() === "error" && !projectDiscoveryMissed(m)) problems.push(`packs console error: ${m.text()}`); });
  page.on("pageerror", (e) => problems.push(`packs uncaught: ${e.message}`));
  await page.addInitScript(countReads);
  const tap = (control) => clickControl(page, control);
  const dialog = () => page.evaluate((id) => {
    const d = document.getElementById(id);
    return d ? { open: d.open, modal: d.matches(":modal") } : null;
  }, DIALOG);
  const status = () => page.evaluate((id) => document.getElementById(id)?.textContent, STATUS);
  const waitStatus = async (want) => {
    await page.waitForFunction(([id, w]) => document.getElementById(id)?.textContent === w, [STATUS, want], { timeout: 10000 }).catch(() => {});
    return status();
  };
  const waitGone = async () => {
    await page.waitForFunction((id) => !document.getElementById(id), DIALOG, { timeout: 10000 }).catch(() => {});
    return !(await dialog());
  };
  const focused = () => page.evaluate(() => document.activeElement?.id || document.activeElement?.tagName);
  // The input after a refusal: enabled, its file let go.
  const inputFree = () => page.evaluate((id) => {
    const i = document.getElementById(id);
    return Boolean(i) && !i.disabled && i.value === "" && i.files.length === 0;
  }, INPUT);
  let opener = null;
  const openDialog = async (what) => {
    await tap(opener);
    await page.waitForFunction((id) => document.getElementById(id)?.open, DIALOG, { timeout: 10000 }).catch(() => {});
    const d = await dialog();
    check(Boolean(d?.open && d.modal), `packs: "Открыть JSON" opens a modal dialog (${what})`, JSON.stringify(d));
    return Boolean(d?.open);
  };
  try {
    await page.goto(`${base}?selftest=tree`);
    await page.waitForSelector("html[data-cranklet-frame]", { timeout: 60000 });
    const packs = await waitFor(page, withText("Паки"), 30000);
    check(Boolean(packs), "packs: the level screen offers \"Паки\"");
    if (!packs) return;
    await tap(packs);
    opener = await waitFor(page, withText("Открыть JSON"));
    check(Boolean(opener) && Boolean(await waitFor(page, withText("Паки деталей"))),
          "packs: \"Паки\" opens the pack page with \"Открыть JSON\"");
    if (!opener) return;
    await page.screenshot({ path: path.join(outDir, "packs-page.png") });

    // The dialog as the author meets it.
    if (!(await openDialog("first"))) return;
    const parts = await page.evaluate(([d, i, s, c]) => {
      const dialog = document.getElementById(d), input = document.getElementById(i);
      const line = document.getElementById(s), cancel = document.getElementById(c);
      return {
        label: dialog.getAttribute("aria-label"), order: [...dialog.children].map((e) => e.id).join(" "),
        type: input.type, accept: input.accept, inputLabel: input.getAttribute("aria-label"),
        live: line.getAttribute("aria-live"), cancel: cancel.textContent, focused: document.activeElement?.id,
      };
    }, [DIALOG, INPUT, STATUS, CANCEL]);
    check(parts.label === "Открыть JSON пака" && parts.order === `${INPUT} ${STATUS} ${CANCEL}` && parts.type === "file" &&
          parts.accept === ".json,.pack,application/json" && parts.inputLabel === "Файл пака JSON" && parts.live === "polite" &&
          parts.cancel === "Отмена", "packs: the dialog's label, file input, status line and button", JSON.stringify(parts));
    check(parts.focused === INPUT, "packs: the file input takes the focus", parts.focused);
    check((await status()) === CHOOSE, "packs: the status line asks for a file", await status());
    await page.screenshot({ path: path.join(outDir, "packs-dialog.png") });

    // One byte over the limit: refused by its size, not a byte read.
    await page.locator(`#${INPUT}`).setInputFiles({ name: "big.pack.json", mimeType: "application/json",
                                                     buffer: Buffer.alloc(MAX_FILE_BYTES + 1, 32) });
    check((await waitStatus("Файл пака слишком большой.")) === "Файл пака слишком большой.",
          "packs: a file of MAX_FILE_BYTES + 1 bytes is refused as too large", await status());
    check((await page.evaluate(() => window.crankletFileReads)) === 0, "packs: the refused file is never read",
          String(await page.evaluate(() => window.crankletFileReads)));
    check(await inputFree(), "packs: after the refusal the input is enabled and cleared");
    check(Boolean((await dialog())?.open), "packs: the refusal keeps the dialog open");

    // Escape: the page closes its modal dialog; the pack page stays.
    await page.keyboard.press("Escape");
    check(await waitGone(), "packs: Escape closes the dialog and removes it");
    check((await focused()) === "canvas", "packs: after Escape the canvas has the focus", await focused());
    await page.waitForTimeout(300);
    check(Boolean(await waitFor(page, withText("Открыть JSON"), 2000)), "packs: Escape in the dialog keeps the pack page");

    // "Отмена" does the same.
    if (!(await openDialog("again"))) return;
    check((await status()) === CHOOSE, "packs: a reopened dialog starts afresh", await status());
    await page.locator(`#${CANCEL}`).click();
    check(await waitGone(), "packs: \"Отмена\" closes the dialog and removes it");
    check((await focused()) === "canvas", "packs: after \"Отмена\" the canvas has the focus", await focused());
    check(Boolean(await waitFor(page, withText("Открыть JSON"), 2000)), "packs: \"Отмена\" keeps the pack page");

    // A text that is no pack: the reader's message, the dialog kept.
    if (!(await openDialog("for a file"))) return;
    await page.locator(`#${INPUT}`).setInputFiles({ name: "level.json", mimeType: "application/json",
                                                     buffer: Buffer.from('{"format": "cranklet.level", "version": 2}') });
    const refused = "Нужен код cranklet.pack версии 1 или 2.";
    check((await waitStatus(refused)) === refused, "packs: a file that is no pack shows the reader's message", await status());
    check(await inputFree(), "packs: after the message the input is enabled and cleared");
    check(!(await waitFor(page, (c) => c.text.startsWith("Новый пак · "), 500)), "packs: a refused file opens no review");

    // A title with a byte that is not UTF-8: the reader refuses the text.
    const broken = Buffer.from(packFile(400).toString("utf8").replace("Находки мастерской", "Находки \u0001"));
    broken[broken.indexOf(1)] = 0xff;
    await page.locator(`#${INPUT}`).setInputFiles({ name: "broken.pack.json", mimeType: "application/json", buffer: broken });
    await page.waitForFunction(([id, w]) => document.getElementById(id)?.textContent !== w, [STATUS, refused], { timeout: 10000 }).catch(() => {});
    const notText = await status();
    check(notText.startsWith("JSON пака, строка ") && notText.includes("UTF-8"), "packs: a file that is not UTF-8 is refused", notText);
    check(await inputFree(), "packs: after that refusal the input is enabled and cleared");
    check(!(await waitFor(page, (c) => c.text.startsWith("Новый пак · "), 500)), "packs: a file that is not UTF-8 opens no review");

    // A valid pack of exactly the limit is read; the review opens.
    await page.locator(`#${INPUT}`).setInputFiles({ name: "workshop_extras.pack.json", mimeType: "application/json",
                                                     buffer: packFile(MAX_FILE_BYTES) });
    check(await waitGone(), "packs: a valid pack file of MAX_FILE_BYTES bytes closes the dialog", await status());
    const review = await waitFor(page, withText("Новый пак · workshop_extras"));
    check(Boolean(review), "packs: the valid pack file opens the import review");
    check(Boolean(await waitFor(page, (c) => c.text.startsWith("Выбрано изменений: "))),
          "packs: the review counts its chosen changes");
    check((await focused()) === "canvas", "packs: after the read the canvas has the focus", await focused());
    // The count of reads above sees reads at all.
    check((await page.evaluate(() => window.crankletFileReads)) > 0, "packs: the valid file was read by the page");
    await page.screenshot({ path: path.join(outDir, "packs-review.png") });
  } finally {
    await context.close();
  }
}

export async function checkSpritePicker({ browser, base, check, problems, outDir }) {
  const PICKER = "cranklet-sprite-picker", CAPTION = "cranklet-sprite-caption", INPUT = "cranklet-sprite-input",
        MESSAGE = "cranklet-sprite-message";
  const context = await browser.newContext({ viewport: { width: 1280, height: 900 } });
  const page = await context.newPage();
  page.on("console", (m) => { if (m.type() === "error" && !projectDiscoveryMissed(m)) problems.push(`sprite console error: ${m.text()}`); });
  page.on("pageerror", (e) => problems.push(`sprite uncaught: ${e.message}`));
  await page.addInitScript(countReads);
  const tap = (control) => clickControl(page, control);
  const picker = () => page.evaluate((id) => {
    const d = document.getElementById(id);
    return d ? { open: d.open, modal: d.matches(":modal") } : null;
  }, PICKER);
  const message = () => page.evaluate((id) => document.getElementById(id)?.textContent, MESSAGE);
  const reads = () => page.evaluate(() => window.crankletFileReads);
  const focused = () => page.evaluate(() => document.activeElement?.id || document.activeElement?.tagName);
  const waitGone = async () => {
    await page.waitForFunction((id) => !document.getElementById(id), PICKER, { timeout: 10000 }).catch(() => {});
    return !(await picker());
  };
  let load = null;
  const openPicker = async (what) => {
    await tap(load);
    await page.waitForFunction((id) => document.getElementById(id)?.open, PICKER, { timeout: 10000 }).catch(() => {});
    const d = await picker();
    check(Boolean(d?.open && d.modal), `sprite: "Загрузить PNG" opens a modal picker (${what})`, JSON.stringify(d));
    return Boolean(d?.open);
  };
  const status = (start) => waitFor(page, (c) => c.text.startsWith(start));
  try {
    await page.goto(`${base}?selftest=tree`);
    await page.waitForSelector("html[data-cranklet-frame]", { timeout: 60000 });
    const packs = await waitFor(page, withText("Паки"), 30000);
    if (!packs) return check(false, "sprite: the level screen offers \"Паки\"");
    await tap(packs);
    const geometry = await waitFor(page, withText("Спрайт и геометрия"));
    check(Boolean(geometry), "sprite: the pack form offers \"Спрайт и геометрия\"");
    if (!geometry) return;
    await tap(geometry);
    load = await waitFor(page, withText("Загрузить PNG"));
    check(Boolean(load), "sprite: the sprite page offers \"Загрузить PNG\"");
    if (!load) return;

    if (!(await openPicker("first"))) return;
    const parts = await page.evaluate(([p, c, i, m]) => ({
      labelled: document.getElementById(p).getAttribute("aria-labelledby"),
      caption: document.getElementById(c)?.textContent, accept: document.getElementById(i)?.accept,
      hint: document.getElementById(m)?.textContent, focused: document.activeElement?.id,
    }), [PICKER, CAPTION, INPUT, MESSAGE]);
    check(parts.labelled === CAPTION && parts.caption === "Выберите спрайт PNG" && parts.accept === ".png,image/png" &&
          parts.hint === "До 256 КБ и 2048 × 2048." && parts.focused === INPUT,
          "sprite: the picker's caption, file input with the focus, and hint", JSON.stringify(parts));
    await page.screenshot({ path: path.join(outDir, "sprite-picker.png") });

    // One byte over: refused by its size, never read, the picker kept.
    await page.locator(`#${INPUT}`).setInputFiles({ name: "big.png", mimeType: "image/png",
                                                     buffer: Buffer.concat([png(4, 4), Buffer.alloc(MAX_PNG + 1 - png(4, 4).length)]) });
    const tooLarge = "Размер PNG должен быть до 256 КБ.";
    await page.waitForFunction(([id, w]) => document.getElementById(id)?.textContent === w, [MESSAGE, tooLarge], { timeout: 10000 }).catch(() => {});
    check((await message()) === tooLarge, "sprite: a PNG of 262,145 bytes is refused as too large", await message());
    check((await reads()) === 0, "sprite: the refused PNG is never read", String(await reads()));
    check(Boolean((await picker())?.open), "sprite: the refusal keeps the picker open");
    check((await page.locator(`#${INPUT}`).inputValue()) === "", "sprite: the refused file is let go");

    // Escape closes the picker; the sprite page stays.
    await page.keyboard.press("Escape");
    check(await waitGone(), "sprite: Escape closes the picker and removes it");
    check((await focused()) === "canvas", "sprite: after Escape the canvas has the focus", await focused());
    check(Boolean(await waitFor(page, withText("Загрузить PNG"), 2000)), "sprite: Escape in the picker keeps the sprite page");

    // The browser's file type is not trusted: a text named as a PNG.
    if (!(await openPicker("for a text"))) return;
    await page.locator(`#${INPUT}`).setInputFiles({ name: "sprite.png", mimeType: "image/png", buffer: Buffer.from("not a picture") });
    check(await waitGone(), "sprite: a chosen file closes the picker");
    check(Boolean(await status("Не удалось прочитать PNG.")), "sprite: a text posing as a PNG is refused by its header");

    // "Отмена" closes it as Escape does.
    if (!(await openPicker("to cancel"))) return;
    await page.locator("#cranklet-sprite-cancel").click();
    check(await waitGone(), "sprite: \"Отмена\" closes the picker and removes it");
    check((await focused()) === "canvas", "sprite: after \"Отмена\" the canvas has the focus", await focused());

    // A real PNG of exactly the limit loads.
    if (!(await openPicker("for a PNG"))) return;
    const picture = png(32, 16);
    const exact = Buffer.concat([picture, Buffer.alloc(MAX_PNG - picture.length)]);
    await page.locator(`#${INPUT}`).setInputFiles({ name: "sprite.png", mimeType: "image/png", buffer: exact });
    check(await waitGone(), "sprite: a chosen PNG closes the picker");
    const loaded = await status("Спрайт загружен.");
    check(Boolean(loaded), "sprite: a PNG of 262,144 bytes loads", (await tree(page)).map((c) => c.text).join(" / ").slice(0, 400));
    check((await focused()) === "canvas", "sprite: after the read the canvas has the focus", await focused());
    await page.screenshot({ path: path.join(outDir, "sprite-loaded.png") });
  } finally {
    await context.close();
  }
}
