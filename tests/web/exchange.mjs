// The workshop's exchange page in the browser: an HTML section laid over the
// canvas where the workspace page body is, driven through the exported
// control tree (?selftest=tree). Its ids, Escape back with the focus given
// to the canvas, a refused clipboard giving the advice line, alignment after
// a resize, and a pasted code whose ids and titles hold markup and script:
// shown literally, no element made, nothing run, no console error.
import path from "node:path";
import { clickControl, exportedTree as tree, projectDiscoveryMissed, waitControlGone as waitGone, waitForControl as waitFor, withText } from "./lib.mjs";

const IDS = ["cranklet-exchange", "cranklet-exchange-title", "cranklet-level-text", "cranklet-exchange-submit",
             "cranklet-exchange-cancel"];
const ADVICE = "Скопируйте выделенный текст через Ctrl+C.";
// Short enough for a title (72 characters).
const MARKUP = "<img src=x onerror=crankletRan=1><script>crankletRan=2</script>";

const body = (c) => c.name === "Страница мастерской";

export async function checkExchange({ browser, base, check, problems, outDir }) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 900 } });
  const page = await context.newPage();
  page.on("console", (m) => { if (m.type() === "error" && !projectDiscoveryMissed(m)) problems.push(`exchange console error: ${m.text()}`); });
  page.on("pageerror", (e) => problems.push(`exchange uncaught: ${e.message}`));
  let dialogs = 0;
  page.on("dialog", async (d) => { ++dialogs; await d.dismiss(); });
  // The page's clipboard refuses every write, as a browser without the
  // permission does.
  await page.addInitScript(() => {
    if (navigator.clipboard) navigator.clipboard.writeText = () => Promise.reject(new Error("refused"));
  });
  const tap = (control) => clickControl(page, control);
  const shown = () => page.evaluate(() => {
    const s = document.getElementById("cranklet-exchange");
    return Boolean(s) && getComputedStyle(s).display !== "none";
  });
  // The section's rectangle against the page body's in the tree export.
  const aligned = async () => {
    const panel = await waitFor(page, body);
    if (!panel) return "no page body in the tree";
    const canvas = await page.locator("#canvas").boundingBox();
    const r = await page.evaluate(() => {
      const b = document.getElementById("cranklet-exchange").getBoundingClientRect();
      return [b.left, b.top, b.width, b.height];
    });
    const want = [canvas.x + panel.rect[0], canvas.y + panel.rect[1], panel.rect[2], panel.rect[3]];
    const off = Math.max(...r.map((v, i) => Math.abs(v - want[i])));
    return off <= 1.5 ? "" : `section ${r.map(Math.round)} body ${want.map(Math.round)}`;
  };
  try {
    await page.goto(`${base}?selftest=tree`);
    await page.waitForSelector("html[data-cranklet-frame]", { timeout: 60000 });
    const opener = await waitFor(page, withText("Импорт текста"), 30000);
    check(Boolean(opener), "exchange: the level screen offers \"Импорт текста\"");
    if (!opener) return;

    // Import page: the section and its ids, the focus in the text area.
    await tap(opener);
    await page.waitForFunction(() => document.getElementById("cranklet-exchange"), null, { timeout: 10000 }).catch(() => {});
    const ids = await page.evaluate((list) => list.filter((id) => !document.getElementById(id)), IDS);
    check(ids.length === 0, "exchange: the section has every id", ids.join(", "));
    const parts = await page.evaluate(() => {
      const s = document.getElementById("cranklet-exchange");
      const t = document.getElementById("cranklet-level-text");
      return {
        labelled: s?.getAttribute("aria-labelledby"), order: [...(s?.children || [])].map((e) => e.tagName).join(" "),
        title: document.getElementById("cranklet-exchange-title")?.textContent, label: t?.getAttribute("aria-label"),
        placeholder: t?.placeholder, readOnly: t?.readOnly, focused: document.activeElement?.id,
        submit: document.getElementById("cranklet-exchange-submit")?.textContent,
        close: document.getElementById("cranklet-exchange-cancel")?.textContent,
      };
    });
    check(parts.labelled === "cranklet-exchange-title" && parts.order === "H2 TEXTAREA P BUTTON BUTTON",
          "exchange: the section is labelled by its title and holds title, text area, error line, two buttons", JSON.stringify(parts));
    check(parts.title === "Импорт уровня" && parts.label === "Код JSON" && parts.placeholder === "Вставьте код JSON." &&
          parts.readOnly === false && parts.submit === "Загрузить" && parts.close === "Закрыть",
          "exchange: an import page's texts", JSON.stringify(parts));
    check(parts.focused === "cranklet-level-text", "exchange: the text area takes the focus", parts.focused);
    check((await aligned()) === "", "exchange: the section covers the page body", await aligned());
    await page.screenshot({ path: path.join(outDir, "exchange-import.png") });

    // A resize keeps it over the body.
    await page.setViewportSize({ width: 900, height: 700 });
    await page.waitForTimeout(600);
    const after = await aligned();
    check(after === "", "exchange: after a resize the section still covers the page body", after);
    await page.screenshot({ path: path.join(outDir, "exchange-resized.png") });
    await page.setViewportSize({ width: 1280, height: 900 });
    await page.waitForTimeout(400);

    // Escape inside the section goes back; the canvas takes the focus.
    await page.locator("#cranklet-level-text").focus();
    await page.keyboard.press("Escape");
    const closed = await waitGone(page, body);
    check(closed && !(await shown()), "exchange: Escape in the section goes back to the level screen");
    const focus = await page.evaluate(() => document.activeElement?.id);
    check(focus === "canvas", "exchange: leaving the section gives the focus to the canvas", focus);

    // An export with the clipboard refused: the advice line, the text selected.
    const level = await waitFor(page, withText("Код уровня"));
    check(Boolean(level), "exchange: the level screen offers \"Код уровня\"");
    if (!level) return;
    await tap(level);
    await page.waitForFunction(() => getComputedStyle(document.getElementById("cranklet-exchange")).display !== "none", null, { timeout: 10000 }).catch(() => {});
    const exported = await page.evaluate(() => {
      const t = document.getElementById("cranklet-level-text");
      return { readOnly: t.readOnly, submit: document.getElementById("cranklet-exchange-submit").textContent,
               length: t.value.length, selected: t.selectionEnd - t.selectionStart };
    });
    check(exported.readOnly && exported.submit === "Скопировать" && exported.length > 0 && exported.selected === exported.length,
          "exchange: an export page shows the level code selected, read-only", JSON.stringify(exported));
    await page.locator("#cranklet-exchange-submit").click();
    await page.waitForFunction((a) => document.querySelector("#cranklet-exchange p")?.textContent === a, ADVICE, { timeout: 10000 }).catch(() => {});
    const advice = await page.evaluate(() => document.querySelector("#cranklet-exchange p")?.textContent);
    check(advice === ADVICE, "exchange: a refused clipboard gives the advice line", advice);
    await page.screenshot({ path: path.join(outDir, "exchange-export.png") });
    const levelCode = await page.locator("#cranklet-level-text").inputValue();
    await page.locator("#cranklet-exchange-cancel").click();
    check(await waitGone(page, body), "exchange: close returns to the level screen");
    // Markup in a pasted code stays text: its refusal quotes the titles.
    // The level's own code with a pack of markup added and its title too.
    const hostileLevel = JSON.parse(levelCode);
    hostileLevel.title = MARKUP;
    hostileLevel.packs.push({ id: "pack_x", title: MARKUP,
                              parts: [{ id: "detail_x", base: "<b id=\"cranklet-injected\">x</b>", title: MARKUP }] });
    const code = JSON.stringify(hostileLevel, null, "\t");
    const reopen = await waitFor(page, withText("Импорт текста"));
    if (!reopen) return;
    await tap(reopen);
    await page.waitForFunction(() => getComputedStyle(document.getElementById("cranklet-exchange")).display !== "none", null, { timeout: 10000 }).catch(() => {});
    const before = await page.evaluate(() => document.querySelectorAll("*").length);
    await page.locator("#cranklet-level-text").fill(code);
    await page.locator("#cranklet-exchange-submit").click();
    await page.waitForFunction(() => document.querySelector("#cranklet-exchange p")?.textContent, null, { timeout: 10000 }).catch(() => {});
    await page.waitForTimeout(300);
    const hostile = await page.evaluate(() => ({
      line: document.querySelector("#cranklet-exchange p")?.textContent || "",
      markup: document.querySelector("#cranklet-exchange p")?.children.length,
      count: document.querySelectorAll("*").length,
      injected: Boolean(document.getElementById("cranklet-injected")) || document.querySelectorAll("#cranklet-exchange img, #cranklet-exchange script, #cranklet-exchange b").length,
      ran: window.crankletRan || 0,
    }));
    check(hostile.line.includes(MARKUP) && hostile.markup === 0, "exchange: a refused hostile code quotes its markup as text", hostile.line);
    check(hostile.count === before && !hostile.injected, "exchange: a hostile code creates no element", `${before} → ${hostile.count}`);
    check(hostile.ran === 0 && dialogs === 0, "exchange: a hostile code runs nothing", String(hostile.ran));
    check(await shown(), "exchange: a refused import keeps the page open");
    check((await page.locator("#cranklet-level-text").inputValue()) === code, "exchange: a refused import keeps its text");

    await page.screenshot({ path: path.join(outDir, "exchange-hostile.png") });
    await page.locator("#cranklet-exchange-cancel").click();
    check(await waitGone(page, body), "exchange: close returns to the level screen");

    // The browser's back action, too, goes back one page, and the page stays.
    const again = await waitFor(page, withText("Импорт текста"));
    if (!again) return;
    await tap(again);
    await page.waitForFunction(() => getComputedStyle(document.getElementById("cranklet-exchange")).display !== "none", null, { timeout: 10000 }).catch(() => {});
    const url = page.url();
    await page.goBack();
    check(await waitGone(page, body), "exchange: the browser's back goes back to the level screen");
    check(page.url() === url, "exchange: the browser's back keeps the page", page.url());
  } finally {
    await context.close();
  }
}
