// The page around the program: starts it after a first key or tap (browsers
// allow sound only after one), hands it the keys, the pointer and touches,
// plays what its mixer makes, keeps phone.no and emergency.no in the
// browser's storage (localStorage), and runs a key script given in the address:
//   index.html?keys=SCRIPT&seed=N&draws=LIST[&shots=1][&canvas=WxH]
// writing the run's trace into #trace and its pictures into #pictures.
"use strict";

(function () {
  var query = new URLSearchParams(location.search);
  var scripted = query.has("keys");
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
  // a file: written whole when the program has renamed its new file over the
  // old one, so an entry is always a whole file; read back before the
  // program starts. Only small files are kept: the number files are a line.
  // The record of answers, progress.csv, grows a line at a time: its entry
  // is written again each time the program closes it after an append.
  var STORED = "voxamelo:", DATA = "/data/", LARGEST = 4096, RECORD = "progress.csv", LARGEST_RECORD = 1 << 20;

  function largest(name) {
    return name === RECORD ? LARGEST_RECORD : LARGEST;
  }

  // In pieces: one call with a million arguments overflows the stack.
  function bytesText(bytes) {
    var parts = [];
    for (var i = 0; i < bytes.length; i += 8192) parts.push(String.fromCharCode.apply(null, bytes.subarray(i, i + 8192)));
    return parts.join("");
  }

  function persist(path) {
    var name = String(path).slice(DATA.length);
    if (name.indexOf("/") >= 0 || !/^[A-Za-z0-9_.-]+$/.test(name)) return;
    try {
      var bytes = null;
      try {
        bytes = FS.readFile(DATA + name);
      } catch (e) {
        // gone: its entry goes too
      }
      if (bytes && bytes.length <= largest(name)) localStorage.setItem(STORED + name, bytesText(bytes));
      else localStorage.removeItem(STORED + name);
    } catch (e) {
      console.warn("voxamelo: cannot keep " + name + " in this browser: " + e);
    }
  }

  function restore() {
    try {
      for (var i = 0; i < localStorage.length; ++i) {
        var key = localStorage.key(i);
        if (key.indexOf(STORED) !== 0) continue;
        var name = key.slice(STORED.length), text = localStorage.getItem(key);
        if (!/^[A-Za-z0-9_.-]+$/.test(name) || text.length > largest(name)) continue;
        var bytes = new Uint8Array(text.length);
        for (var k = 0; k < text.length; ++k) bytes[k] = text.charCodeAt(k) & 255;
        FS.writeFile(DATA + name, bytes);
      }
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
      restore();
      var rename = FS.rename, unlink = FS.unlink, close = FS.close;
      FS.rename = function (from, to) {
        var result = rename.apply(FS, arguments);
        if (String(to).indexOf(DATA) === 0) persist(to);
        return result;
      };
      FS.unlink = function (path) {
        var result = unlink.apply(FS, arguments);
        if (String(path).indexOf(DATA) === 0) persist(path);
        return result;
      };
      FS.close = function (stream) {
        var written = stream && (stream.flags & 3) !== 0 && String(stream.path) === DATA + RECORD;
        var result = close.apply(FS, arguments);
        if (written) persist(DATA + RECORD);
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
