// A seeded scripted game of every mode plays the same in the page and in
// the native headless game: the same scene, board, scene state and model
// after every move. The moves are chosen from the native game's board.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const s = require("./support");

const SEED = 11;
const modes = [
  { name: "classic", open: ["tapitem btn_play_1_n.png", "wait 3"], pause: 2.5 },
  { name: "timed", open: ["tapitem btn_time_mode_c.png", "tapitem btn_play_1_n.png", "wait 3"], pause: 1.5 },
  { name: "moves", open: ["tapitem btn_step_mode_c.png", "tapitem btn_play_1_n.png", "wait 3"], pause: 1.5 },
  {
    name: "adventure",
    open: ["tapitem btn_level_mode_c.png", "tapitem btn_play_1_n.png", "wait 1", "taplabel 1", "wait 3"],
    pause: 1.5
  }
];
const MOVES = 6;

const shared = s.sharedServer();

function comparable(dumpLine) {
  const d = JSON.parse(dumpLine);
  return { scene: d.scene, board: d.board, scene_state: d.scene_state, model: d.model };
}

for (const mode of modes) {
  test(`${mode.name}: the page plays move for move as the headless game`, { timeout: 120000 }, async () => {
    const { problems, both, close } = await s.sideBySide(shared.server.url, SEED);
    try {
      await both("wait 2");
      for (const line of mode.open) await both(line);
      let { web, nat } = await both("dump");
      assert.deepEqual(comparable(web), comparable(nat), "after opening the mode");
      for (let move = 1; move <= MOVES; ++move) {
        const cell = s.groupCell(JSON.parse(nat).board);
        if (!cell) break;
        await both(`tapcell ${cell.row} ${cell.col}`);
        await both(`wait ${mode.pause}`);
        ({ web, nat } = await both("dump"));
        assert.deepEqual(comparable(web), comparable(nat), `after move ${move} (${cell.row}, ${cell.col})`);
      }
      assert.equal(comparable(nat).scene !== "MenuScene", true, "the moves were played in the mode");
      assert.deepEqual(problems, []);
    } finally {
      await close();
    }
  });
}
