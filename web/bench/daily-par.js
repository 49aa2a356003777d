// Measures the page's frames while the daily board's par is searched in
// slices between them, in Debian's headless Chromium on 127.0.0.1, and
// prints the figures (not a test: timings vary with the machine). Each run
// opens ?daily=DATE in a fresh browser, plays in real time until the par is
// known, and times every frame's callbacks (the game's tick, draw and slice)
// as Chrome's tracing did: the main thread's own CPU time, which leaves out
// the time another process had the core, beside the wall time. Per run:
// frames, p50, p95, p99, the longest and how many took over 4 ms, with the
// machine's load at the end of the run.
// Usage (after scripts/web --build-only): node web/bench/daily-par.js [RUNS] [FIRST-DATE]
//   (one date a run, from FIRST-DATE, 2027-01-03 unless given)
"use strict";
const os = require("node:os");
const s = require("../tests/support");

const runs = Number(process.argv[2] || 3);
const firstDate = process.argv[3] || "2027-01-03";

function dateAfter(date, days) {
  const d = new Date(`${date}T12:00:00Z`);
  d.setUTCDate(d.getUTCDate() + days);
  return d.toISOString().slice(0, 10);
}

function figures(ms) {
  const sorted = [...ms].sort((a, b) => a - b);
  const at = (share) => sorted[Math.min(sorted.length - 1, Math.floor(share * sorted.length))] || 0;
  const f = (x) => x.toFixed(2);
  return `p50 ${f(at(0.5))} p95 ${f(at(0.95))} p99 ${f(at(0.99))} max ${f(at(1))} ms, over 4 ms ${sorted.filter((x) => x > 4).length}`;
}

async function oneRun(url, date) {
  const browser = await s.launch();
  try {
    const { page, problems } = await s.openGame(browser.context, url, `?daily=${date}&lang=en`);
    const cdp = await page.context().newCDPSession(page);
    const frames = [];
    cdp.on("Tracing.dataCollected", (e) => {
      for (const x of e.value) if (x.name === "FireAnimationFrame" && x.ph === "X" && x.tdur !== undefined) frames.push(x);
    });
    const complete = new Promise((r) => cdp.once("Tracing.tracingComplete", r));
    await cdp.send("Tracing.start", { traceConfig: { includedCategories: ["devtools.timeline"] }, transferMode: "ReportEvents" });
    await page.evaluate(() => window.lumora.realTime());
    const started = Date.now();
    let d;
    for (;;) {
      await page.waitForTimeout(1000);
      d = await s.dump(page);  // a command: the page is on the virtual clock after it
      if (d.daily.par !== null) break;
      if (Date.now() - started > 180000) throw new Error(`no par for ${date} after three minutes`);
      await page.evaluate(() => window.lumora.realTime());
    }
    await cdp.send("Tracing.end");
    await complete;
    if (problems.length) console.log(`  problems: ${problems.join("; ")}`);
    return { par: d.daily.par, seconds: (Date.now() - started) / 1000, frames };
  } finally {
    await browser.close();
  }
}

(async () => {
  const server = await s.serve();
  try {
    const cpuAll = [], wallAll = [];
    for (let i = 0; i < runs; ++i) {
      const date = dateAfter(firstDate, i);
      const r = await oneRun(server.url, date);
      const cpu = r.frames.map((e) => e.tdur / 1000), wall = r.frames.map((e) => e.dur / 1000);
      cpuAll.push(...cpu);
      wallAll.push(...wall);
      console.log(`${date}: par ${r.par} in ${r.seconds.toFixed(1)} s, ${cpu.length} frames, load ${os.loadavg()[0].toFixed(1)}`);
      console.log(`  CPU  ${figures(cpu)}`);
      console.log(`  wall ${figures(wall)}`);
    }
    console.log(`all ${cpuAll.length} frames: CPU ${figures(cpuAll)}; wall ${figures(wallAll)}`);
  } finally {
    server.stop();
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
