// Prints the web game's figures, each beside its native counterpart where there is one:
//   node figures.mjs [--minutes M]   (run by bench/web/figures, which finds the builds)
// - transfer size: farm.js + farm.wasm + farm.data, gzip -9 (goal: at most 2 MB);
// - navigation to the first frame in headless Chromium on this machine, median of 3 first
//   visits (goal: at most 1 s);
// - the bot's headless hour under node against the native command (goal: at most 2x);
// - frame time in the browser (SwiftShader) against the native window offscreen (Mesa's
//   llvmpipe), both software renderers, with the bot playing;
// - the page's wasm memory after M minutes (default 10) of bot play (goal: at most 64 MB);
// - the longest copy of the data folder to the browser's storage in that play, and with it
//   the worst-case loss window of a closed tab.
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { gzipSync } from "node:zlib";
import { launchPhone, newProfile, openGame, phoneTab, servePage, sleep } from "../../tests/web/phone.mjs";

const page = process.env.FARM_PAGE;
const native = process.env.FARM_NATIVE;    // build/app/farm
const nodeFarm = process.env.FARM_NODE_JS;  // build-web/app/farm_node.js
const assets = process.env.FARM_ASSETS;
const minutes = Number(process.argv[process.argv.indexOf("--minutes") + 1] || 10) || 10;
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

async function firstFrame(server) {
  const times = [];
  for (let visit = 0; visit < 3; ++visit) {
    const browser = await launchPhone(newProfile());
    try {
      const tab = await phoneTab(browser);
      await openGame(tab, server.url);
      times.push(await tab.evaluate(() => performance.getEntriesByName("farm-first-frame")[0].startTime));
    } finally {
      await browser.close();
    }
  }
  console.log(`navigation to the first frame: ${(median(times) / 1000).toFixed(2)} s median ` +
              `(${times.map((t) => (t / 1000).toFixed(2)).join(", ")}; goal at most 1 s)`);
}

function timed(command, args) {
  const start = process.hrtime.bigint();
  execFileSync(command, args, { stdio: "ignore" });
  return Number(process.hrtime.bigint() - start) / 1e9;
}

function headlessHour() {
  const run = (command, args) => {
    const folder = mkdtempSync(join(tmpdir(), "farm-hour-"));
    try {
      return timed(command, [...args, "--headless", "--bot", "--seconds", "3600",
                             "--data-dir", folder, "--assets", assets]);
    } finally {
      rmSync(folder, { recursive: true, force: true });
    }
  };
  const there = run(native, []);
  const underNode = run(process.execPath, ["--no-experimental-fetch", nodeFarm]);
  console.log(`the bot's headless hour: native ${there.toFixed(2)} s, node ${underNode.toFixed(2)} s, ` +
              `${(underNode / there).toFixed(2)}x (goal at most 2x)`);
}

function nativeFrameTime() {
  const folder = mkdtempSync(join(tmpdir(), "farm-frames-"));
  try {
    const shot = (seconds) => timed(native, ["--screenshot", join(folder, "s.png"), "--bot", "--seconds",
                                             String(seconds), "--data-dir", folder, "--assets", assets]);
    const start = shot(0);
    const played = shot(60);
    return ((played - start) / (60 * 30)) * 1000;  // 30 frames a game second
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
      window.farmFigures = { frames: [], syncs: [] };
      const frame = (at) => {
        window.farmFigures.frames.push(at);
        requestAnimationFrame(frame);
      };
      requestAnimationFrame(frame);
      const wrap = setInterval(() => {
        if (typeof FS === "undefined" || !FS.syncfs) return;
        clearInterval(wrap);
        const sync = FS.syncfs;
        FS.syncfs = (populate, done) => {
          const start = performance.now();
          sync.call(FS, populate, (error) => {
            if (!populate) window.farmFigures.syncs.push(performance.now() - start);
            done(error);
          });
        };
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
        syncs: window.farmFigures.syncs.length,
      };
    });
    return figures;
  } finally {
    await browser.close();
  }
}

transferSize();
const server = await servePage(page);
try {
  await firstFrame(server);
  headlessHour();
  const nativeFrame = nativeFrameTime();
  const play = await botPlay(server);
  console.log(`frame time with the bot playing: browser ${play.frame.toFixed(1)} ms (SwiftShader, ` +
              `the last 600 frames), native window ${nativeFrame.toFixed(1)} ms (llvmpipe, offscreen)`);
  console.log(`wasm memory after ${minutes} minutes of bot play: ${mb(play.memory)} (goal at most 64 MB)`);
  console.log(`copies to the browser's storage: ${play.syncs}, the longest ${play.longestSync.toFixed(0)} ms; ` +
              `worst-case loss window of a closed tab: ${(COMMIT_DELAY_MS + 17 + 2 * play.longestSync).toFixed(0)} ms ` +
              `(the commit's wait, a frame, a copy under way and its own)`);
} finally {
  await server.close();
}
