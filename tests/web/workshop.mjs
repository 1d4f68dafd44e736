// The workshop's level screen in the browser, driven through the exported
// control tree (?selftest=tree): a ramp placed from the palette with a
// finger is offered no size handles (a mouse is), and after a reload the
// draft brings it back, where a tap selects it again, still without handles.
import path from "node:path";
import { projectDiscoveryMissed, waitForControl as waitFor, withText } from "./lib.mjs";

const RAMP = "Длинный желоб   ·   3";

async function openWorkshop(page, base) {
  await page.goto(`${base}?selftest=tree`);
  await page.waitForSelector("html[data-cranklet-frame]", { timeout: 60000 });
  await page.waitForFunction(() => document.getElementById("cranklet-selftest-tree")?.textContent, null, { timeout: 30000 });
}

const field = (c) => c.name === "Поле уровня";

export async function checkWorkshop({ browser, base, check, problems, outDir }) {
  for (const pointer of ["touch", "mouse"]) {
    const touch = pointer === "touch";
    const context = await browser.newContext({ viewport: { width: 1280, height: 900 }, hasTouch: touch, isMobile: touch });
    const page = await context.newPage();
    page.on("console", (m) => { if (m.type() === "error" && !projectDiscoveryMissed(m)) problems.push(`workshop (${pointer}) console error: ${m.text()}`); });
    page.on("pageerror", (e) => problems.push(`workshop (${pointer}) uncaught: ${e.message}`));
    const press = async (x, y) => {
      const box = await page.locator("#canvas").boundingBox();
      if (touch) await page.touchscreen.tap(box.x + x, box.y + y);
      else await page.mouse.click(box.x + x, box.y + y);
    };
    const tap = async (control) => {
      const [x, y, w, h] = control.rect;
      await press(x + w / 2, y + h / 2);
    };
    try {
      await openWorkshop(page, base);
      const kind = await page.evaluate(() => matchMedia("(pointer: coarse)").matches ? "touch" : "mouse");
      check(kind === pointer, `the ${pointer} page has a ${pointer} pointer`, kind);

      const blank = await waitFor(page, withText("Новый уровень"));
      check(Boolean(blank), `workshop (${pointer}): the level screen shows "Новый уровень"`);
      if (!blank) continue;
      await tap(blank);
      check(Boolean(await waitFor(page, (c) => c.text.startsWith("Чистое поле."))), `workshop (${pointer}): a blank level`);
      const tool = await waitFor(page, withText(RAMP));
      check(Boolean(tool), `workshop (${pointer}): the palette offers the ramp`);
      if (!tool) continue;
      await tap(tool);
      check(Boolean(await waitFor(page, withText("Нажмите на поле, чтобы установить «Длинный желоб»."))),
            `workshop (${pointer}): the ramp is the tool`);
      const picture = await waitFor(page, field);
      const [fx, fy, fw, fh] = picture.rect;
      const spot = [fx + fw * 0.3, fy + fh * 0.4];
      await press(...spot);
      const placed = await waitFor(page, (c) => c.text.startsWith("Установлено: "));
      check(Boolean(placed), `workshop (${pointer}): the ramp is placed`, placed?.text);
      await waitFor(page, withText("Удалить деталь"));
      const shown = (await waitFor(page, field)).size_handles;
      check(shown === !touch, `workshop (${pointer}): the selected ramp ${touch ? "offers no" : "offers"} size handles`, String(shown));
      await page.screenshot({ path: path.join(outDir, `workshop-${pointer}-placed.png`) });
      if (!touch) continue;

      // The draft outlives a reload; a tap on the ramp selects it again.
      await page.waitForTimeout(500);
      await openWorkshop(page, base);
      await waitFor(page, field);
      await press(...spot);
      const again = await waitFor(page, withText("Удалить деталь"));
      check(Boolean(again), "workshop: after a reload the draft brings the ramp back, and a tap selects it");
      const after = (await waitFor(page, field)).size_handles;
      check(after === false, "workshop: a ramp selected by a finger offers no size handles", String(after));
      await page.screenshot({ path: path.join(outDir, "workshop-touch-reloaded.png") });
    } finally {
      await context.close();
    }
  }
}
