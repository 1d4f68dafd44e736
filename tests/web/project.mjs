// The web build served by the local project service, as an author runs it:
// the workshop's client finds the service at http://127.0.0.1:P/ and saves a
// level into the project's file; at http://localhost:P/ it sends nothing to
// "/__project" at all. Then the same through the workshop's own controls,
// found in the exported control tree (?selftest=tree) and pressed as a
// person would.
import { spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { clickControl, waitForControl as waitFor } from "./lib.mjs";

// Starts the service over a temporary copy of two project documents and
// resolves with its address once it has printed it.
function startService(binary, root, siteDir) {
  const project = fs.mkdtempSync(path.join(os.tmpdir(), "cranklet-project-"));
  for (const file of ["content/entry-story.json", "content/journey/11.json"]) {
    fs.mkdirSync(path.dirname(path.join(project, file)), { recursive: true });
    fs.copyFileSync(path.join(root, file), path.join(project, file));
  }
  const child = spawn(binary, ["--project", project, "--web", siteDir, "--port", "0"], { stdio: ["ignore", "pipe", "inherit"] });
  return new Promise((resolve, reject) => {
    let out = "";
    const timer = setTimeout(() => reject(new Error("the project service printed no address")), 10000);
    child.stdout.on("data", (d) => {
      out += d;
      const m = /^(http:\/\/127\.0\.0\.1:(\d+)\/)$/m.exec(out);
      if (m) {
        clearTimeout(timer);
        resolve({ child, project, url: m[1], port: Number(m[2]) });
      }
    });
    child.on("exit", (code) => reject(new Error(`the project service ended (${code})`)));
  });
}

export async function checkProjectService({ browser, root, siteDir, check, problems, outDir }) {
  const binary = process.env.CRANKLET_PROJECT_SERVICE || path.join(root, "build/tools/project_service/cranklet-project-service");
  if (!fs.existsSync(binary)) return check(false, "the project service is built", binary);
  const service = await startService(binary, root, siteDir);
  const context = await browser.newContext({ viewport: { width: 480, height: 800 } });
  try {
    const page = await context.newPage();
    page.on("console", (m) => { if (m.type() === "error") problems.push(`console error: ${m.text()}`); });
    page.on("pageerror", (e) => problems.push(`uncaught: ${e.message}`));
    const asked = [];
    page.on("request", (r) => { if (r.url().includes("/__project")) asked.push(r.url()); });
    const level = path.join(service.project, "content/journey/11.json");
    const before = fs.readFileSync(level, "utf8");

    await page.goto(`${service.url}cranklet.html?selftest=project`);
    await page.waitForFunction(() => document.getElementById("cranklet-selftest-project")?.textContent.startsWith("saved"),
                               null, { timeout: 30000 }).catch(() => {});
    const said = await page.evaluate(() => document.getElementById("cranklet-selftest-project")?.textContent || "(nothing)");
    check(said === "saved 200 content/journey/11.json", "the page served by the project service saves into the project", said);
    const after = fs.readFileSync(level, "utf8");
    check(after !== before && JSON.parse(after).title === "Сохранено из браузера", "the level file changed on disk");

    asked.length = 0;
    await page.goto(`http://localhost:${service.port}/cranklet.html?selftest=project`);
    await page.waitForSelector("html[data-cranklet-frame]", { timeout: 60000 });
    await page.waitForTimeout(500);
    const quiet = await page.evaluate(() => document.getElementById("cranklet-selftest-project")?.textContent || "");
    check(asked.length === 0 && quiet === "", "at localhost the page asks nothing of the project service", asked.join(" ") + quiet);
  } finally {
    await context.close();
    service.child.kill("SIGTERM");
    fs.rmSync(service.project, { recursive: true, force: true });
  }
  await checkProjectTools({ browser, binary, root, siteDir, check, problems, outDir });
}


async function checkProjectTools({ browser, binary, root, siteDir, check, problems, outDir }) {
  const service = await startService(binary, root, siteDir);
  // The project's entry story is not the one the page carries.
  const entryFile = path.join(service.project, "content/entry-story.json");
  const packagedEntry = fs.readFileSync(entryFile, "utf8");
  const projectEntry = JSON.parse(packagedEntry);
  projectEntry.first_launch[0].text.ru = "Сюжет из проекта";
  fs.writeFileSync(entryFile, JSON.stringify(projectEntry, null, "\t") + "\n");
  const context = await browser.newContext({ viewport: { width: 1280, height: 900 }, acceptDownloads: true });
  try {
    const page = await context.newPage();
    page.on("console", (m) => { if (m.type() === "error") problems.push(`project tools console error: ${m.text()}`); });
    page.on("pageerror", (e) => problems.push(`project tools uncaught: ${e.message}`));
    const asked = [];
    page.on("request", (r) => { if (r.url().includes("/__project")) asked.push(r.url()); });
    const tap = (control) => clickControl(page, control);
    const named = (t) => (c) => c.name === t || c.text === t;
    const notice = (start) => (c) => c.text.startsWith(start);
    const level = path.join(service.project, "content/journey/11.json");
    const before = fs.readFileSync(level, "utf8");
    const title = JSON.parse(before).title;

    await page.goto(`${service.url}cranklet.html?selftest=tree`);
    await page.waitForSelector("html[data-cranklet-frame]", { timeout: 60000 });
    const save = await waitFor(page, named("Сохранить в проект"));
    check(Boolean(save) && save.enabled === false && Boolean(await waitFor(page, named("Собрать APK"))),
          "project tools: served by the service, the level screen shows them (nothing to save yet)", JSON.stringify(save));
    if (!save) return;

    // Level 11 from the journey picker comes from the project.
    await tap(await waitFor(page, named("Уровни путешествия")));
    // The list shows a few rows at a time; the keys walk down to the 11th.
    const row = await waitFor(page, (c) => c.text === `11 · ${title}`);
    check(Boolean(row), "project tools: the journey picker lists level 11");
    if (!row) return;
    for (let i = 0; i < 11; ++i) await page.keyboard.press("ArrowDown");
    await page.keyboard.press("Enter");
    const opened = await waitFor(page, notice(`Уровень 11 · ${title}\nОткрыт content/journey/11.json`));
    if (!opened) await page.screenshot({ path: path.join(outDir, "project-tools-not-opened.png") });
    const noticeNow = (await waitFor(page, (c) => /^(Уровень|Ненумерованный)/.test(c.text), 100))?.text;
    check(Boolean(opened), "project tools: level 11 is opened from the project", opened?.text || noticeNow);
    const bound = await waitFor(page, (c) => c.text === "Сохранить в проект" && c.enabled);
    check(Boolean(bound), "project tools: the draft bound to the project's revision can be saved");
    if (!bound) return;

    // The Russian title is edited in its field, then saved through the tools.
    // The field stands right under its caption in the tree.
    const shown = JSON.parse((await page.locator("#cranklet-selftest-tree").textContent()) || "[]");
    const caption = shown.findIndex((c) => c.text === "Название на русском");
    const field = caption >= 0 && shown[caption + 1]?.text === title ? shown[caption + 1] : null;
    check(Boolean(field), "project tools: the title field shows the level's title");
    if (!field) return;
    await tap(field);
    await page.keyboard.press("End");
    // Latin letters: the page hears them as key presses, which the canvas turns into text.
    await page.keyboard.type(" web");
    await page.keyboard.press("Enter");
    const renamed = await waitFor(page, (c) => c.text === `${title} web` && c.rect[0] === field.rect[0] && c.rect[1] === field.rect[1]);
    check(Boolean(renamed), "project tools: the title field takes the typed letters");
    await tap(await waitFor(page, (c) => c.text === "Сохранить в проект" && c.enabled));
    const saved = await waitFor(page, notice(`Уровень 11 · ${title} web\nСохранено в content/journey/11.json`));
    check(Boolean(saved), "project tools: the save is answered on the notice", saved?.text);
    const after = fs.readFileSync(level, "utf8");
    check(after !== before && JSON.parse(after).title === `${title} web`, "project tools: the level file changed on disk",
          JSON.parse(after).title);
    await page.screenshot({ path: path.join(outDir, "project-tools-saved.png") });

    // Opening the project's entry story offers the page's own as a download first.
    const offered = page.waitForEvent("download", { timeout: 15000 }).catch(() => null);
    await tap(await waitFor(page, named("Сюжет игры")));
    const download = await offered;
    check(download?.suggestedFilename() === "entry-story-replaced.json", "project tools: the replaced entry story is offered as a download",
          download?.suggestedFilename());
    if (download) {
      const kept = JSON.parse(fs.readFileSync(await download.path(), "utf8"));
      check(JSON.stringify(kept.first_launch) === JSON.stringify(JSON.parse(packagedEntry).first_launch),
            "project tools: the download holds the entry story it replaced");
    }
    const story = await waitFor(page, notice("Сюжет игры\nОткрыт content/entry-story.json\nВаш прежний сюжет игры сохранён в «entry-story-replaced.json»."));
    check(Boolean(story), "project tools: the notice says where the replaced entry story went", story?.text);

    // Served under a name instead of the numeric address: no tools, nothing asked.
    asked.length = 0;
    await page.goto(`http://localhost:${service.port}/cranklet.html?selftest=tree`);
    await page.waitForSelector("html[data-cranklet-frame]", { timeout: 60000 });
    const blank = await waitFor(page, named("Новый уровень"));
    await page.waitForTimeout(500);
    const tools = await waitFor(page, (c) => ["Сохранить в проект", "Собрать APK", "Открыть исходник"].includes(c.text), 500);
    check(Boolean(blank) && !tools && asked.length === 0, "project tools: at localhost the tree has no tools and nothing is asked",
          (tools?.text || "") + asked.join(" "));
  } finally {
    await context.close();
    service.child.kill("SIGTERM");
    fs.rmSync(service.project, { recursive: true, force: true });
  }
}
