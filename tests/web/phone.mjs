// A phone for the page's tests: Debian's headless Chromium driven by puppeteer-core at a
// 412 x 915 viewport, device scale 2.625, with touch, serving the built page on 127.0.0.1.
// It reads what the page shows from its pixels, the game's console lines, and the game's
// data folder (the saved state and the services' journal) through the page's file system or as
// the browser's storage keeps it.
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import { extname, join, normalize } from "node:path";
import { inflateSync } from "node:zlib";
import puppeteer from "puppeteer-core";

export const PAGE_FOLDER = process.env.FARM_PAGE ?? join(import.meta.dirname, "../../build-web/page");
export const REFERENCE = { width: 1080, height: 1920 };

const TYPES = {
  ".html": "text/html", ".js": "text/javascript", ".css": "text/css", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".png": "image/png", ".webmanifest": "application/manifest+json",
};

// Serves the page folder on 127.0.0.1 (a free port); `close()` takes the network away.
export async function servePage(folder = PAGE_FOLDER) {
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname);
    const file = normalize(join(folder, path === "/" ? "index.html" : path));
    if (!file.startsWith(normalize(folder))) return response.writeHead(403).end();
    try {
      const body = readFileSync(file);
      response.writeHead(200, { "content-type": TYPES[extname(file)] ?? "application/octet-stream",
                                "content-length": body.length, "cache-control": "no-cache" });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((ready) => server.listen(0, "127.0.0.1", ready));
  const sockets = new Set();
  server.on("connection", (socket) => {
    sockets.add(socket);
    socket.on("close", () => sockets.delete(socket));
  });
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise((done) => {
      for (const socket of sockets) socket.destroy();
      server.close(done);
    }),
  };
}

export function chromiumPath() {
  const path = process.env.FARM_CHROMIUM ?? "/usr/bin/chromium";
  statSync(path);
  return path;
}

// A new profile folder: a phone that has never seen the page.
export function newProfile() {
  return mkdtempSync(join(tmpdir(), "farm-phone-"));
}

// Starts the browser on `profile` (kept between launches, as a phone keeps its storage).
export async function launchPhone(profile) {
  const args = [
    "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--no-first-run", "--autoplay-policy=user-gesture-required",
  ];
  if (process.getuid?.() === 0) args.push("--no-sandbox");  // Chromium refuses root without it
  return puppeteer.launch({
    executablePath: chromiumPath(), headless: true, userDataDir: profile, args,
    defaultViewport: null,
  });
}

// A tab as a phone, with the game's console lines collected in `page.lines`.
export async function phoneTab(browser) {
  const page = await browser.newPage();
  await page.emulate({
    userAgent: "Mozilla/5.0 (Linux; Android 14; Phone) AppleWebKit/537.36 (KHTML, like Gecko) " +
               "Chrome/156.0.0.0 Mobile Safari/537.36",
    viewport: { width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true },
  });
  page.lines = [];
  page.on("console", (message) => page.lines.push(message.text()));
  page.on("pageerror", (error) => page.lines.push("page error: " + error.message));
  return page;
}

// Opens the game and waits for its first frame.
export async function openGame(page, url, query = "") {
  page.lines = [];  // the lines of this visit only
  await page.goto(url + query, { waitUntil: "load" });
  await waitForLine(page, "The first frame is shown", 60000);
}

export async function waitForLine(page, text, timeout = 30000) {
  const until = Date.now() + timeout;
  while (Date.now() < until) {
    if (page.lines.some((line) => line.includes(text))) return;
    await sleep(100);
  }
  throw new Error(`no console line "${text}" in ${timeout} ms; the page said:\n` + page.lines.join("\n"));
}

export const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// Waits until `check()` is true, trying every 200 ms; false if it never was.
export async function until(check, timeout) {
  const end = Date.now() + timeout;
  while (Date.now() < end) {
    if (await check()) return true;
    await sleep(200);
  }
  return await check();
}

// [SECTION] what the page shows

// The screen as the phone shows it, in device pixels: { width, height, at(x, y) -> [r,g,b] }.
export async function look(page, name) {
  const png = await page.screenshot({ type: "png" });
  if (process.env.FARM_TEST_PNG_DIR) writeFileSync(join(process.env.FARM_TEST_PNG_DIR, name + ".png"), png);
  return decodePng(png);
}

// Where a point of the game's 1080 x 1920 reference screen is, in CSS pixels of the page
// (the game fits the reference screen evenly into its canvas and centres it).
export async function cssPoint(page, reference) {
  const canvas = await page.evaluate(() => {
    const c = document.getElementById("canvas");
    const box = c.getBoundingClientRect();
    return { left: box.left, top: box.top, cssWidth: box.width, width: c.width, height: c.height };
  });
  const scale = Math.min(canvas.width / REFERENCE.width, canvas.height / REFERENCE.height);
  const offset = { x: (canvas.width - REFERENCE.width * scale) / 2, y: (canvas.height - REFERENCE.height * scale) / 2 };
  const toCss = canvas.cssWidth / canvas.width;
  return {
    x: canvas.left + (offset.x + reference.x * scale) * toCss,
    y: canvas.top + (offset.y + reference.y * scale) * toCss,
  };
}

// The colour shown at a reference point.
export async function colourAt(page, frame, reference) {
  const css = await cssPoint(page, reference);
  const ratio = frame.width / 412;
  return frame.at(Math.floor(css.x * ratio), Math.floor(css.y * ratio));
}

// The share of a reference rectangle's pixels for which `test([r,g,b])` holds.
export async function share(page, frame, from, to, test) {
  const a = await cssPoint(page, from), b = await cssPoint(page, to);
  const ratio = frame.width / 412;
  let hits = 0, all = 0;
  for (let y = Math.floor(a.y * ratio); y < Math.floor(b.y * ratio); y += 2)
    for (let x = Math.floor(a.x * ratio); x < Math.floor(b.x * ratio); x += 2, ++all)
      if (test(frame.at(x, y))) ++hits;
  return all ? hits / all : 0;
}

// The same share, read from a screenshot of that rectangle alone: quick enough to sample a
// screen that shows for a moment only, as the loading bar does on a slow machine.
export async function shareShown(page, from, to, test) {
  const a = await cssPoint(page, from), b = await cssPoint(page, to);
  const clip = { x: a.x, y: a.y, width: b.x - a.x, height: b.y - a.y };
  const strip = decodePng(await page.screenshot({ type: "png", clip }));
  let hits = 0, all = 0;
  for (let y = 0; y < strip.height; y += 2)
    for (let x = 0; x < strip.width; x += 2, ++all)
      if (test(strip.at(x, y))) ++hits;
  return all ? hits / all : 0;
}

export function near(pixel, colour, slack = 40) {
  return colour.every((c, i) => Math.abs(pixel[i] - Math.round(c * 255)) <= slack);
}

export const grass = ([r, g, b]) => g > r + 25 && g > b + 40;

// The share of pixels that differ clearly between two frames of the same size.
export function difference(a, b) {
  let differing = 0, all = 0;
  for (let y = 0; y < a.height; y += 3)
    for (let x = 0; x < a.width; x += 3, ++all) {
      const p = a.at(x, y), q = b.at(x, y);
      if (Math.abs(p[0] - q[0]) + Math.abs(p[1] - q[1]) + Math.abs(p[2] - q[2]) > 60) ++differing;
    }
  return differing / all;
}

function decodePng(png) {
  let at = 8, width = 0, height = 0, type = 0;
  const data = [];
  while (at < png.length) {
    const length = png.readUInt32BE(at);
    const kind = png.toString("ascii", at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + length);
    if (kind === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      type = body[9];
      if (body[8] !== 8 || body[12] !== 0) throw new Error("an 8-bit, non-interlaced PNG was expected");
    }
    if (kind === "IDAT") data.push(body);
    at += 12 + length;
  }
  const channels = { 2: 3, 6: 4 }[type];
  if (!channels) throw new Error("an RGB or RGBA PNG was expected");
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const left = x >= channels ? pixels[y * stride + x - channels] : 0;
      const up = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const upLeft = y > 0 && x >= channels ? pixels[(y - 1) * stride + x - channels] : 0;
      let predicted = 0;
      if (filter === 1) predicted = left;
      else if (filter === 2) predicted = up;
      else if (filter === 3) predicted = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - upLeft;
        const pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - upLeft);
        predicted = pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      }
      pixels[y * stride + x] = (line[x] + predicted) & 255;
    }
  }
  return {
    width, height,
    at: (x, y) => {
      const i = y * stride + x * channels;
      return [pixels[i], pixels[i + 1], pixels[i + 2]];
    },
  };
}

// [SECTION] touch

export async function tap(page, reference) {
  const at = await cssPoint(page, reference);
  await page.touchscreen.tap(at.x, at.y);
}

// A finger down at `from`, moved to `to` in steps, held there `holdMs`, then lifted.
export async function drag(page, from, to, holdMs) {
  const a = await cssPoint(page, from), b = await cssPoint(page, to);
  await page.touchscreen.touchStart(a.x, a.y);
  for (let step = 1; step <= 8; ++step) {
    await page.touchscreen.touchMove(a.x + (b.x - a.x) * step / 8, a.y + (b.y - a.y) * step / 8);
    await sleep(16);
  }
  await sleep(holdMs);
  await page.touchscreen.touchEnd();
}

// [SECTION] the game's data folder

// The services' journal (one call a line), as the game has it now.
export async function journal(page) {
  const text = await page.evaluate(() => {
    try {
      return FS.readFile("/data/journal.jsonl", { encoding: "utf8" });
    } catch {
      return "";
    }
  });
  return text.split("\n").filter(Boolean).map((line) => JSON.parse(line));
}

// The saved state as the game's data folder holds it now: { key: value }.
export async function savedKeys(page) {
  return keysOf(await page.evaluate(() => {
    const read = (name) => {
      try {
        const bytes = FS.readFile("/data/" + name);
        let text = "";
        for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
        return btoa(text);
      } catch {
        return null;
      }
    };
    return { db: read("save.db"), wal: read("save.db-wal") };
  }));
}

// The saved state as the browser's storage keeps it now, what the next visit starts from.
export async function storedKeys(page) {
  return keysOf(await page.evaluate(() => new Promise((done, failed) => {
    const files = IDBFS.dbs["/data"].transaction(["FILE_DATA"]).objectStore("FILE_DATA");
    const stored = {};
    const read = (name, path) => {
      files.get(path).onsuccess = (event) => {
        const bytes = event.target.result?.contents;
        let text = "";
        for (let i = 0; bytes && i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
        stored[name] = bytes ? btoa(text) : null;
      };
    };
    read("db", "/data/save.db");
    read("wal", "/data/save.db-wal");
    files.transaction.oncomplete = () => done(stored);
    files.transaction.onerror = () => failed(files.transaction.error);
  })));
}

// The keys of a saved state's two files (base64): { key: value }.
function keysOf(files) {
  if (!files.db) return {};
  const folder = mkdtempSync(join(tmpdir(), "farm-save-"));
  try {
    writeFileSync(join(folder, "save.db"), Buffer.from(files.db, "base64"));
    if (files.wal) writeFileSync(join(folder, "save.db-wal"), Buffer.from(files.wal, "base64"));
    const rows = execFileSync("sqlite3", ["-json", join(folder, "save.db"),
                                          "SELECT CAST(key AS TEXT) AS key, value FROM saved_state"]);
    const keys = {};
    for (const row of JSON.parse(rows.toString() || "[]")) keys[row.key] = row.value;
    return keys;
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}
