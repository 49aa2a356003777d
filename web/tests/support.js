// Shared by the browser tests: serves the built page with the project's own
// server and drives Debian's Chromium (the `chromium` on PATH, or
// $LUMORA_CHROMIUM) headless through playwright-core; no browser is
// downloaded. The site folder is $LUMORA_WEB_SITE (scripts/test sets it).
"use strict";
const { spawn, execFileSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { chromium } = require("playwright-core");

const root = path.resolve(__dirname, "..", "..");
const site = process.env.LUMORA_WEB_SITE || path.join(root, "build-web", "game", "site");

function findChromium() {
  if (process.env.LUMORA_CHROMIUM) return process.env.LUMORA_CHROMIUM;
  for (const name of ["chromium", "chromium-browser"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).trim();
    } catch (e) {
      // not this one
    }
  }
  throw new Error("no chromium on PATH (scripts/setup installs Debian's chromium)");
}

// Starts web/serve.py on the site; resolves with { url, stop }.
function serve() {
  return new Promise((resolve, reject) => {
    const child = spawn("python3", [path.join(root, "web", "serve.py"), site], { stdio: ["ignore", "pipe", "inherit"] });
    let out = "";
    child.stdout.on("data", (d) => {
      out += d;
      const m = /serving (http:\/\/127\.0\.0\.1:\d+\/)/.exec(out);
      if (m) resolve({ url: m[1], stop: () => child.kill("SIGINT") });
    });
    child.on("exit", (code) => reject(new Error(`serve.py ended (${code}) before serving: ${out}`)));
  });
}

// A fresh headless Chromium with its own empty profile. The sandbox is off
// only for root, where Chromium will not start with it.
async function launch() {
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), "lumora-chromium-"));
  const isRoot = typeof process.getuid === "function" && process.getuid() === 0;
  const context = await chromium.launchPersistentContext(userDataDir, {
    executablePath: findChromium(),
    headless: true,
    chromiumSandbox: !isRoot,
    viewport: { width: 540, height: 960 },
    args: [
      "--headless=new", "--disable-quic", "--no-first-run", "--disable-background-networking",
      "--disable-component-update", "--disable-sync", "--disable-features=Translate,MediaRouter",
      "--lang=en-US", "--use-angle=swiftshader"
    ]
  });
  return {
    context,
    async close() {
      await context.close();
      fs.rmSync(userDataDir, { recursive: true, force: true });
    }
  };
}

// Opens the page and waits for the game's first frame; collects the
// console's warnings and errors (and page errors) in `problems`.
async function openGame(context, url, query = "") {
  const page = await context.newPage();
  const problems = [];
  page.on("console", (m) => {
    if (m.type() === "warning" || m.type() === "error") problems.push(`${m.type()}: ${m.text()}`);
  });
  page.on("pageerror", (e) => problems.push(`pageerror: ${e.message}`));
  await page.goto(url + query);
  await page.evaluate(() => window.lumora.firstFrame);
  return { page, problems };
}

const command = (page, line) => page.evaluate((l) => window.lumora.command(l), line);

module.exports = { root, site, serve, launch, openGame, command, findChromium };
