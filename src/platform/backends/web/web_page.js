// The calls the program makes into its page (web_page.h). The page itself
// (web/page.js) keeps the canvas, the queue of events and the audio.
mergeInto(LibraryManager.library, {
  // Sleeps for ms, or until the page has an event for the program. The
  // runtime stays alive meanwhile, though main has been unwound.
  web_sleep: function (ms) {
    Asyncify.handleSleep(function (wakeUp) {
      runtimeKeepalivePush();
      Module.page.sleep(ms, function () {
        runtimeKeepalivePop();
        wakeUp();
      });
    });
  },
  web_page_open: function () { Module.page.open(); },
  web_canvas_size: function (w, h) {
    var c = Module.page.canvas;
    HEAP32[w >> 2] = c.width;
    HEAP32[h >> 2] = c.height;
  },
  web_pixel_ratio: function () { return Module.page.pixelRatio(); },
  web_put_pixels: function (pixels, cw, ch, x, y, w, h) {
    Module.page.put(HEAPU8, pixels, cw, ch, x, y, w, h);
  },
  web_take_events: function () { Module.page.takeEvents(); },
  web_toggle_fullscreen: function () { Module.page.toggleFullscreen(); },
  web_keep_picture: function (name) { Module.page.keepPicture(UTF8ToString(name)); },
  web_audio_open: function (frames) {
    return Module.page.audioOpen(frames, function (n) {
      var at = Module._web_audio_render(n);
      return at ? HEAP16.subarray(at >> 1, (at >> 1) + 2 * n) : null;
    });
  },
  web_audio_wake: function () { Module.page.audioWake(); },
  web_audio_close: function () { Module.page.audioClose(); },
});
