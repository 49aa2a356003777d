// Measures the web build in Debian's headless Chromium on 127.0.0.1 and
// prints the figures (not a test: timings vary with the machine):
//   - every byte the page downloads (page, script, WebAssembly, data);
//   - navigation to the menu's first frame, the median of fresh loads;
//   - the game's CPU time per frame (tick and draw calls, performance.now in
//     the page) while a whole board of one colour bursts, in real time;
//   - with `hint`: the hint's search in slices between frames, after each of
//     MOVES moves of a seeded classic game played in real time: the longest
//     frame with a slice (tick, draw and slice), the longest frame of all,
//     and the time from the hint's request (the move) to its answer.
// Usage (after scripts/web --build-only): node web/bench/measure.js [LOADS]
//                                         node web/bench/measure.js hint [MOVES]
"use strict";
const s = require("../tests/support");

const hintMode = process.argv[2] === "hint";
const loads = Number((!hintMode && process.argv[2]) || 5);
const hintMoves = Number((hintMode && process.argv[3]) || 10);

async function freshLoad(url) {
  const browser = await s.launch();
  try {
    const page = await browser.context.newPage();
    let bytes = 0;
    const files = [];
    page.on("response", async (r) => {
      try {
        const n = (await r.body()).length;
        bytes += n;
        files.push([r.url().replace(url, ""), n]);
      } catch (e) {
        // a response without a body (a redirect) adds nothing
      }
    });
    await page.goto(url + "?seed=7&lang=en&ads=off");
    const firstFrame = await page.evaluate(() => window.lumora.firstFrame);
    await page.waitForLoadState("networkidle");
    return { firstFrame, bytes, files, page, browser };
  } catch (e) {
    await browser.close();
    throw e;
  }
}

// One whole board of one colour bursting in real time, tapped with the
// mouse; the game's frame times of those seconds.
async function burst(page, open) {
  const board = Array(10).fill("1111111111");
  for (const line of [...open, "setboard", ...board, "wait 0.5"]) await s.command(page, line);
  await page.evaluate(() => window.lumora.realTime());
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(r)));
  await page.evaluate(() => window.lumora.frameStats());
  // Cell (0, 0) of the phone layout: design (68, 402) in a 1000-wide scene
  // shown 540 pixels wide, 960 high.
  const scale = 540 / 1000;
  await page.mouse.click(68 * scale, 960 - 402 * scale);
  await page.waitForTimeout(7000);  // 100 stars, one every 0.06 s, then the fall
  return page.evaluate(() => window.lumora.frameStats());
}

// After each move, the page's own frames in real time until the hint's
// search has answered between them: three seconds (it answers in about
// one), their figures taken at once over them.
async function hints(url) {
  const browser = await s.launch();
  try {
    const { page } = await s.openGame(browser.context, url, "?seed=7&lang=en&ads=off");
    for (const line of ["wait 2", "tapitem btn_play_1_n.png", "wait 3"]) await s.command(page, line);
    const stats = () => page.evaluate(() => window.lumora.frameStats());
    const rows = [];
    for (let move = 1; move <= hintMoves; ++move) {
      const cell = s.groupCell((await s.dump(page)).board);
      if (!cell) break;
      const answered = (await stats()).hintAnswers;
      await s.command(page, `tapcell ${cell.row} ${cell.col}`);  // the new board's hint is asked for
      await page.evaluate(() => window.lumora.realTime());
      await stats();
      await page.waitForTimeout(3000);
      const r = await stats();
      if (r.hintAnswers === answered) throw new Error(`no answer between frames 3 s after move ${move}`);
      rows.push(r);
      console.log(`move ${move}: ${r.frames} frames, game CPU ${r.p95Ms.toFixed(2)} ms (95%), ` +
                  `${r.maxMs.toFixed(2)} ms at most; ${r.hintFrames} with a slice, ${r.hintFrameP95Ms.toFixed(2)} ms ` +
                  `(95%), ${r.hintFrameMaxMs.toFixed(2)} ms at most; the search ${r.hintSearchMs.toFixed(1)} ms in ` +
                  `${r.hintSlices} slices (the longest ${r.hintLongestSliceMs.toFixed(2)} ms); request to answer ` +
                  `${r.hintAnswerMs.toFixed(0)} ms`);
    }
    const worst = (key) => Math.max(...rows.map((r) => r[key]));
    const median = (key) => rows.map((r) => r[key]).sort((a, b) => a - b)[rows.length >> 1];
    const sum = (key) => rows.reduce((n, r) => n + r[key], 0);
    console.log(`over ${rows.length} hints: frames with a slice ${median("hintFrameP95Ms").toFixed(2)} ms (95%, ` +
                `median of the moves), ${worst("hintFrameMaxMs").toFixed(2)} ms at most; all frames ` +
                `${worst("maxMs").toFixed(2)} ms at most; the search ${median("hintSearchMs").toFixed(1)} ms (median, ` +
                `at most ${worst("hintSearchMs").toFixed(1)}) in ${median("hintSlices")} slices; request to answer ` +
                `${median("hintAnswerMs").toFixed(0)} ms (median, at most ${worst("hintAnswerMs").toFixed(0)}); ` +
                `the hint shows 8 s after the move; over 4 ms: ${sum("hintOverBudget")} of ${sum("hintFrames")} ` +
                `frames with a slice, ${sum("overBudget")} of ${sum("frames")} of all`);
  } finally {
    await browser.close();
  }
}

(async () => {
  const server = await s.serve();
  if (hintMode) {
    try {
      await hints(server.url);
    } finally {
      server.stop();
    }
    return;
  }
  try {
    const times = [];
    let last;
    for (let i = 0; i < loads; ++i) {
      if (last) await last.browser.close();
      last = await freshLoad(server.url);
      times.push(last.firstFrame);
    }
    times.sort((a, b) => a - b);
    console.log(`download: ${(last.bytes / 1e6).toFixed(2)} MB (${last.bytes} bytes) before compression`);
    for (const [name, n] of last.files) console.log(`  ${name || "/"}: ${n}`);
    console.log(`navigation to the menu's first frame: median ${times[times.length >> 1].toFixed(0)} ms ` +
                `(${times.map((t) => t.toFixed(0)).join(", ")} ms over ${loads} fresh loads)`);
    // The first burst also opens the sound (the first tap) and decodes its
    // effects; the second is the game as it plays on.
    const first = await burst(last.page, ["wait 2", "tapitem btn_play_1_n.png", "wait 3"]);
    const again = await burst(last.page, ["wait 6"]);  // the next stage has begun
    for (const [name, stats] of [["first", first], ["second", again]])
      console.log(`${name} whole board bursting: ${stats.frames} frames, game CPU a frame ` +
                  `${stats.avgMs.toFixed(2)} ms on average, ${stats.p95Ms.toFixed(2)} ms (95%), ` +
                  `${stats.p99Ms.toFixed(2)} ms (99%), ${stats.maxMs.toFixed(2)} ms at most`);
    await last.browser.close();
  } finally {
    server.stop();
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
