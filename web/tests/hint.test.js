// The page works out the hint in slices between its frames (one thread),
// and the hint is the one the native headless game shows for the same
// board: the slices spread the search out, they never change its answer.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const s = require("./support");

const SEED = 5;
const modes = [
  { name: "classic", open: ["tapitem btn_play_1_n.png", "wait 3"] },
  { name: "moves", open: ["tapitem btn_step_mode_c.png", "tapitem btn_play_1_n.png", "wait 3"] }
];

const shared = s.sharedServer();

const hintsBetweenFrames = (page) => page.evaluate(() => window.lumora.frameStats().hintAnswers);

for (const mode of modes) {
  test(`${mode.name}: the hint searched between frames is the headless game's hint`, { timeout: 120000 }, async () => {
    const { page, problems, both, close } = await s.sideBySide(shared.server.url, SEED);
    try {
      for (const line of ["wait 2", ...mode.open]) await both(line);
      const answered = await hintsBetweenFrames(page);
      const cell = s.groupCell(JSON.parse((await both("dump")).nat).board);
      assert.ok(cell, "a group to tap");
      await both(`tapcell ${cell.row} ${cell.col}`);
      await both("wait 1.5");  // the move settles; the new board's hint is asked for
      // The page's own frames, in real time as a player has them: each
      // runs a slice of the search, until its answer is there.
      await page.evaluate(() => window.lumora.realTime());
      for (let i = 0; (await hintsBetweenFrames(page)) === answered; ++i) {
        assert.ok(i < 600, "the hint's search ends between frames");
        await page.waitForTimeout(50);
      }
      const figures = await page.evaluate(() => window.lumora.frameStats());
      assert.ok(figures.hintSlices > 1, `the search was spread over frames (${figures.hintSlices} slices)`);
      await both("wait 9");  // the hint shows after a pause without a move
      const { web, nat } = await both("dump");
      const [w, n] = [JSON.parse(web), JSON.parse(nat)];
      assert.deepEqual(w.board, n.board);
      assert.ok(n.hint.length >= 2, "the headless game shows a hint");
      assert.deepEqual(w.hint, n.hint);
      assert.deepEqual(problems, []);
    } finally {
      await close();
    }
  });
}
