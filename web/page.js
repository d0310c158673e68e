// The page around the program: starts it after a first key or tap (browsers
// allow sound only after one), hands it the keys, the pointer and touches,
// plays what its mixer makes, keeps phone.no and emergency.no in the
// browser's storage (localStorage), and, on the page built for tests
// (test.html), runs a key script given in the address:
//   test.html?keys=SCRIPT&seed=N&draws=LIST[&shots=1][&canvas=WxH]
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
  var context = canvas.getContext("2d", { alpha: false });
  var startText = document.getElementById("start-text");
  var events = [];
  var waking = null;
  var started = false, ready = false, exited = false;
  var audio = null;
  var fixedSize = /^(\d+)x(\d+)$/.exec(query.get("canvas") || "");

  // The canvas's backing store: the window's size in device pixels, so the
  // program's own scaling is what shows, crisp.
  function fitCanvas() {
    var w, h;
    if (fixedSize) {
      w = +fixedSize[1];
      h = +fixedSize[2];
    } else {
      var ratio = window.devicePixelRatio || 1;
      w = Math.max(1, Math.round(canvas.clientWidth * ratio));
      h = Math.max(1, Math.round(canvas.clientHeight * ratio));
    }
    if (canvas.width !== w || canvas.height !== h) {
      canvas.width = w;
      canvas.height = h;
      if (started && !exited) Module._web_resized();
      wake();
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

  function resumeAudio() {
    if (audio && audio.state === "suspended") audio.resume();
  }

  // Keys the browser would act on are kept from it, but for F11 (its full
  // screen). A child's banging cannot leave the page that way.
  window.addEventListener("keydown", function (e) {
    if (e.code !== "F11") e.preventDefault();
    resumeAudio();
    if (!started) {
      start();   // the key that starts is not passed on
      return;
    }
    if (exited) {
      if (!e.repeat) location.reload();
      return;
    }
    var altgr = e.getModifierState && e.getModifierState("AltGraph");
    queue({ key: true, code: e.code, name: e.key, shift: e.shiftKey, ctrl: e.ctrlKey && !altgr,
            alt: e.altKey && !altgr, altgr: !!altgr });
  }, true);

  function canvasPoint(e) {
    var r = canvas.getBoundingClientRect();
    return [Math.floor((e.clientX - r.left) * canvas.width / Math.max(r.width, 1)),
            Math.floor((e.clientY - r.top) * canvas.height / Math.max(r.height, 1))];
  }

  // Left, right and middle as the program numbers them; a touch is the left button.
  var buttonOf = { 0: 1, 2: 2, 1: 3 };
  function pointer(down) {
    return function (e) {
      e.preventDefault();
      resumeAudio();
      if (!started) {
        if (down === 1) start();
        return;
      }
      if (exited) {
        if (down === 1) location.reload();
        return;
      }
      if (down === 1) canvas.setPointerCapture && canvas.setPointerCapture(e.pointerId);
      var p = canvasPoint(e);
      queue({ key: false, x: p[0], y: p[1], button: down < 0 ? 0 : buttonOf[e.button] || 0, down: down === 1 });
    };
  }
  canvas.addEventListener("pointermove", pointer(-1));
  canvas.addEventListener("pointerdown", pointer(1));
  canvas.addEventListener("pointerup", pointer(0));
  canvas.addEventListener("contextmenu", function (e) { e.preventDefault(); });
  canvas.addEventListener("dblclick", function (e) {
    if (e.ctrlKey) toggleFullscreen();   // a plain double click is a child drawing
  });
  document.getElementById("start").addEventListener("pointerdown", pointer(1));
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
    if (started && !exited) Module._web_close();
  });

  // phone.no and emergency.no live in the browser's localStorage, one entry
  // a file, and nothing else does: an entry is written as the program renames
  // its new file over the old one, and when the browser refuses it (its
  // storage full, or switched off) the rename fails, so that the program
  // says "Can not write phone.no file." as on the desktop. They are read
  // back before the program starts. Only small files are kept: a number is a
  // line. The record of answers, progress.csv, grows a line at a time: its
  // entry is written again each time the program closes it after an append;
  // progress.off says recording is off.
  var STORED = "voxamelo:", DATA = "/data/", LARGEST = 4096, RECORD = "progress.csv", LARGEST_RECORD = 1 << 20;
  var NUMBER_FILES = ["phone.no", "emergency.no", RECORD, "progress.off"];
  var EIO = 29;   // emscripten's number for it

  function largest(name) {
    return name === RECORD ? LARGEST_RECORD : LARGEST;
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
    return path.indexOf(DATA) === 0 && NUMBER_FILES.indexOf(name) >= 0 ? name : null;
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
      NUMBER_FILES.forEach(function (name) {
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
    return args;
  }

  function start() {
    if (started || !ready) return;
    started = true;
    document.getElementById("start").style.display = "none";
    canvas.focus();
    fitCanvas();
    Module.callMain(programArguments());
  }

  window.Module = {
    canvas: canvas,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    preRun: [function () {
      FS.mkdir("/run");
      FS.mkdir("/run/shots");
      FS.mkdir("/data");
      if (!keepsNumbers) return;
      restore();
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
      FS.close = function (stream) {
        var written = stream && (stream.flags & 3) !== 0 && String(stream.path) === DATA + RECORD;
        var result = close.apply(FS, arguments);
        if (written) {
          var bytes = null;
          try {
            bytes = FS.readFile(DATA + RECORD);
          } catch (e) {
            // gone: its entry goes too
          }
          keep(RECORD, bytes);
        }
        return result;
      };
    }],
    onRuntimeInitialized: function () {
      ready = true;
      if (scripted) start();
      else startText.textContent = "Press a key or tap to start";
    },
    onExit: function (status) {
      exited = true;
      if (audio) audio.close().catch(function () {});
      publishTrace();
      document.getElementById("status").textContent = "exit " + status;
      startText.textContent = "Press a key or tap to play again";
      document.getElementById("start").style.display = "flex";
    },
    page: {
      canvas: canvas,
      open: function () { fitCanvas(); },
      sleep: function (ms, done) {
        var timer = setTimeout(function () { waking = null; done(); }, ms);
        waking = function () { clearTimeout(timer); done(); };
        if (events.length) wake();
      },
      put: function (heap, at, cw, ch, x, y, w, h) {
        if (canvas.width !== cw || canvas.height !== ch) return;   // resized since: drawn whole next time
        if (!canvas.dataset.firstPicture) canvas.dataset.firstPicture = performance.now().toFixed(0);   // ms from the page's start
        var image = new ImageData(new Uint8ClampedArray(heap.buffer, at, cw * ch * 4), cw, ch);
        context.putImageData(image, 0, 0, x, y, w, h);
      },
      takeEvents: function () {
        var taken = events;
        events = [];
        for (var i = 0; i < taken.length; ++i) {
          var e = taken[i];
          if (e.key)
            Module.ccall("web_key_down", "number", ["string", "string", "number", "number", "number", "number"],
                         [e.code, e.name, e.shift, e.ctrl, e.alt, e.altgr]);
          else Module._web_pointer(e.x, e.y, e.button, e.down ? 1 : 0);
        }
      },
      toggleFullscreen: toggleFullscreen,
      keepPicture: function (name) {
        var img = document.createElement("img");
        img.setAttribute("data-name", name);
        img.src = canvas.toDataURL("image/png");
        document.getElementById("pictures").appendChild(img);
      },
      audioOpen: function (frames, render) {
        var Context = window.AudioContext || window.webkitAudioContext;
        if (!Context) return 0;
        try {
          audio = new Context();
        } catch (e) {
          return 0;
        }
        var node = audio.createScriptProcessor(frames, 0, 2);
        node.onaudioprocess = function (e) {
          var left = e.outputBuffer.getChannelData(0), right = e.outputBuffer.getChannelData(1);
          var samples = exited ? null : render(left.length);
          for (var i = 0; i < left.length; ++i) {
            left[i] = samples ? samples[2 * i] / 32768 : 0;
            right[i] = samples ? samples[2 * i + 1] / 32768 : 0;
          }
        };
        node.connect(audio.destination);
        return audio.sampleRate;
      },
      audioClose: function () {
        if (audio) audio.close().catch(function () {});
      },
    },
  };
})();
