// The web build served by the local project service, as an author runs it:
// the workshop's client finds the service at http://127.0.0.1:P/ and saves a
// level into the project's file; at http://localhost:P/ it sends nothing to
// "/__project" at all.
import { spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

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

export async function checkProjectService({ browser, root, siteDir, check, problems }) {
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
}
