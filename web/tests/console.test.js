// A scripted visit of every screen (tests/scripts/every_screen.txt, the
// headless game's own script), its sound playing, leaves the browser's
// console without a single warning or error.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const s = require("./support");

const shared = s.sharedServer({ withBrowser: true });

test("every screen visited without a console warning or error", { timeout: 180000 }, async () => {
  const script = fs.readFileSync(path.join(s.root, "tests", "scripts", "every_screen.txt"), "utf8").split("\n");
  const { page, problems } = await s.openGame(shared.browser.context, shared.server.url, "?seed=3&lang=en&ads=off");
  // A real click on an empty part of the menu starts the sound.
  await page.evaluate(() => window.lumora.realTime());
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(r)));
  await page.mouse.click(400, 850);
  assert.equal((await s.dump(page)).scene, "MenuScene");
  const scenes = new Set();
  for (const line of script) {
    const word = line.trim().split(/\s+/)[0];
    if (word === "quit") break;  // the page refuses it: the tab ends the game
    const answer = await s.command(page, word === "shot" ? "shot" : line);
    if (word === "dump") scenes.add(JSON.parse(answer).scene);
  }
  for (const scene of ["MenuScene", "OverScene", "MoveMode", "LevelScene", "LevelMode"])
    assert.ok(scenes.has(scene), `${scene} was visited (${[...scenes]})`);
  const sound = await page.evaluate(() => window.lumora.soundStats());
  assert.equal(sound.state, "running");
  assert.ok(sound.started > 10, `the visit was heard (${sound.started} sounds)`);
  assert.deepEqual(problems, []);
  await page.close();
});
