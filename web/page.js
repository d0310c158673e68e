// The page around the program: loads it with a bar of the bytes fetched,
// starts it after a first key or tap (browsers allow sound only after one),
// hands it the keys, the pointer and touches, plays what its mixer makes,
// keeps phone.no and emergency.no in the browser's storage (localStorage),
// runs one program per browser profile, keeps the site for offline use (the
// service worker, sw.js), and, on the page built for tests (test.html), runs
// a key script given in the address:
//   test.html?keys=SCRIPT&seed=N&draws=LIST[&shots=1][&canvas=WxH][&store=1]
// writing the run's trace into #trace and its pictures into #pictures.
"use strict";

(function () {
  // The address drives the program only on the page built for tests, which
  // says so before this file runs: on the released page a link can neither
  // type into the program nor choose its draws. A scripted run keeps its
  // files to itself, never in the family's storage, unless the test page is
  // told to keep them (store=1: a test of what a visit keeps for the next).
  var testPage = window.voxameloTestPage === true;
  var query = new URLSearchParams(testPage ? location.search : "");
  var scripted = query.has("keys");
  var keepsNumbers = !scripted || query.get("store") === "1";
  var canvas = document.getElementById("screen");
  // Desynchronized: the canvas's pictures go to the browser's display
  // compositor straight, not through the page's own compositing each time.
  var context = canvas.getContext("2d", { alpha: false, desynchronized: true });
  var startScreen = document.getElementById("start");
  var startText = document.getElementById("start-text");
  var events = [];
  var waking = null;
  var started = false, loaded = false, locked = false, exited = false;
  var releaseLock = null;
  var fixedSize = /^(\d+)x(\d+)$/.exec(query.get("canvas") || "");
  // What the page did, for anyone who asks (the tests and the benchmark).
  var figures = window.voxameloFigures = {
    audio: "none", audioBlocks: 0, framesHeard: 0, suspended: 0, wakes: 0, pictures: 0, frames: 0, bytes: 0
  };

  function say(text) {
    startText.textContent = text;
  }

  // The canvas's backing store: the window's size in device pixels, so the
  // program's own scaling is what shows, crisp. Its pixels to a CSS pixel are
  // kept with it: reading the page's layout at each picture would make the
  // browser work it out again.
  var pixelRatio = 1;
  function fitCanvas() {
    var w, h, ratio = window.devicePixelRatio || 1;
    if (fixedSize) {
      w = +fixedSize[1];
      h = +fixedSize[2];
    } else {
      w = Math.max(1, Math.round(canvas.clientWidth * ratio));
      h = Math.max(1, Math.round(canvas.clientHeight * ratio));
    }
    pixelRatio = canvas.clientWidth > 0 ? w / canvas.clientWidth : 1;
    if (canvas.width !== w || canvas.height !== h) {
      canvas.width = w;
      canvas.height = h;
      if (started && !exited) Module._web_resized();
      wake();
    }
  }

  // The program's sleep ends now. The program may end inside it: its exit
  // unwinds through here, which is no error.
  function finishSleep(done) {
    try {
      done();
    } catch (e) {
      if (!(e && e.name === "ExitStatus") && e !== "unwind") throw e;
    }
  }

  function wake() {
    if (waking) {
      var w = waking;
      waking = null;
      w();
    }
  }

  function queue(event) {
    events.push(event);
    wake();
  }

  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (document.documentElement.requestFullscreen) document.documentElement.requestFullscreen().catch(function () {});
  }

  // Keys the browser would act on are kept from it, but for F11 (its full
  // screen). A child's banging cannot leave the page that way.
  window.addEventListener("keydown", function (e) {
    if (e.code !== "F11") e.preventDefault();
    if (!started) {
      start();   // the key that starts is not passed on
      return;
    }
    if (exited) {
      if (!e.repeat) location.reload();
      return;
    }
    sound.resume();
    var altgr = e.getModifierState && e.getModifierState("AltGraph");
    queue({ key: true, code: e.code, name: e.key, shift: e.shiftKey, ctrl: e.ctrlKey && !altgr,
            alt: e.altKey && !altgr, altgr: !!altgr });
  }, true);

  function canvasPoint(e) {
    var r = canvas.getBoundingClientRect();
    return [Math.floor((e.clientX - r.left) * canvas.width / Math.max(r.width, 1)),
            Math.floor((e.clientY - r.top) * canvas.height / Math.max(r.height, 1))];
  }

  // Left, right and middle as the program numbers them.
  var buttonOf = { 0: 1, 2: 2, 1: 3 };
  function pointer(down) {
    return function (e) {
      e.preventDefault();
      if (!started) {
        if (down === 1) start();
        // Started by a finger: the touch controls show from the first screen
        // (the finger itself is not passed on, as the starting key is not).
        if (down === 1 && started && e.pointerType === "touch")
          queue({ touch: true, id: -1, phase: 3, x: 0, y: 0 });
        return;
      }
      if (exited) {
        if (down === 1) location.reload();
        return;
      }
      sound.resume();
      if (e.pointerType === "touch") {
        // Fingers go to the program as they are: its touch controls and
        // rules (the drawing board's, the held buttons) take them there.
        var t = canvasPoint(e);
        queue({ touch: true, id: e.pointerId, x: t[0], y: t[1],
                phase: down === 1 ? 0 : down < 0 ? 1 : e.type === "pointercancel" ? 3 : 2 });
        return;
      }
      if (down === 1 && canvas.setPointerCapture) {
        try {
          canvas.setPointerCapture(e.pointerId);
        } catch (ignored) {
          // the pointer is already gone
        }
      }
      var p = canvasPoint(e);
      // A finger lands where the pointer was not: the move there comes first,
      // a report of its own, and the press after it, as a mouse makes them.
      if (down >= 0) queue({ key: false, x: p[0], y: p[1], button: 0, down: false });
      queue({ key: false, x: p[0], y: p[1], button: down < 0 ? 0 : buttonOf[e.button] || 0, down: down === 1 });
    };
  }
  canvas.addEventListener("pointermove", pointer(-1));
  canvas.addEventListener("pointerdown", pointer(1));
  canvas.addEventListener("pointerup", pointer(0));
  canvas.addEventListener("pointercancel", pointer(0));
  canvas.addEventListener("contextmenu", function (e) { e.preventDefault(); });
  canvas.addEventListener("dblclick", function (e) {
    if (e.ctrlKey) toggleFullscreen();   // a plain double click is a child drawing
  });
  startScreen.addEventListener("pointerdown", pointer(1));
  var full = document.getElementById("full");
  full.addEventListener("pointerdown", function (e) { e.stopPropagation(); });
  full.addEventListener("click", function (e) {
    e.preventDefault();
    toggleFullscreen();
    canvas.focus();
  });
  window.addEventListener("resize", fitCanvas);
  window.addEventListener("focus", function () { canvas.focus(); });
  window.addEventListener("pagehide", function () {
    if (started && !exited) {
      Module._web_close();
      resumeFromHiding();
    }
  });

  // A hidden page costs nothing: the sound is suspended and the program is
  // held in its next sleep until the page shows again; the time hidden does
  // not pass for it.
  var heldSince = -1, heldSleep = null, putSinceSleep = false;
  function resumeFromHiding() {
    if (!heldSleep) return;
    var done = heldSleep;
    heldSleep = null;
    if (started && !exited) Module._web_paused(performance.now() - heldSince);
    heldSince = -1;
    finishSleep(done);
  }
  document.addEventListener("visibilitychange", function () {
    if (document.hidden) {
      sound.hide();
    } else {
      sound.show();
      resumeFromHiding();
    }
  });

  // phone.no and emergency.no live in the browser's localStorage, one entry
  // a file, and nothing else does: an entry is written as the program renames
  // its new file over the old one, and when the browser refuses it (its
  // storage full, or switched off) the rename fails, so that the program
  // says "Can not write phone.no file." as on the desktop. They are read
  // back when the program starts (after this page holds the profile's lock,
  // so it reads what the program before it saved). Only small files are
  // kept: a number is a line. The record of answers, progress.csv, grows a
  // line at a time: its entry is written again each time the program closes
  // it after an append; progress.off says recording is off.
  var STORED = "voxamelo:", DATA = "/data/", LARGEST = 4096, RECORD = "progress.csv", LARGEST_RECORD = 1 << 20;
  var NUMBER_FILES = ["phone.no", "emergency.no", RECORD, "progress.off", "practice.on", "game.levels", "children",
                      "child.playing"];
  // Each named child's record beside the unnamed child's.
  var CHILD_RECORD = /^progress-[A-Za-z0-9 -]{1,24}\.csv$/;
  function isRecord(name) { return name === RECORD || CHILD_RECORD.test(name); }
  var EIO = 29;   // emscripten's number for it

  function largest(name) {
    return isRecord(name) ? LARGEST_RECORD : LARGEST;
  }

  // In pieces: one call with a million arguments overflows the stack.
  function bytesText(bytes) {
    var parts = [];
    for (var i = 0; i < bytes.length; i += 8192) parts.push(String.fromCharCode.apply(null, bytes.subarray(i, i + 8192)));
    return parts.join("");
  }

  function numberFile(path) {
    path = String(path);
    var name = path.slice(DATA.length);
    return path.indexOf(DATA) === 0 && (NUMBER_FILES.indexOf(name) >= 0 || CHILD_RECORD.test(name)) ? name : null;
  }

  // Keeps bytes as name's entry (null: the file is gone); false when the
  // browser will not.
  function keep(name, bytes) {
    try {
      if (bytes && bytes.length <= largest(name)) localStorage.setItem(STORED + name, bytesText(bytes));
      else localStorage.removeItem(STORED + name);
      return true;
    } catch (e) {
      console.warn("voxamelo: cannot keep " + name + " in this browser: " + e);
      return false;
    }
  }

  function restore() {
    try {
      var names = NUMBER_FILES.slice();
      for (var i = 0; i < localStorage.length; ++i) {
        var key = localStorage.key(i);
        if (key && key.indexOf(STORED) === 0 && CHILD_RECORD.test(key.slice(STORED.length))) names.push(key.slice(STORED.length));
      }
      names.forEach(function (name) {
        var text = localStorage.getItem(STORED + name);
        if (text === null || text.length > largest(name)) return;
        var bytes = new Uint8Array(text.length);
        for (var k = 0; k < text.length; ++k) bytes[k] = text.charCodeAt(k) & 255;
        FS.writeFile(DATA + name, bytes);
      });
    } catch (e) {
      console.warn("voxamelo: this browser keeps no numbers: " + e);
    }
  }

  function publishTrace() {
    try {
      document.getElementById("trace").textContent = FS.readFile("/run/trace", { encoding: "utf8" });
    } catch (e) {
      document.getElementById("trace").textContent = "";
    }
  }

  function programArguments() {
    var args = ["--data-dir", "/data", "--voices-dir", "/voices", "--trace", "/run/trace"];
    if (scripted) args.push("--keys", query.get("keys"));
    if (query.has("seed")) args.push("--seed", query.get("seed"));
    if (query.has("draws")) args.push("--draws", query.get("draws"));
    if (query.has("shots")) args.push("--shots", "/run/shots");
    if (query.has("language")) args.push("--language", query.get("language"));
    return args;
  }

  // Ready when the program is loaded and this page holds the profile's lock.
  function readyToStart() {
    if (!loaded || !locked || started) return;
    if (updateWaiting()) return;   // a new version takes over first
    if (scripted) start();
    else say("Press a key or tap to start");
  }

  function start() {
    if (started || !loaded || !locked) return;
    started = true;
    sound.prepare();
    startScreen.style.display = "none";
    canvas.focus();
    fitCanvas();
    if (keepsNumbers) restore();
    keepStorage();
    Module.callMain(programArguments());
  }

  // One program per browser profile, as the desktop has one per data
  // directory: a second tab or window says so and waits for the lock, which
  // the first gives up when its program ends or its page closes.
  function takeLock() {
    if (!navigator.locks) {
      locked = true;   // an old browser, or a page served without https
      return;
    }
    navigator.locks.request("voxamelo", { ifAvailable: true }, function (lock) {
      if (lock) return holdLock();
      say("VOXAMELO for NUMBERS is already open in another tab or window.\nIt starts here once that one is closed.");
      document.body.setAttribute("data-waiting", "1");
      return navigator.locks.request("voxamelo", function () {
        document.body.removeAttribute("data-waiting");
        if (loaded) say("Loading...");
        return holdLock();
      });
    }).catch(function (e) {
      console.warn("voxamelo: no lock: " + e);
      locked = true;
      readyToStart();
    });
  }

  function holdLock() {
    return new Promise(function (release) {
      releaseLock = release;
      locked = true;
      readyToStart();
    });
  }

  // The site's storage (the saved numbers, the offline copy) is kept even
  // when the browser runs short of space, where the browser grants it.
  function keepStorage() {
    if (navigator.storage && navigator.storage.persist) {
      navigator.storage.persist().then(function (kept) {
        figures.persisted = kept;
      }).catch(function () {});
    }
  }

  // The service worker keeps the site's files for offline use. A new
  // version, fetched in the background, waits until the page starts again:
  // then, before the program runs, it takes over and the page loads anew.
  var registration = null, updating = false;
  function registerWorker() {
    if (!("serviceWorker" in navigator)) return;
    navigator.serviceWorker.addEventListener("controllerchange", function () {
      if (updating && !started) location.reload();
    });
    navigator.serviceWorker.register("sw.js").then(function (r) {
      registration = r;
      readyToStart();
    }).catch(function (e) {
      console.warn("voxamelo: no offline copy: " + e);
    });
  }

  function updateWaiting() {
    if (!registration || !registration.waiting || !navigator.serviceWorker.controller) return false;
    if (!updating) {
      updating = true;
      say("Updating...");
      registration.waiting.postMessage({ activate: true });
    }
    return true;
  }

  // The sound: an AudioWorklet plays, on the browser's audio thread, the
  // blocks the mixer renders here whenever the worklet asks; only where
  // there is none does a ScriptProcessor take its place. The output is
  // suspended while the mixer is silent, and while the page is hidden.
  var SILENT_BLOCKS = 8;   // a fifth of a second of nothing before suspending
  var sound = (function () {
    var audio = null, node = null, render = null, frames = 1024;
    var silent = 0, idle = false, hidden = document.hidden, closed = false;
    var worklet = null;   // the promise of the worklet's module

    function running() {
      return audio && !closed && !idle && !hidden;
    }

    // A suspend or resume takes effect later, when its promise settles: a
    // wake in between finds the old state, so each change of state looks
    // again at what is wanted (else a voice asked for just as the output
    // was being suspended would not be heard).
    function update() {
      if (!audio || closed) return;
      figures.audioState = audio.state;
      if (running()) {
        if (audio.state === "suspended") audio.resume().catch(function () {});
      } else if (audio.state === "running") {
        ++figures.suspended;
        audio.suspend().catch(function () {});
      }
    }

    // A block from the mixer, or null while it is silent.
    function block() {
      var samples = exited || !render ? null : render(frames);
      if (samples) {
        silent = 0;
        ++figures.audioBlocks;
        return samples;
      }
      if (++silent >= SILENT_BLOCKS && !idle) {
        idle = true;
        update();
      }
      return null;
    }

    // The worklet asks at the pace it plays, silence included, until the
    // output is suspended.
    function feed(count) {
      for (var i = 0; i < count; ++i) {
        var samples = block();
        if (samples) {
          var copy = new Int16Array(samples);
          node.port.postMessage({ samples: copy }, [copy.buffer]);
        } else if (idle) {
          return;
        } else {
          node.port.postMessage({ silence: frames });
        }
      }
    }

    function useWorklet() {
      node = new AudioWorkletNode(audio, "voxamelo-output", { numberOfInputs: 0, outputChannelCount: [2] });
      node.port.onmessage = function (e) {
        figures.framesHeard = e.data.played;
        feed(e.data.queued < frames ? 2 : 1);
      };
      node.connect(audio.destination);
      figures.audio = "worklet";
      if (render && !idle) feed(2);
    }

    function useScriptProcessor() {
      node = audio.createScriptProcessor(frames, 0, 2);
      node.onaudioprocess = function (e) {
        var left = e.outputBuffer.getChannelData(0), right = e.outputBuffer.getChannelData(1);
        var samples = block();
        for (var i = 0; i < left.length; ++i) {
          left[i] = samples ? samples[2 * i] / 32768 : 0;
          right[i] = samples ? samples[2 * i + 1] / 32768 : 0;
        }
        if (samples) figures.framesHeard += left.length;
      };
      node.connect(audio.destination);
      figures.audio = "script-processor";
    }

    return {
      // In the gesture that starts the program, where a browser lets a page
      // make sound.
      prepare: function () {
        var Context = window.AudioContext || window.webkitAudioContext;
        if (!Context || audio) return;
        try {
          // The shortest buffers the browser offers: a key is heard at once
          // and the song's tick keeps its beat (a player's buffers would save
          // a little CPU for some 50 ms more delay).
          audio = new Context({ latencyHint: "interactive" });
        } catch (e) {
          audio = null;
          return;
        }
        audio.onstatechange = update;
        if (audio.audioWorklet && window.AudioWorkletNode) {
          worklet = audio.audioWorklet.addModule("audio_output.js").then(useWorklet, function (e) {
            console.warn("voxamelo: no AudioWorklet, a ScriptProcessor plays: " + e);
            useScriptProcessor();
          });
        } else {
          useScriptProcessor();
        }
      },
      open: function (blockFrames, renderer) {
        if (!audio) this.prepare();
        if (!audio) return 0;
        frames = blockFrames;
        render = renderer;
        return audio.sampleRate;
      },
      // The mixer has something to play.
      wake: function () {
        silent = 0;
        if (!idle) return;
        idle = false;
        ++figures.wakes;
        update();
        if (node && node.port) feed(2);
      },
      resume: function () {
        if (running() && audio.state === "suspended") audio.resume().catch(function () {});
      },
      hide: function () {
        hidden = true;
        update();
      },
      show: function () {
        hidden = false;
        update();
      },
      close: function () {
        if (!audio || closed) return;
        closed = true;
        audio.close().catch(function () {});
      },
    };
  })();

  // The program's files, fetched here to show how far the loading is: the
  // wasm and the voice pack are nearly all of it.
  var progressBox = document.getElementById("loading");
  var progressBar = progressBox.firstElementChild;
  var progressBytes = document.getElementById("start-bytes");
  var downloads = {};

  function showProgress() {
    var got = 0, total = 0, known = true;
    for (var name in downloads) {
      got += downloads[name].got;
      if (downloads[name].total) total += downloads[name].total;
      else known = false;
    }
    figures.bytes = got;
    var mb = function (n) { return (n / 1048576).toFixed(1); };
    progressBox.style.display = "block";
    if (known && total > 0) {
      var percent = Math.min(100, Math.floor(100 * got / total));
      progressBar.style.width = percent + "%";
      progressBox.setAttribute("aria-valuenow", String(percent));
      progressBytes.textContent = mb(got) + " of " + mb(total) + " MB";
    } else {
      progressBytes.textContent = mb(got) + " MB";
    }
  }

  function fetchCounted(name) {
    downloads[name] = { got: 0, total: 0 };
    return fetch(name, { credentials: "same-origin" }).then(function (response) {
      if (!response.ok) throw new Error(name + ": " + response.status + " " + response.statusText);
      var length = +response.headers.get("Content-Length");
      // A compressed answer's length is not the bytes that arrive.
      if (length > 0 && !response.headers.get("Content-Encoding")) downloads[name].total = length;
      if (!response.body || !response.body.getReader) return response.arrayBuffer();
      var reader = response.body.getReader(), parts = [], got = 0;
      function next() {
        return reader.read().then(function (part) {
          if (part.done) {
            var whole = new Uint8Array(got), at = 0;
            for (var i = 0; i < parts.length; ++i) {
              whole.set(parts[i], at);
              at += parts[i].length;
            }
            return whole.buffer;
          }
          parts.push(part.value);
          got += part.value.length;
          downloads[name].got = got;
          showProgress();
          return next();
        });
      }
      return next();
    });
  }

  function load() {
    Promise.all([fetchCounted("voxamelo.wasm"), fetchCounted("voxamelo.data")]).then(function (files) {
      Module.wasmBinary = files[0];
      var voices = files[1];
      Module.getPreloadedPackage = function () {
        var taken = voices;
        voices = null;
        return taken;
      };
      var script = document.createElement("script");
      script.src = "voxamelo.js";
      script.onerror = function () { failed("voxamelo.js did not load"); };
      document.body.appendChild(script);
    }).catch(function (e) {
      failed(e);
    });
  }

  function failed(why) {
    console.warn("voxamelo: " + why);
    progressBox.style.display = "none";
    say("VOXAMELO for NUMBERS could not be loaded.\nCheck the network and reload the page.");
  }

  window.Module = {
    canvas: canvas,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    preRun: [function () {
      // The browser's languages, as the program reads a desktop's LANGUAGE.
      var languages = navigator.languages || [navigator.language || ""];
      Module.ENV.LANGUAGE = languages.join(":");
      FS.mkdir("/run");
      FS.mkdir("/run/shots");
      FS.mkdir("/data");
      if (!keepsNumbers) return;
      var rename = FS.rename, unlink = FS.unlink, close = FS.close;
      FS.rename = function (from, to) {
        var name = numberFile(to);
        if (name && !keep(name, FS.readFile(from))) throw new FS.ErrnoError(EIO);
        return rename.apply(FS, arguments);
      };
      FS.unlink = function (path) {
        var result = unlink.apply(FS, arguments);
        var name = numberFile(path);
        if (name) keep(name, null);
        return result;
      };
      // A record the browser will not keep: the program's copy goes back to
      // what the browser holds and the close fails, as a failed write does
      // on the desktop, so that the picture says the answer was not kept
      // and counts only what the next visit will see.
      var restoringRecord = false;
      function backToKept(name) {
        restoringRecord = true;
        try {
          var text = localStorage.getItem(STORED + name);
          if (text === null || text.length > LARGEST_RECORD) {
            unlink.call(FS, DATA + name);
          } else {
            var bytes = new Uint8Array(text.length);
            for (var k = 0; k < text.length; ++k) bytes[k] = text.charCodeAt(k) & 255;
            FS.writeFile(DATA + name, bytes);
          }
        } catch (e) {
          // no storage to read back: the copy stays as it is
        } finally {
          restoringRecord = false;
        }
      }
      FS.close = function (stream) {
        var path = stream ? String(stream.path) : "";
        var written = !restoringRecord && stream && (stream.flags & 3) !== 0 && path.indexOf(DATA) === 0 &&
          isRecord(path.slice(DATA.length));
        var result = close.apply(FS, arguments);
        if (written) {
          var bytes = null;
          try {
            bytes = FS.readFile(path);
          } catch (e) {
            // gone: its entry goes too
          }
          if (!keep(path.slice(DATA.length), bytes)) {
            backToKept(path.slice(DATA.length));
            throw new FS.ErrnoError(EIO);
          }
        }
        return result;
      };
    }],
    onRuntimeInitialized: function () {
      loaded = true;
      progressBox.style.display = "none";
      progressBytes.textContent = "";
      if (!locked && document.body.hasAttribute("data-waiting")) return;   // still says why it waits
      say("Loading...");
      readyToStart();
    },
    onExit: function (status) {
      exited = true;
      sound.close();
      publishTrace();
      if (releaseLock) releaseLock();
      document.getElementById("status").textContent = "exit " + status;
      say("Press a key or tap to play again");
      startScreen.style.display = "flex";
    },
    page: {
      canvas: canvas,
      open: function () { fitCanvas(); },
      pixelRatio: function () { return pixelRatio; },
      sleep: function (ms, done) {
        putSinceSleep = false;
        if (document.hidden && !exited) {
          heldSince = performance.now();
          heldSleep = done;
          waking = function () {};   // the close of a hidden page ends the hold itself
          return;
        }
        var timer = setTimeout(function () {
          waking = null;
          finishSleep(done);
        }, ms);
        waking = function () {
          clearTimeout(timer);
          finishSleep(done);
        };
        if (events.length) wake();
      },
      put: function (heap, at, cw, ch, x, y, w, h) {
        if (canvas.width !== cw || canvas.height !== ch) return;   // resized since: drawn whole next time
        if (!canvas.dataset.firstPicture) canvas.dataset.firstPicture = performance.now().toFixed(0);   // ms from the page's start
        ++figures.pictures;
        if (!putSinceSleep) ++figures.frames;
        putSinceSleep = true;
        var image = new ImageData(new Uint8ClampedArray(heap.buffer, at, cw * ch * 4), cw, ch);
        context.putImageData(image, 0, 0, x, y, w, h);
      },
      // Each press or release of a button is handed over alone, after the
      // moves before it: the program acts on a report at a time, and a quick
      // tap, whose press and release arrive together, still leaves its dot.
      takeEvents: function () {
        var taken = 0;
        for (; taken < events.length; ++taken) {
          var e = events[taken];
          if (!e.key && e.button) {
            if (taken > 0) break;
            ++taken;
            deliver(e);
            break;
          }
          deliver(e);
        }
        events = events.slice(taken);
      },
      toggleFullscreen: toggleFullscreen,
      keepPicture: function (name) {
        var img = document.createElement("img");
        img.setAttribute("data-name", name);
        img.src = canvas.toDataURL("image/png");
        document.getElementById("pictures").appendChild(img);
      },
      audioOpen: function (frames, render) { return sound.open(frames, render); },
      audioWake: function () { sound.wake(); },
      audioClose: function () { sound.close(); },
    },
  };

  // Where the program draws its touch control for key (a character code), in
  // CSS pixels of the page: for the tests.
  window.voxameloControl = function (key) {
    var at = started && !exited ? Module._web_touch_control(key) : 0;
    if (!at) return null;
    var r = canvas.getBoundingClientRect(), sx = r.width / canvas.width, sy = r.height / canvas.height;
    var v = Module.HEAP32.subarray(at >> 2, (at >> 2) + 4);
    return [r.left + v[0] * sx, r.top + v[1] * sy, v[2] * sx, v[3] * sy];
  };

  var WAITS = ["none", "menu", "digit", "any_key", "board", "adult", "line", "exit_question", "record",
               "yes_no", "lock"];
  window.voxameloWaiting = function () {
    return started && !exited ? WAITS[Module._web_touch_wait()] : null;
  };

  function deliver(e) {
    if (e.touch) Module._web_touch(e.id, e.phase, e.x, e.y);
    else if (e.key)
      Module.ccall("web_key_down", "number", ["string", "string", "number", "number", "number", "number"],
                   [e.code, e.name, e.shift, e.ctrl, e.alt, e.altgr]);
    else Module._web_pointer(e.x, e.y, e.button, e.down ? 1 : 0);
  }

  // While the adult control page is up, a button downloads the record of
  // answers as the program keeps it, a file any spreadsheet opens: on the
  // page it lives in the browser, where no parent could find it.
  var recordButton = document.getElementById("record");
  function offerRecord() {
    var shown = window.voxameloWaiting() === "adult" && recordBytes() !== null;
    recordButton.style.display = shown ? "block" : "none";
  }
  // The record of the child playing (child.playing names it; none: the
  // unnamed child's).
  function recordName() {
    var name = "";
    try {
      name = FS.readFile(DATA + "child.playing", { encoding: "utf8" }).split("\n")[0].replace(/\r$/, "");
    } catch (e) {
      // the unnamed child
    }
    var file = name ? "progress-" + name + ".csv" : RECORD;
    return isRecord(file) ? file : RECORD;
  }
  function recordBytes() {
    try {
      return FS.readFile(DATA + recordName());
    } catch (e) {
      return null;   // no answer recorded yet
    }
  }
  recordButton.addEventListener("click", function (e) {
    e.preventDefault();
    var bytes = recordBytes();
    if (bytes === null) return;
    var link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([bytes], { type: "text/csv" }));
    link.download = "voxamelo-" + recordName();
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 10000);
    canvas.focus();   // the keys go on to the program
  });
  setInterval(offerRecord, 500);

  takeLock();
  registerWorker();
  load();
})();
