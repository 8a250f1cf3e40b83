// The page around the game: it passes the address's choices to the game, shows the loading
// bar while the game's files arrive, keeps the data folder in the browser's storage (IndexedDB)
// and copies it there after each commit and when the page hides, tells the game when the page
// hides and shows, wakes the sound on the first touch, and installs the offline copy.
"use strict";

var Module = (function () {
  const canvas = document.getElementById("canvas");
  const loading = document.getElementById("loading");
  const fill = document.getElementById("fill");
  const status = document.getElementById("status");

  // The address's choices, as the game's arguments: ?sandbox=NAME&scene=NAME&bot&verbose.
  function argumentsFromAddress() {
    const params = new URLSearchParams(location.search);
    const args = [];
    for (const name of ["sandbox", "scene"]) {
      const value = params.get(name);
      if (value) args.push("--" + name, value);
    }
    for (const flag of ["bot", "verbose"]) if (params.has(flag)) args.push("--" + flag);
    return args;
  }

  // The loading bar: the program's and the farm's files, each half of the bar.
  const progress = { wasm: 0, data: 0 };
  function showProgress() {
    fill.style.width = (50 * (progress.wasm + progress.data)).toFixed(1) + "%";
  }

  // The file as a response whose bytes count into the bar as they arrive, so that the
  // browser can compile the program while it streams in.
  async function fetchCounted(file, part) {
    const response = await fetch(file);
    if (!response.ok) throw new Error(file + ": " + response.status);
    const total = Number(response.headers.get("content-length")) || 0;
    const reader = response.body.getReader();
    let received = 0;
    const counted = new ReadableStream({
      async pull(controller) {
        const { done, value } = await reader.read();
        if (done) {
          progress[part] = 1;
          showProgress();
          controller.close();
          return;
        }
        received += value.length;
        // A compressed transfer counts fewer bytes than arrive unpacked.
        if (total) progress[part] = Math.min(received / total, 1);
        showProgress();
        controller.enqueue(value);
      },
    });
    return new Response(counted, { headers: { "content-type": "application/wasm" } });
  }

  // The program compiles while it streams in, from the page's first moment: the instance is
  // made once farm.js has run and hands over what the program imports.
  const program = WebAssembly.compileStreaming(fetchCounted("farm.wasm", "wasm"));
  program.catch(() => {});  // told to the person when the instance is asked for

  // Only the saved state must outlast the page: the log, the journals and SQLite's
  // shared-memory file stay in memory, so that a copy stays small and quick.
  const DATA = "/data";
  const KEPT_FILES = [DATA + "/save.db", DATA + "/save.db-wal"];
  // Every other name, which an earlier page may have kept: the ranges around the two above.
  const OTHER_FILES = [
    IDBKeyRange.upperBound(KEPT_FILES[0], true),
    IDBKeyRange.bound(KEPT_FILES[0], KEPT_FILES[1], true, true),
    IDBKeyRange.lowerBound(KEPT_FILES[1], true),
  ];

  // A saved file as the browser's storage keeps it, the form the load at start reads back: its
  // bytes, its time and its mode; or nothing, when the file is gone.
  function storedFile(path) {
    let stat;
    try {
      stat = FS.stat(path);
    } catch (error) {
      return null;
    }
    return { timestamp: stat.mtime, mode: stat.mode, contents: FS.readFile(path) };
  }

  // Writes the saved files' current bytes to the storage the load at start read, in one
  // transaction and without reading back what it holds, so that a copy ends in one step of the
  // page rather than several (each waits behind a frame). A file that is gone, or any other an
  // earlier page kept, is removed there too. Calls back once, never before it returns: with
  // nothing when the transaction is complete, or with why it was refused (a full quota aborts
  // it and keeps nothing of it).
  function writeSavedFiles(callback) {
    IDBFS.getDB(DATA, (error, db) => {
      if (error) return Promise.resolve(error).then(callback);
      let copy;
      try {
        copy = db.transaction([IDBFS.DB_STORE_NAME], "readwrite");
      } catch (refused) {
        return Promise.resolve(refused).then(callback);
      }
      copy.oncomplete = () => callback(null);
      copy.onabort = () => callback(copy.error || new Error("the copy was abandoned"));
      try {
        const files = copy.objectStore(IDBFS.DB_STORE_NAME);
        for (const path of KEPT_FILES) {
          const file = storedFile(path);
          if (file) files.put(file, path);
          else files.delete(path);
        }
        for (const others of OTHER_FILES) files.delete(others);
      } catch (refused) {
        copy.onabort = () => callback(refused);
        copy.abort();
      }
    });
  }

  // A copy of the saved files to the browser's storage. The game asks for one at a time (after
  // a commit of its saved state) and hears when it is done, or refused.
  let running = false;
  function saveToStorage() {
    writeSavedFiles((error) => {
      if (error) {
        console.error("The farm could not be kept in the browser's storage: " +
                      (error.message || error.name || error));
      } else {
        page.savedAt = performance.now();
      }
      if (running) Module._farm_storage_saved(error ? 0 : 1);
    });
  }

  function mountDataFolder() {
    FS.mkdir(DATA);
    FS.mount(IDBFS, {}, DATA);
    addRunDependency("saved-farm");
    FS.syncfs(true, (error) => {
      if (error) console.error("The saved farm could not be read from the browser's storage: " + error);
      performance.mark("farm-saved-farm-read");
      removeRunDependency("saved-farm");
    });
  }

  const page = {
    savedAt: 0,
    saveToStorage: saveToStorage,
    firstFrame() {
      loading.style.display = "none";
      performance.mark("farm-first-frame");
      console.info("The first frame is shown");
      keepOffline();
    },
    cannotStart(reason) {
      fill.style.width = "0";
      status.textContent = reason;
      console.error(reason);
    },
  };

  // The page hides (another tab, the home screen, the tab closing) or shows again.
  function hidden(isHidden) {
    if (running) Module._farm_page_hidden(isHidden ? 1 : 0);
  }
  document.addEventListener("visibilitychange", () => hidden(document.hidden));
  window.addEventListener("pagehide", () => hidden(true));
  window.addEventListener("pageshow", (event) => {
    if (event.persisted) hidden(false);
  });

  // Browsers keep sound off until a gesture: the first touch (or key) starts it.
  function wakeSound() {
    const sound = Module.SDL2 && Module.SDL2.audioContext;
    if (sound && sound.state !== "running") sound.resume();
  }
  for (const kind of ["touchstart", "pointerdown", "keydown"])
    document.addEventListener(kind, wakeSound, { capture: true, passive: true });
  // No scrolling, pinching or long-press menus while a finger plays.
  document.addEventListener("touchmove", (event) => event.preventDefault(), { passive: false });
  document.addEventListener("gesturestart", (event) => event.preventDefault());
  document.addEventListener("contextmenu", (event) => event.preventDefault());

  if (navigator.storage && navigator.storage.persist)
    navigator.storage.persist().then((kept) => {
      if (!kept) console.warn("The browser may clear the saved farm when it runs short of room");
    });
  // The offline copy: its first filling fetches every file again, so it waits until the game
  // shows its first frame.
  function keepOffline() {
    if (!("serviceWorker" in navigator) || location.protocol === "file:") return;
    navigator.serviceWorker.register("service-worker.js").catch((error) => {
      console.warn("The game cannot be kept for offline play: " + error);
    });
  }

  return {
    canvas: canvas,
    arguments: argumentsFromAddress(),
    farmPage: page,
    // As soon as farm.js has run, so that the saved farm is read while the program arrives.
    preInit: [mountDataFolder],
    onRuntimeInitialized() {
      running = true;
      performance.mark("farm-game-start");
      // A hidden page draws no frames: this timer still lets the store commit what has waited
      // and retry a copy the storage refused.
      setInterval(() => Module._farm_store_tick(), 250);
    },
    instantiateWasm(imports, receive) {
      program
        .then((module) => WebAssembly.instantiate(module, imports).then((instance) => {
          performance.mark("farm-program-ready");
          receive(instance, module);
        }))
        .catch((error) => page.cannotStart("The game could not be loaded: " + error));
      return {};
    },
    setStatus(text) {
      // "Downloading data... (loaded/total)" while the farm's files arrive.
      const counts = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || "");
      if (counts) {
        progress.data = Math.min(Number(counts[1]) / Number(counts[2]), 1);
        showProgress();
      }
    },
    monitorRunDependencies(left) {
      if (left === 0) {
        progress.data = 1;
        showProgress();
      }
    },
    print(text) {
      console.log(text);
    },
    printErr(text) {
      console.warn(text);
    },
  };
})();
