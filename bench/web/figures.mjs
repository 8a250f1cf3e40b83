// Prints the web game's figures, each beside its native counterpart where there is one:
//   node figures.mjs [--minutes M] [--hour]   (run by bench/web/figures, which finds the builds)
// --hour prints only the bot's headless hour, native and under node, without the page.
// - transfer size: farm.js + farm.wasm + farm.data, gzip -9 (goal: at most 2 MB);
// - navigation to the first frame in headless Chromium on this machine, median of 3 first
//   visits (goal: at most 1 s), and when the steps of the start came;
// - the bot's headless hour under node against the native command, the median of 7 pairs'
//   own ratios (goal: at most 2x);
// - frame time in the browser (SwiftShader) against the native window offscreen (Mesa's
//   llvmpipe), both software renderers, with the bot playing;
// - the page's wasm memory after M minutes (default 10) of bot play (goal: at most 64 MB);
// - the longest copy of the data folder to the browser's storage in that play, and with it
//   the worst-case loss window of a closed tab;
// - the questions the game asks WebGL (each a wait for the GPU's process) before its first
//   frame and in each frame after it, by kind.
import { execFileSync } from "node:child_process";
import { mkdtempSync, readdirSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { gzipSync } from "node:zlib";

const page = process.env.FARM_PAGE;
const native = process.env.FARM_NATIVE;    // build/app/farm
const nodeFarm = process.env.FARM_NODE_JS;  // build-web/app/farm_node.js
const assets = process.env.FARM_ASSETS;
const minutes = Number(process.argv[process.argv.indexOf("--minutes") + 1] || 10) || 10;
const hourOnly = process.argv.includes("--hour");
const COMMIT_DELAY_MS = 250;  // the store's wait for company before a commit

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const mb = (bytes) => (bytes / 1e6).toFixed(2) + " MB";

function transferSize() {
  let total = 0;
  for (const file of ["farm.js", "farm.wasm", "farm.data"]) {
    const size = gzipSync(readFileSync(join(page, file)), { level: 9 }).length;
    console.log(`  ${file}: ${mb(size)} gzip`);
    total += size;
  }
  console.log(`transfer size, gzip: ${mb(total)} (goal at most 2 MB)`);
}

// The steps of a start, each as the time from navigation it came at: the game's three files
// arrived, the program compiled, the saved farm read from the browser's storage, the game
// started (its main), its first frame shown.
const START_STEPS = [
  ["farm.js arrived", "farm.js"], ["farm.wasm arrived", "farm.wasm"], ["farm.data arrived", "farm.data"],
  ["program ready", "farm-program-ready"], ["saved farm read", "farm-saved-farm-read"],
  ["game started", "farm-game-start"], ["first frame", "farm-first-frame"],
];

async function firstFrame(server) {
  const visits = [];
  for (let visit = 0; visit < 3; ++visit) {
    const browser = await launchPhone(newProfile());
    try {
      const tab = await phoneTab(browser);
      await openGame(tab, server.url);
      visits.push(await tab.evaluate(() => {
        const at = {};
        for (const file of performance.getEntriesByType("resource"))
          at[file.name.split("/").pop()] = file.responseEnd;
        for (const mark of performance.getEntriesByType("mark")) at[mark.name] = mark.startTime;
        return at;
      }));
    } finally {
      await browser.close();
    }
  }
  const seconds = (ms) => (ms / 1000).toFixed(2);
  const times = visits.map((at) => at["farm-first-frame"]);
  console.log(`navigation to the first frame: ${seconds(median(times))} s median ` +
              `(${times.map(seconds).join(", ")}; goal at most 1 s)`);
  const steps = START_STEPS.filter(([, name]) => visits.every((at) => name in at))
    .map(([said, name]) => `${said} ${seconds(median(visits.map((at) => at[name])))}`);
  console.log(`  its steps, medians in seconds from navigation: ${steps.join(", ")}`);
}

// The game under node, the exact command:
//   node --no-experimental-fetch --no-wasm-lazy-compilation --v8-pool-size=8 \
//     build-web/app/farm_node.js --headless --bot --seconds S --data-dir DATA --assets ASSETS
// with NODE_EXTRA_CA_CERTS unset. Node's own fetch would break the loader of this emscripten.
// V8 compiles each function of the program when it is first called, on the one thread that plays
// (about 75 ms of the start); compiled whole before the start instead, on 8 threads rather than
// node's 4 (which also compile the hot functions' faster code during the play), the hour took
// about 6% less (15 pairs). Node reads the certificate files NODE_EXTRA_CA_CERTS names at its start
// (about 70 ms for a system's bundle); the game opens no secure connection, so it runs without them.
const NODE_ARGS = ["--no-experimental-fetch", "--no-wasm-lazy-compilation", "--v8-pool-size=8", nodeFarm];
const NODE_ENV = Object.fromEntries(Object.entries(process.env).filter(([name]) => name !== "NODE_EXTRA_CA_CERTS"));

// One visit that counts the game's questions to WebGL: every call that returns something of the
// context's (get*, is*, check*, readPixels, finish), before the first frame and over 2 s after.
async function glQuestions(server) {
  const browser = await launchPhone(newProfile());
  try {
    const tab = await phoneTab(browser);
    await tab.evaluateOnNewDocument(() => {
      const counts = { before: {}, after: {}, framesAfter: 0 };
      window.farmQuestions = counts;
      let shown = false;
      const mark = performance.mark.bind(performance);
      performance.mark = (name, ...rest) => {
        if (name === "farm-first-frame") shown = true;
        return mark(name, ...rest);
      };
      const frame = () => {
        if (shown) ++counts.framesAfter;
        requestAnimationFrame(frame);
      };
      requestAnimationFrame(frame);
      const context = WebGL2RenderingContext.prototype;
      for (const name of Object.getOwnPropertyNames(context)) {
        const call = Object.getOwnPropertyDescriptor(context, name).value;
        if (typeof call !== "function" || name === "isContextLost" ||
            !/^(get|is|check|readPixels$|finish$)/.test(name)) continue;
        context[name] = function (...args) {
          const kind = name === "getParameter" ? `getParameter(0x${args[0].toString(16)})` : name;
          const into = shown ? counts.after : counts.before;
          into[kind] = (into[kind] ?? 0) + 1;
          return call.apply(this, args);
        };
      }
    });
    await openGame(tab, server.url);
    await sleep(2000);
    const counts = await tab.evaluate(() => window.farmQuestions);
    const total = (kinds) => Object.values(kinds).reduce((a, b) => a + b, 0);
    const listed = (kinds, per = 1) => Object.entries(kinds).sort((a, b) => b[1] - a[1])
      .map(([kind, n]) => `${kind} ${+(n / per).toFixed(1)}`).join(", ");
    console.log(`questions to WebGL before the first frame: ${total(counts.before)} ` +
                `(${listed(counts.before)})`);
    const frames = Math.max(counts.framesAfter, 1);
    console.log(`  per frame after it: ${(total(counts.after) / frames).toFixed(1)} over ${frames} ` +
                `frames (${listed(counts.after, frames) || "none"})`);
  } finally {
    await browser.close();
  }
}

// Runs the command and gives its printed lines and its seconds.
function timed(command, args, env = process.env) {
  const start = process.hrtime.bigint();
  const printed = execFileSync(command, args, { encoding: "utf8", env, stdio: ["ignore", "pipe", "ignore"] });
  return { printed, seconds: Number(process.hrtime.bigint() - start) / 1e9 };
}

// The bot's headless hour, native and under node; both must print the same results, byte for
// byte (but the data folder, a temporary one each).
function headlessHour() {
  const run = (command, args, gameSeconds = 3600, env = process.env) => {
    const folder = mkdtempSync(join(tmpdir(), "farm-hour-"));
    try {
      const hour = timed(command, [...args, "--headless", "--bot", "--seconds", String(gameSeconds),
                                   "--data-dir", folder, "--assets", assets], env);
      return { ...hour, printed: hour.printed.replaceAll(folder, "DATA") };
    } finally {
      rmSync(folder, { recursive: true, force: true });
    }
  };
  // Seven pairs, each native then node, so that a change in the machine's load meets both; the
  // figure is the median of each pair's own ratio (on a busy machine the two medians of the
  // times alone swung from 1.6x to 2.5x between two runs of this script).
  const underNodeRun = (gameSeconds) => run(process.execPath, NODE_ARGS, gameSeconds, NODE_ENV);
  console.log(`the hour under node: node ${NODE_ARGS.join(" ")} --headless --bot --seconds 3600 ` +
              `--data-dir DATA --assets ASSETS, without NODE_EXTRA_CA_CERTS`);
  const pairs = Array.from({ length: 7 }, () => [run(native, []), underNodeRun(3600)]);
  const printed = pairs[0][0].printed;
  for (const pair of pairs)
    for (const hour of pair)
      if (hour.printed !== printed)
        throw new Error(`the hour printed other results:\n${hour.printed}\nthe first native one:\n${printed}`);
  const there = median(pairs.map(([a]) => a.seconds));
  const underNode = median(pairs.map(([, b]) => b.seconds));
  const said = (name) => /^(.*)$/m.exec(printed.slice(printed.indexOf(name)))[1];
  const ratio = median(pairs.map(([a, b]) => b.seconds / a.seconds));
  const ratios = pairs.map(([a, b]) => (b.seconds / a.seconds).toFixed(2)).join(", ");
  console.log(`the bot's headless hour, 7 pairs: node against native ${ratio.toFixed(2)}x, the median of ` +
              `each pair's ratio (${ratios}; goal at most 2x); median times native ${there.toFixed(2)} s, ` +
              `node ${underNode.toFixed(2)} s; the same printed results each time ` +
              `(${said("Level:")}, ${said("Areas still closed:")})`);
  // The start (the program's load and compile, the farm's build) is a fixed cost that node pays
  // far more of; a one-second run measures it, so the hour less it is the play alone.
  const starts = [0, 1, 2].map(() => [run(native, [], 1), underNodeRun(1)]);
  const startThere = median(starts.map(([a]) => a.seconds));
  const startNode = median(starts.map(([, b]) => b.seconds));
  const playThere = there - startThere, playNode = underNode - startNode;
  console.log(`  of which the start (a one-second run, median of 3): native ${startThere.toFixed(2)} s, ` +
              `node ${startNode.toFixed(2)} s; the play alone: native ${playThere.toFixed(2)} s, node ` +
              `${playNode.toFixed(2)} s, ${(playNode / playThere).toFixed(2)}x`);
}

// The native window's own frame time: an offscreen run plays the bot's first `seconds`
// headless, draws the last second of them and logs the time of its drawn frames.
function nativeFrameTime(seconds) {
  const folder = mkdtempSync(join(tmpdir(), "farm-frames-"));
  try {
    execFileSync(native, ["--screenshot", join(folder, "s.png"), "--bot", "--seconds", String(seconds),
                          "--data-dir", folder, "--assets", assets], { stdio: "ignore" });
    const log = readdirSync(folder, { recursive: true }).filter((file) => file.endsWith("farm.log"))
      .map((file) => readFileSync(join(folder, file), "utf8")).join("");
    const said = /Frame time: ([\d.]+) ms over the last (\d+) drawn frames/.exec(log);
    if (!said) throw new Error("the native window logged no frame time");
    return { frame: Number(said[1]), frames: Number(said[2]) };
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

async function botPlay(server) {
  const browser = await launchPhone(newProfile());
  try {
    const tab = await phoneTab(browser);
    await tab.evaluateOnNewDocument(() => {
      // Frame times and the storage copies' lengths, measured in the page.
      window.farmFigures = { frames: [], syncs: [], syncFrames: [] };
      const frame = (at) => {
        window.farmFigures.frames.push(at);
        requestAnimationFrame(frame);
      };
      requestAnimationFrame(frame);
      // A copy runs from the game's ask to the page's answer.
      const wrap = setInterval(() => {
        if (typeof Module === "undefined" || !Module._farm_storage_saved) return;
        clearInterval(wrap);
        const ask = Module.farmPage.saveToStorage;
        const answer = Module._farm_storage_saved;
        let start = 0;
        let framesAtStart = 0;
        Module.farmPage.saveToStorage = () => {
          start = performance.now();
          framesAtStart = window.farmFigures.frames.length;
          ask();
        };
        const answered = (saved) => {
          window.farmFigures.syncs.push(performance.now() - start);
          window.farmFigures.syncFrames.push(window.farmFigures.frames.length - framesAtStart);
          answer(saved);
          // The program's export puts itself in its own place on its first call.
          Module._farm_storage_saved = answered;
        };
        Module._farm_storage_saved = answered;
      }, 1);
    });
    await openGame(tab, server.url, "?bot");
    await sleep(minutes * 60 * 1000);
    const figures = await tab.evaluate(() => {
      const f = window.farmFigures.frames.slice(-600);
      const gaps = f.slice(1).map((t, i) => t - f[i]);
      return {
        frame: gaps.reduce((a, b) => a + b, 0) / gaps.length,
        memory: wasmMemory.buffer.byteLength,
        longestSync: Math.max(...window.farmFigures.syncs),
        medianSync: [...window.farmFigures.syncs].sort((a, b) => a - b)[Math.floor(window.farmFigures.syncs.length / 2)],
        pixels: `${document.getElementById("canvas").width} x ${document.getElementById("canvas").height}`,
        syncs: window.farmFigures.syncs.length,
        mostSyncFrames: Math.max(...window.farmFigures.syncFrames),
      };
    });
    return figures;
  } finally {
    await browser.close();
  }
}

if (hourOnly) {
  headlessHour();
  process.exit(0);
}
// The browser's side (puppeteer), only for the page's figures.
const { launchPhone, newProfile, openGame, phoneTab, servePage, sleep } = await import("../../tests/web/phone.mjs");
transferSize();
const server = await servePage(page);
try {
  await firstFrame(server);
  await glQuestions(server);
  headlessHour();
  const play = await botPlay(server);
  const runs = [0, 1, 2].map(() => nativeFrameTime(minutes * 60));
  const nativeFrame = median(runs.map((run) => run.frame));
  console.log(`frame time with the bot playing: browser ${play.frame.toFixed(1)} ms (SwiftShader, ` +
              `the last 600 frames, ${play.pixels}), native window ${nativeFrame.toFixed(1)} ms ` +
              `(llvmpipe offscreen, 540 x 960, median of 3 runs over the last ${runs[0].frames} ` +
              `drawn frames of ${minutes} minutes of play)`);
  console.log(`wasm memory after ${minutes} minutes of bot play: ${mb(play.memory)} (goal at most 64 MB)`);
  // A write waits the commit delay and up to a frame, then its commit's copy starts at once,
  // or else after the copy under way, which commits everything written meanwhile when done.
  const loss = Math.max(COMMIT_DELAY_MS + play.frame + play.longestSync, 2 * play.longestSync);
  console.log(`copies to the browser's storage: ${play.syncs}, median ${play.medianSync.toFixed(0)} ms, ` +
              `the longest ${play.longestSync.toFixed(0)} ms, at most ${play.mostSyncFrames} frames ` +
              `begun during one; worst-case loss window of a closed tab: ` +
              `${loss.toFixed(0)} ms (the larger of the commit's wait, a frame and a copy, and two ` +
              `copies; goal at most 1 s)`);
} finally {
  await server.close();
}
