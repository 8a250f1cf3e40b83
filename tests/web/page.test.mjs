// The game's page in headless Chromium as a phone: what a person sees (pixels), what their
// fingers do, and that the farm outlives a reload, a killed browser and a missing network.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";
import {
  colourAt, difference, drag, grass, journal, launchPhone, look, near, newProfile, openGame,
  phoneTab, savedKeys, servePage, share, shareShown, sleep, storedKeys, tap, until,
} from "./phone.mjs";

// The loading bar's golden fill, and the character cards' orange frames.
const golden = ([r, g, b]) => r > 200 && g > 120 && g < 235 && b < 110;
const CARD_FRAME = [1.0, 0.72, 0.16];
const ACCEPT_FACE = { x: 290, y: 1190 };  // left on the consent form's accept button
const ACCEPT_GREEN = [0.24, 0.69, 0.35];
const AD_PURPLE = [0.36, 0.24, 0.78];
const SAVE_NOTICE_RED = [0.82, 0.18, 0.16];  // the notice's panel, about (540, 240)

async function barFill(page) {
  return shareShown(page, { x: 140, y: 1590 }, { x: 940, y: 1610 }, golden);
}

async function cardsShown(page, name) {
  const frame = await look(page, name);
  for (const x of [180, 540, 900])
    if (!near(await colourAt(page, frame, { x, y: 661 }), CARD_FRAME, 60)) return false;
  return true;
}

async function consentShown(page, name) {
  return near(await colourAt(page, await look(page, name), ACCEPT_FACE), ACCEPT_GREEN, 20);
}

// A first run asks for consent: the person accepts.
async function accept(page) {
  assert.ok(await until(() => consentShown(page, "consent"), 10000), "the consent form");
  await tap(page, { x: 540, y: 1190 });
  assert.ok(await until(async () => !(await consentShown(page, "after-consent")), 3000), "the form closes");
}

// The areas paid for so far: keys whose value is their own name, or "Paid:" and the name.
function paidAreas(keys) {
  return Object.entries(keys).filter(([key, value]) =>
    key !== "Start" && (value === key || value === "Paid:" + key)).length;
}

let server;
before(async () => {
  server = await servePage();
});
after(async () => {
  await server?.close();
});

describe("a first visit", () => {
  let browser, page;
  before(async () => {
    browser = await launchPhone(newProfile());
    page = await phoneTab(browser);
  });
  after(async () => browser?.close());

  test("shows the loading bar, then the character cards, and a tap chooses a farmer", async () => {
    await page.goto(server.url, { waitUntil: "domcontentloaded" });
    const pageBar = await page.evaluate(() => getComputedStyle(document.getElementById("loading")).display);
    assert.notEqual(pageBar, "none", "the page's loading bar shows while the files arrive");
    await until(() => page.lines.some((line) => line.includes("The first frame is shown")), 60000);
    await accept(page);
    // The game's own loading bar fills while its first scene loads, until the cards show.
    // Sampled without a pause: on a slow machine the bar shows for a second or two only.
    const fills = [];
    for (const end = Date.now() + 20000; Date.now() < end;) {
      fills.push(await barFill(page));
      if (fills.length > 1 && fills.at(-1) === 0 && fills.some((fill) => fill > 0)) break;
    }
    const shown = fills.filter((fill) => fill > 0);
    assert.ok(shown.length > 0 && shown.at(-1) > shown[0], `the game's loading bar grows (${fills})`);
    assert.ok(await until(() => cardsShown(page, "character-choice"), 20000), "the three cards");
    await sleep(1200);  // the camera's glide onto the cards
    await tap(page, { x: 900, y: 960 });
    assert.ok(await until(async () => (await savedKeys(page)).Character === 2, 5000),
              "the third farmer is chosen and saved");
    assert.ok(await until(async () =>
      (await share(page, await look(page, "farm"), { x: 0, y: 200 }, { x: 1080, y: 1700 }, grass)) > 0.3, 10000),
              "the farm follows");
  });

  test("a drag on the lower half walks the farmer", async () => {
    await sleep(6000);  // the first run's opening view, which holds the farmer still
    const before = await look(page, "before-drag");
    await sleep(1000);
    const standing = difference(before, await look(page, "standing"));
    await drag(page, { x: 540, y: 1500 }, { x: 540, y: 1250 }, 1500);
    const walked = difference(before, await look(page, "after-drag"));
    assert.ok(walked > standing + 0.1,
              `the view follows the walking farmer (${walked} of the screen changed, ${standing} standing)`);
  });
});

describe("the sandbox's screens", () => {
  test("the consent form under ?sandbox=consent-required, and a tap on accept", async () => {
    const browser = await launchPhone(newProfile());
    try {
      const page = await phoneTab(browser);
      await openGame(page, server.url, "?sandbox=consent-required");
      await accept(page);
      await sleep(500);
      assert.ok(!(await consentShown(page, "consent-gone")), "the form stays closed");
    } finally {
      await browser.close();
    }
  });

  test("an interstitial covers the screen until a tap on its close button", { timeout: 300000 }, async () => {
    const browser = await launchPhone(newProfile());
    try {
      // An install's first interstitial comes once two minutes of play have passed, a mark the
      // game saves. An earlier visit of this phone plays them on a clock twenty times as fast
      // (each frame still counts as at most a third of a second of play) until the game has
      // saved that mark and the browser's storage has taken it.
      let page = await phoneTab(browser);
      await page.evaluateOnNewDocument(() => {
        const now = performance.now.bind(performance);
        performance.now = () => 20 * now();
      });
      await openGame(page, server.url, "?scene=services-test");
      await accept(page);
      assert.ok(await until(async () => (await storedKeys(page)).pre_int_timer === 1, 90000),
                "the earlier visit passes the install's wait for interstitials");
      await page.close();

      page = await phoneTab(browser);
      await openGame(page, server.url, "?scene=services-test");
      assert.equal((await savedKeys(page)).pre_int_timer, 1, "the mark is kept");
      await accept(page);
      // The ad's backdrop runs from purple at the top to pink at the bottom, over everything.
      const pink = ([r, g, b]) => r > 180 && g < 110 && b > 100;
      const covered = async (name) => {
        const frame = await look(page, name);
        return near(await colourAt(page, frame, { x: 20, y: 20 }), AD_PURPLE, 30) &&
               pink(await colourAt(page, frame, { x: 20, y: 1900 }));
      };
      // Opened first, the test bench has its interstitials started by RELOAD SCENE; then
      // SHOW INTERSTITIAL, until one is due (the interval after a scene's load) and shows.
      await tap(page, { x: 540, y: 1460 });
      await sleep(500);
      assert.ok(await until(async () => {
        await tap(page, { x: 540, y: 1180 });
        await sleep(2000);
        return covered("interstitial");
      }, 150000), "the ad covers the screen");
      await sleep(5500);  // its countdown, before the close button comes
      await tap(page, { x: 985, y: 110 });
      assert.ok(await until(async () =>
        !(await covered("after-interstitial")), 3000),
                "the ad is gone");
    } finally {
      await browser.close();
    }
  });
});

describe("the address", () => {
  for (const [query, said] of [
    // A profile by its name only: the address names no file, not even one that would load.
    ["?sandbox=/assets/sandbox/no-fill.json", "There is no sandbox profile '/assets/sandbox/no-fill.json'"],
    ["?sandbox=nowhere", "nowhere"],
    ["?scene=nowhere", "There is no scene 'nowhere' in the build list"],
  ])
    test(`${query} says why the game cannot start, on the page and in the console`, async () => {
      const browser = await launchPhone(newProfile());
      try {
        const page = await phoneTab(browser);
        page.lines = [];
        await page.goto(server.url + query, { waitUntil: "load" });
        assert.ok(await until(() => page.lines.some((line) => line.includes(said)), 20000), page.lines.join("\n"));
        const status = await page.evaluate(() => document.getElementById("status").textContent);
        assert.notEqual(status, "Loading…", "the page tells the person");
        assert.ok(!page.lines.some((line) => line.includes("The first frame is shown")));
      } finally {
        await browser.close();
      }
    });
});

describe("the page hides and shows again", () => {
  test("the game and its services pause as on a phone, and play on when it shows", async () => {
    const browser = await launchPhone(newProfile());
    try {
      const page = await phoneTab(browser);
      await openGame(page, server.url);
      await accept(page);
      const pauses = async () => (await journal(page))
        .filter((line) => line.service === "adMediation" && line.call === "SetApplicationPaused")
        .map((line) => line.args[0]);
      assert.deepEqual(await pauses(), []);
      await page.evaluate(() => window.dispatchEvent(new Event("pagehide")));
      assert.ok(await until(async () => (await pauses()).join() === "true", 3000), "paused");
      await page.evaluate(() => window.dispatchEvent(new PageTransitionEvent("pageshow", { persisted: true })));
      assert.ok(await until(async () => (await pauses()).join() === "true,false", 3000), "playing again");
    } finally {
      await browser.close();
    }
  });
});

describe("the farm outlives the page", () => {
  test("a reload keeps the wallet and the level", async () => {
    const browser = await launchPhone(newProfile());
    try {
      const page = await phoneTab(browser);
      await openGame(page, server.url, "?bot");
      assert.ok(await until(async () => paidAreas(await savedKeys(page)) >= 1, 60000), "the bot pays");
      // The page hides, as when the phone shows its home screen: the game pauses and saves.
      const saved = await page.evaluate(() => Module.farmPage.savedAt);
      await page.evaluate(() => window.dispatchEvent(new Event("pagehide")));
      await until(() => page.evaluate((at) => Module.farmPage.savedAt > at, saved), 5000);
      const kept = await savedKeys(page);
      await openGame(page, server.url);
      const back = await savedKeys(page);
      assert.equal(back.Money, kept.Money, "the wallet");
      assert.equal(back.FakeLevel, kept.FakeLevel, "the level");
      assert.equal(paidAreas(back), paidAreas(kept), "the paid areas");
    } finally {
      await browser.close();
    }
  });

  test("a browser killed two seconds after a payment keeps the payment", async () => {
    const profile = newProfile();
    let browser = await launchPhone(profile);
    try {
      let page = await phoneTab(browser);
      await openGame(page, server.url, "?bot");
      const first = paidAreas(await savedKeys(page));
      assert.ok(await until(async () => paidAreas(await savedKeys(page)) > first, 60000), "the bot pays");
      const paid = paidAreas(await savedKeys(page));
      await sleep(2000);
      browser.process().kill("SIGKILL");
      await new Promise((gone) => browser.process().once("exit", gone));
      browser = await launchPhone(profile);
      page = await phoneTab(browser);
      await openGame(page, server.url);
      assert.ok(paidAreas(await savedKeys(page)) >= paid, "the payment is still there");
    } finally {
      await browser.close();
    }
  });

  test("the browser's storage keeps the saved files only, and drops what an earlier page kept", async () => {
    const browser = await launchPhone(newProfile());
    try {
      const page = await phoneTab(browser);
      await openGame(page, server.url, "?bot");
      // An earlier page kept the log and a journal folder beside the save.
      await page.evaluate(() => new Promise((done, failed) => {
        const earlier = IDBFS.dbs["/data"].transaction(["FILE_DATA"], "readwrite");
        const files = earlier.objectStore("FILE_DATA");
        files.put({ timestamp: new Date(), mode: 0o100644, contents: new Uint8Array(3) }, "/data/farm.log");
        files.put({ timestamp: new Date(), mode: 0o40755 }, "/data/journals");
        earlier.oncomplete = done;
        earlier.onabort = () => failed(earlier.error);
      }));
      const saved = await page.evaluate(() => Module.farmPage.savedAt);
      assert.ok(await until(() => page.evaluate((at) => Module.farmPage.savedAt > at, saved), 10000), "a copy");
      const kept = await page.evaluate(() => new Promise((done) => {
        const files = IDBFS.dbs["/data"].transaction(["FILE_DATA"]).objectStore("FILE_DATA");
        files.getAllKeys().onsuccess = (event) => done(event.target.result);
      }));
      assert.ok(kept.includes("/data/save.db"), "the save");
      assert.deepEqual(kept.filter((name) => !/^\/data\/save\.db(-wal)?$/.test(name)), [], "nothing else");
    } finally {
      await browser.close();
    }
  });

  test("a full storage quota shows the notice that progress cannot be saved", async () => {
    const browser = await launchPhone(newProfile());
    try {
      const page = await phoneTab(browser);
      // The browser's storage refuses every write, as it does once its quota is used up.
      await page.evaluateOnNewDocument(() => {
        IDBObjectStore.prototype.put = () => {
          throw new DOMException("The quota has been exceeded.", "QuotaExceededError");
        };
      });
      await openGame(page, server.url);
      await accept(page);
      const notice = (frame) => share(page, frame, { x: 200, y: 250 }, { x: 880, y: 300 },
                                      (p) => near(p, SAVE_NOTICE_RED, 20));
      assert.ok(await until(async () => (await notice(await look(page, "storage-full"))) > 0.3, 15000),
                "the saves-failing notice");
      assert.ok(page.lines.some((line) => line.includes("could not be kept in the browser's storage")));
    } finally {
      await browser.close();
    }
  });

  test("after one visit, a visit with the network off still starts the game", async () => {
    const own = await servePage();
    const browser = await launchPhone(newProfile());
    try {
      let page = await phoneTab(browser);
      await openGame(page, own.url);
      await accept(page);
      assert.ok(await until(() => page.evaluate(async () => {
        const names = await caches.keys();
        return names.length > 0 && !!(await (await caches.open(names[0])).match("farm.wasm"));
      }), 30000), "the offline copy is kept");
      await page.close();
      await own.close();  // no network from here on
      page = await phoneTab(browser);
      await page.setOfflineMode(true);
      await openGame(page, own.url);
      await accept(page);
      assert.ok(await until(() => cardsShown(page, "offline"), 20000), "the game plays offline");
    } finally {
      await browser.close();
    }
  });
});
