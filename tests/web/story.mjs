// The workshop's story and mentor-lines sections in the browser: opened
// from the level screen's buttons (found through ?selftest=tree), their ids
// and accessible names, Escape back to the level, one column at 769 px of
// section width and two at 770, frames that follow the typing, the fallback
// note, and a pasted line of page markup and script that shows literally
// and runs nothing.
import path from "node:path";
import { clickControl, projectDiscoveryMissed, waitForControl as waitFor } from "./lib.mjs";

const shown = (page, id) => page.evaluate((i) => {
  const e = document.getElementById(i);
  return Boolean(e) && getComputedStyle(e).display !== "none" && e.getClientRects().length > 0;
}, id);

export async function checkStory({ browser, base, check, problems, outDir }) {
  const context = await browser.newContext({ viewport: { width: 1400, height: 900 } });
  const page = await context.newPage();
  page.on("console", (m) => { if (m.type() === "error" && !projectDiscoveryMissed(m)) problems.push(`story console error: ${m.text()}`); });
  page.on("pageerror", (e) => problems.push(`story uncaught: ${e.message}`));
  page.on("dialog", (d) => { problems.push(`story: a dialog opened: ${d.message()}`); d.dismiss(); });
  const tap = (control) => clickControl(page, control);
  try {
    await page.goto(`${base}?selftest=tree`);
    await page.waitForSelector("html[data-cranklet-frame]", { timeout: 60000 });
    await page.waitForFunction(() => document.getElementById("cranklet-selftest-tree")?.textContent, null, { timeout: 30000 });

    // ---- the level story ----
    const open = await waitFor(page, (c) => c.text === "Сюжет уровня");
    check(Boolean(open), "story: the level screen offers \"Сюжет уровня\"");
    if (!open) return;
    await tap(open);
    await page.waitForFunction(() => {
      const s = document.getElementById("cranklet-story");
      return s && getComputedStyle(s).display !== "none";
    }, null, { timeout: 15000 }).catch(() => {});
    check(await shown(page, "cranklet-story"), "story: the section shows over the workspace");
    const section = page.getByRole("region", { name: "Сюжетные диалоги" });
    check((await section.count()) === 1, "story: the section's accessible name");
    for (const [role, name] of [["combobox", "Событие"], ["combobox", "Фон диалога"], ["combobox", "Реплика в диалоге"],
                                ["button", "Добавить реплику"], ["button", "Сохранить сюжет"], ["img", "Игровой кадр выбранной реплики"],
                                ["region", "Предпросмотр реплики"]])
      check((await page.getByRole(role, { name, exact: true }).count()) === 1, `story: ${role} "${name}"`);
    check((await page.locator("#cranklet-story-style").evaluate((e) => e.tagName)) === "STYLE", "story: its style sheet is in the page");

    // One column at 769 px of section width, two at 770.
    const columns = async (width) => {
      await page.evaluate((w) => { document.getElementById("cranklet-story").style.width = `${w}px`; }, width);
      await page.waitForTimeout(50);
      return {
        form: await shown(page, "cranklet-story-form"),
        frame: await shown(page, "cranklet-story-frame-pane"),
        switch: await shown(page, "cranklet-story-switch"),
      };
    };
    const narrow = await columns(769);
    check(narrow.form && !narrow.frame && narrow.switch, "story: at 769 px one column with the switch, the form shown", JSON.stringify(narrow));
    await page.getByRole("button", { name: "Предпросмотр", exact: true }).click();
    const previewing = await columns(769);
    check(!previewing.form && previewing.frame, "story: \"Предпросмотр\" shows the frame and hides the form", JSON.stringify(previewing));
    check((await page.getByRole("button", { name: "Предпросмотр", exact: true }).getAttribute("aria-pressed")) === "true",
          "story: the switch tells which view is pressed");
    await page.getByRole("button", { name: "Реплики", exact: true }).click();
    const wide = await columns(770);
    check(wide.form && wide.frame && !wide.switch, "story: at 770 px both columns and no switch", JSON.stringify(wide));
    const frameBox = await page.locator("#cranklet-story-frame-pane").boundingBox();
    check(frameBox && frameBox.width <= 390.5, "story: the frame column is at most 390 px", JSON.stringify(frameBox));

    // The empty scene's frame, then typing: each letter asks for a frame and
    // the last one arrives after the typing stops.
    const frameSrc = () => page.locator("#cranklet-story-frame").getAttribute("src");
    await page.waitForFunction(() => (document.getElementById("cranklet-story-frame").getAttribute("src") || "").startsWith("data:image/png;base64,"),
      null, { timeout: 15000 }).catch(() => {});
    const empty = await frameSrc();
    check((empty || "").startsWith("data:image/png;base64,"), "story: the empty scene's frame arrives as a PNG data URL");
    await page.getByRole("button", { name: "Добавить реплику", exact: true }).click();
    const textBox = page.getByRole("textbox", { name: "Текст реплики", exact: true });
    check(await textBox.evaluate((e) => e === document.activeElement), "story: a new line puts the focus in the text box");
    await textBox.pressSequentially("Привет, мастер", { delay: 15 });
    const settle = async () => {
      let last = await frameSrc(), stable = 0;
      for (let i = 0; i < 100 && stable < 6; ++i) {
        await page.waitForTimeout(100);
        const now = await frameSrc();
        stable = now === last ? stable + 1 : 0;
        last = now;
      }
      return last;
    };
    const typed = await settle();
    check(typed && typed !== empty, "story: typing brings new frames");
    await textBox.pressSequentially("!");
    const last = await settle();
    check(last && last !== typed, "story: the frame that arrives last shows the last letter too");
    check((await page.locator("#cranklet-story-preview").textContent()) === "Привет, мастер!", "story: the hidden bubble holds the caption");
    check((await page.locator("#cranklet-story-status").textContent()) === "15 / 2000", "story: the count in characters",
          await page.locator("#cranklet-story-status").textContent());
    await page.screenshot({ path: path.join(outDir, "story-section.png") });

    // The fallback note.
    await page.getByRole("textbox", { name: "Код нового языка", exact: true }).fill("en");
    await page.getByRole("button", { name: "Добавить язык", exact: true }).click();
    check((await page.locator("#cranklet-story-status").textContent()) === "0 / 2000 · показан текст на запасном языке",
          "story: a line only in Russian, edited in English, tells of the fallback",
          await page.locator("#cranklet-story-status").textContent());
    await page.getByRole("combobox", { name: "Язык реплики", exact: true }).selectOption("ru");

    // A pasted line of page markup and script shows literally, runs nothing.
    await page.evaluate(() => { window.crankletInjected = 0; });
    await textBox.fill('<img src=x onerror="window.crankletInjected=1">[b]жир[/b] <script>window.crankletInjected=2</script>[u]черта[/u]');
    await page.waitForTimeout(300);
    const made = await page.evaluate(() => [...document.querySelectorAll("#cranklet-story-preview *")].map((e) => e.tagName.toLowerCase()));
    check(made.every((t) => ["span", "b", "i", "s", "u"].includes(t)) && made.includes("b") && made.includes("u"),
          "story: only b, i, s, u (and text) come from story markup", made.join(","));
    check((await page.locator("#cranklet-story-preview").textContent()) ===
          '<img src=x onerror="window.crankletInjected=1">жир <script>window.crankletInjected=2</script>черта',
          "story: markup of the page stays text");
    check((await page.locator("#cranklet-story img:not(#cranklet-story-frame), #cranklet-story script").count()) === 0,
          "story: no element came from the line");
    check((await page.evaluate(() => window.crankletInjected)) === 0, "story: nothing ran");
    const label = await page.locator("#cranklet-story-line option").first().textContent();
    check(label.includes("<img src=x"), "story: the line list shows the pasted text as text", label);

    // Escape inside the section goes back to the level.
    await textBox.press("Escape");
    await page.waitForTimeout(300);
    check(!(await shown(page, "cranklet-story")), "story: Escape goes back to the level");

    // ---- the mentor lines ----
    const lines = await waitFor(page, (c) => c.text === "Подсказки урока");
    check(Boolean(lines), "dialogue: the level screen offers \"Подсказки урока\"");
    if (!lines) return;
    await tap(lines);
    await page.waitForFunction(() => {
      const s = document.getElementById("cranklet-dialogue");
      return s && getComputedStyle(s).display !== "none";
    }, null, { timeout: 15000 }).catch(() => {});
    check(await shown(page, "cranklet-dialogue"), "dialogue: the section shows");
    check((await page.getByRole("region", { name: "Реплики наставницы" }).count()) === 1, "dialogue: named by its heading");
    check((await page.locator("#cranklet-dialogue-title").textContent()) === "Реплики наставницы", "dialogue: its heading");
    for (const [role, name] of [["combobox", "Шаг"], ["combobox", "Язык реплики"], ["textbox", "Реплика"],
                                ["textbox", "Код нового языка"], ["button", "Сохранить реплики"]])
      check((await page.getByRole(role, { name, exact: true }).count()) === 1, `dialogue: ${role} "${name}"`);
    check((await page.locator("#cranklet-dialogue-step").inputValue()) === "intro", "dialogue: opens on \"intro\"");
    check((await page.locator("#cranklet-dialogue-preview").textContent()) === "Пустой шаг", "dialogue: an empty step's card");
    check(((await page.locator("#cranklet-dialogue-picture").getAttribute("src")) || "").startsWith("data:image/png;base64,"),
          "dialogue: the card's picture is a PNG data URL");
    const pictureWidth = await page.locator("#cranklet-dialogue-picture").evaluate((e) => e.naturalWidth);
    check(pictureWidth === 150, "dialogue: the picture is 150 px wide", String(pictureWidth));
    await page.locator("#cranklet-dialogue-step").selectOption("hint_musya");
    check(await page.locator("#cranklet-dialogue-pose").isDisabled(), "dialogue: no pose on the cat's comment");
    await page.screenshot({ path: path.join(outDir, "dialogue-section.png") });
    await page.getByRole("textbox", { name: "Реплика", exact: true }).press("Escape");
    await page.waitForTimeout(300);
    check(!(await shown(page, "cranklet-dialogue")), "dialogue: Escape goes back to the level");
  } finally {
    await context.close();
  }
}
