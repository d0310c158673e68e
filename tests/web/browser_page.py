#!/usr/bin/env python3
"""The page as a school meets it, in headless chromium through the DevTools
protocol, on touch screens of 1024 x 768 and 390 x 844 (a phone, three
device pixels to the CSS pixel), with real touch events:
- chromium finds it installable (manifest, icons, service worker) and the
  canvas has a name a screen reader can say;
- the loading counts the bytes of the program and the voice pack;
- a second tab of the same profile says that one is open and waits, and
  starts once the first one's program has ended, with no uncaught error;
- sound goes through the AudioWorklet and is suspended while silent (a
  ScriptProcessor where there is none); a hidden tab's program is held;
- the drawing board: ten 20 ms taps leave ten dots, two fingers draw one line;
- after one visit, with the server gone, a reload still plays, with sound
  and the phone number saved before;
- a new version on the server takes over at the next start, not before.

usage: browser_page.py SITE WORK MENU_BOXES (the build's tests/menu_boxes)
"""
import base64
import shutil
import subprocess
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
from browser_scripts import fail, serve, start_browser  # noqa: E402

TRACE = "(function () { try { return FS.readFile('/run/trace', {encoding: 'utf8'}); } catch (e) { return ''; } })()"
WAIT_S = 120   # a loaded machine starts a browser slowly
MENU_ENTRY_Y = []   # the middle of each menu entry's box, from the build's menu_boxes (main)


def menu_entry_ys(menu_boxes):
    """Where the table put each entry: the page taps there, however many rows."""
    lines = subprocess.run([menu_boxes], capture_output=True, text=True, check=True).stdout.split("\n")
    return [int(line.split()[2]) + 13 for line in lines if line.strip()]
MODE = (640, 350)
WORK = Path(".")


class Page:
    """One tab showing the program, and where its picture's pixels are."""

    def __init__(self, tab, url):
        self.tab = tab
        tab.call("Page.enable")
        tab.call("Runtime.enable")
        tab.call("Page.navigate", url=url)

    def text(self):
        return self.tab.evaluate("document.getElementById('start-text').textContent")

    def wait_text(self, start, what):
        if not self.tab.wait_for("document.getElementById('start-text').textContent.indexOf(%r) === 0" % start, WAIT_S):
            fail("%s: the page says %r" % (what, self.text()))

    def trace(self):
        return self.tab.evaluate(TRACE) or ""

    def trace_has(self, text, count=1, timeout=WAIT_S):
        expression = "(%s).split('\\n').filter(function (l) { return l.indexOf(%r) >= 0; }).length >= %d" % (
            TRACE, text, count)
        if not self.tab.wait_for(expression, timeout):
            fail("no %r in the trace:\n%s" % (text, self.trace()))

    def figures(self):
        return self.tab.evaluate("voxameloFigures")

    def geometry(self):
        """The canvas's box in CSS pixels, its backing store's size, and the
        4:3 picture inside it."""
        left, top, width, height, bw, bh = self.tab.evaluate(
            "(function () { var c = document.getElementById('screen'), r = c.getBoundingClientRect();"
            " return [r.left, r.top, r.width, r.height, c.width, c.height]; })()")
        pw = min(width, height * 4 / 3)
        ph = pw * 3 / 4
        return left, top, width, height, bw, bh, left + (width - pw) / 2, top + (height - ph) / 2, pw, ph

    def at(self, mx, my):
        """The middle of the mode's pixel (mx, my), in CSS pixels."""
        g = self.geometry()
        return g[6] + (mx + 0.5) * g[8] / MODE[0], g[7] + (my + 0.5) * g[9] / MODE[1]

    def ink(self, mx, my):
        """The canvas's colour where the mode's pixel (mx, my) is shown."""
        g = self.geometry()
        x, y = self.at(mx, my)
        cx, cy = int((x - g[0]) * g[4] / g[2]), int((y - g[1]) * g[5] / g[3])
        return self.tab.evaluate("Array.from(document.getElementById('screen').getContext('2d')"
                                 ".getImageData(%d, %d, 1, 1).data).slice(0, 3)" % (cx, cy))

    def inked(self, x0, y0, x1, y1):
        """How many canvas pixels are not black where the mode's rectangle
        (x0, y0) - (x1, y1) is shown."""
        g = self.geometry()
        (ax, ay), (bx, by) = self.at(x0, y0), self.at(x1, y1)
        sx, sy = g[4] / g[2], g[5] / g[3]
        return self.tab.evaluate(
            "(function () { var d = document.getElementById('screen').getContext('2d')"
            ".getImageData(%d, %d, %d, %d).data, n = 0;"
            " for (var i = 0; i < d.length; i += 4) if (d[i] || d[i + 1] || d[i + 2]) ++n; return n; })()"
            % ((ax - g[0]) * sx, (ay - g[1]) * sy, max(1, (bx - ax) * sx), max(1, (by - ay) * sy)))

    def tap(self, mx, my, hold_s=0.02):
        self.tab.tap(*self.at(mx, my), hold_s=hold_s)

    def choose(self, entry, voice):
        """Taps the menu entry's box until the program takes it (taps while
        the menu is still being drawn and said go unheard)."""
        x, y = 200, MENU_ENTRY_Y[entry - 1]
        for _ in range(WAIT_S):
            self.tap(x, y)
            if self.tab.wait_for("(%s).indexOf('click %d %d') >= 0" % (TRACE, x, y), 1):
                break
        else:
            fail("a tap on entry %d was never taken:\n%s" % (entry, self.trace()))
        self.trace_has(voice)

    def type_keys(self, text):
        names = {"-": ("Minus", 189), "\n": ("Enter", 13)}
        for ch in text:
            if ch.isdigit():
                self.tab.key("Digit" + ch, ch, ch, ord(ch))
            elif ch.isalpha():
                self.tab.key("Key" + ch.upper(), ch.lower(), ch.lower(), ord(ch.upper()))
            else:
                code, number = names[ch]
                self.tab.key(code, "Enter" if ch == "\n" else ch, "\r" if ch == "\n" else ch, number)
            time.sleep(0.05)

    def leave(self, in_menu=False):
        """Esc to the menu (unless there), Esc and Y to the end."""
        for _ in range(1 if in_menu else 2):
            self.tab.key("Escape", "Escape", None, 27)
            time.sleep(3)
        self.tab.key("KeyY", "y", "y", 89)
        if self.tab.wait_for("document.getElementById('status').textContent", WAIT_S) != "exit 0":
            fail("the program did not end with Esc and Y:\n%s" % self.trace())

    def screenshot(self, name):
        """Kept beside the run, for whoever reads a failure."""
        data = self.tab.call("Page.captureScreenshot")["data"]
        (WORK / name).write_bytes(base64.b64decode(data))

    def state(self):
        """What the page says of a program that stopped short: its uncaught
        errors and warnings, whether its runtime aborted or sleeps, whether
        the page is hidden, and its figures (the sound's state among them)."""
        said = [" ".join(str(a.get("value", a.get("description", ""))) for a in params.get("args", []))
                for method, params in self.tab.events
                if method == "Runtime.consoleAPICalled" and params.get("type") in ("warning", "error")]
        page = self.tab.evaluate(
            "JSON.stringify({aborted: typeof ABORT !== 'undefined' && ABORT,"
            " sleeping: typeof Asyncify !== 'undefined' && !!Asyncify.currData,"
            " hidden: document.hidden, figures: window.voxameloFigures})")
        return "uncaught: %s\nwarnings: %s\npage: %s" % (self.uncaught(), said[-10:], page)

    def uncaught(self):
        return [params.get("exceptionDetails", {}).get("text", "") + " " +
                str(params.get("exceptionDetails", {}).get("exception", {}).get("description", ""))
                for method, params in self.tab.events if method == "Runtime.exceptionThrown"]


def check_installable(page, site):
    errors = page.tab.call("Page.getInstallabilityErrors").get("installabilityErrors")
    if errors:
        fail("chromium finds the page not installable: %s" % errors)
    manifest = page.tab.call("Page.getAppManifest")
    if manifest.get("errors"):
        fail("the manifest has errors: %s" % manifest["errors"])
    # The name a screen reader says for the canvas.
    document = page.tab.call("DOM.getDocument")
    node = page.tab.call("DOM.querySelector", nodeId=document["root"]["nodeId"], selector="#screen")
    nodes = page.tab.call("Accessibility.getPartialAXTree", nodeId=node["nodeId"], fetchRelatives=False)["nodes"]
    name = next((n.get("name", {}).get("value") for n in nodes if not n.get("ignored")), None)
    if not name or "VOXAMELO" not in name:
        fail("the canvas has no accessible name: %s" % nodes)
    loaded = page.figures()["bytes"]
    want = (site / "voxamelo.wasm").stat().st_size + (site / "voxamelo.data").stat().st_size
    if loaded != want:
        fail("the loading counted %d bytes, not the %d of the program and its voices" % (loaded, want))


def check_board(page, size):
    """Ten quick taps, ten dots; two fingers, one line (the second finger
    draws nothing and joins nothing)."""
    page.choose(8, " voice THANKYOU.voc")
    time.sleep(5)   # the board's hints show for 2.5 s before it takes the pen
    dots = [(60 + 50 * i, 40 + 6 * i) for i in range(10)]   # clear of the two fingers' paths below
    for x, y in dots:
        page.tap(x, y, hold_s=0.02)
        time.sleep(0.25)
    page.tap(600, 300)   # the pointer's arrow moves off the last dot
    time.sleep(1)
    missing = [d for d in dots if page.ink(*d) == [0, 0, 0]]
    if missing:
        fail("%s: ten 20 ms taps left no dot at %s" % (size, missing))

    one, two = (120, 250), (480, 120)
    ends = (260, 250), (480, 260)
    page.tab.touch("touchStart", [(0,) + page.at(*one)])
    time.sleep(0.1)
    page.tab.touch("touchStart", [(0,) + page.at(*one), (1,) + page.at(*two)])
    time.sleep(0.1)
    for step in range(1, 11):
        a = (one[0] + (ends[0][0] - one[0]) * step / 10, one[1])
        b = (two[0], two[1] + (ends[1][1] - two[1]) * step / 10)
        page.tab.touch("touchMove", [(0,) + page.at(*a), (1,) + page.at(*b)])
        time.sleep(0.05)
    page.tab.touch("touchEnd", [(1,) + page.at(*ends[1])])
    page.tab.touch("touchEnd", [])
    page.tap(600, 300)
    time.sleep(1)
    drawn = [p for p in [(150, 250), (190, 250), (230, 250)] if page.ink(*p) != [0, 0, 0]]
    # Between the two fingers' paths, and along the second one's, nothing.
    stray = page.inked(300, 110, 460, 240) + page.inked(470, 140, 490, 240)
    if len(drawn) < 3 or stray:
        page.screenshot("two-fingers-%s.png" % size)
        fail("%s: two fingers drew %s of the first finger's line and %d stray pixels" % (size, drawn, stray))


def check_hidden(browser, page):
    """Behind another tab the program is held: it draws nothing and its
    trace stands still; shown again, it goes on."""
    cover = browser.new_tab()
    cover.call("Page.bringToFront")
    if not page.tab.wait_for("document.hidden", 10):
        fail("the page is not hidden behind another tab")
    time.sleep(1)
    before = page.figures(), page.trace()
    time.sleep(4)
    after = page.figures(), page.trace()
    if after[0]["pictures"] != before[0]["pictures"] or after[1] != before[1]:
        fail("a hidden page went on: %s then %s" % (before[0], after[0]))
    cover.call("Page.close")
    page.tab.call("Page.bringToFront")
    if not page.tab.wait_for("!document.hidden", 10):
        fail("the page does not show again")


def first_visit(site, work, port):
    """1024 x 768: installable, one program per profile, touch on the board,
    sound, a clean end."""
    browser = start_browser(work / "profile", 1024, 768)
    try:
        url = "http://127.0.0.1:%d/index.html?seed=2" % port
        page = Page(browser, url)
        browser.touch_screen(1024, 768)
        page.wait_text("Press a key", "first tab")
        check_installable(page, site)

        second = Page(browser.new_tab(), url)
        second.wait_text("VOXAMELO for NUMBERS is already open", "second tab")

        page.tab.call("Page.bringToFront")
        page.tab.tap(512, 384)   # the tap that starts is not passed on
        page.trace_has(" voice welcome.voc")
        check_hidden(browser, page)
        check_board(page, "1024x768")
        figures = page.figures()
        if figures["audio"] != "worklet" or figures["framesHeard"] <= 0 or figures["suspended"] < 1:
            fail("the sound did not play through the AudioWorklet, suspended while silent: %s" % figures)
        if second.trace():
            fail("the second tab ran a program beside the first")
        page.leave()
        if page.uncaught():
            fail("uncaught errors in the page: %s" % page.uncaught())
        second.wait_text("Press a key or tap to start", "the second tab after the first ended")
        print("page: installable, named, %d bytes counted; a second tab waits; ten taps ten dots, two fingers one"
              " line at 1024x768; %d frames through the worklet, suspended %d times; a clean end"
              % (figures["bytes"], figures["framesHeard"], figures["suspended"]))
    finally:
        browser.close()


def phone_visit(work, port):
    browser = start_browser(work / "phone-profile", 390, 844)
    try:
        # An older browser, without AudioWorklet: the sound still plays.
        browser.call("Page.addScriptToEvaluateOnNewDocument", source="delete window.AudioWorkletNode;")
        page = Page(browser, "http://127.0.0.1:%d/index.html?seed=2" % port)
        browser.touch_screen(390, 844, scale=3, mobile=True)
        page.wait_text("Press a key", "phone")
        page.tab.tap(195, 422)
        page.trace_has(" voice welcome.voc")
        check_board(page, "390x844")
        figures = page.figures()
        if figures["audio"] != "script-processor" or figures["framesHeard"] <= 0:
            fail("without AudioWorklet no sound: %s" % figures)
        print("page: ten taps ten dots, two fingers one line at 390x844; sound through a ScriptProcessor"
              " where there is no AudioWorklet")
    finally:
        browser.close()


def offline_visit(site, work):
    """After one visit the server stops; a reload plays from the browser's
    copy, says the phone number typed before it, with sound. Then a new
    version on the server waits for the next start."""
    copy = work / "site"
    shutil.copytree(site, copy)
    server = serve(copy)
    port = server.server_address[1]
    browser = start_browser(work / "offline-profile", 1024, 768)
    try:
        url = "http://127.0.0.1:%d/index.html?seed=2" % port
        page = Page(browser, url)
        page.wait_text("Press a key", "online visit")
        if not browser.evaluate("navigator.serviceWorker.ready.then(function (r) { return !!r.active; })", awaiting=True):
            fail("no service worker")
        page.tab.tap(512, 384)
        page.trace_has(" voice welcome.voc")
        time.sleep(6)
        page.type_keys("9")
        page.trace_has(" voice THANKYOU.voc")
        time.sleep(3)
        page.type_keys("p")
        time.sleep(2)
        page.type_keys("555-1212\n")
        time.sleep(3)
        page.leave(in_menu=True)
        server.shutdown()
        server.server_close()

        page = Page(browser, url)   # the same tab, the server gone
        page.wait_text("Press a key", "offline visit")
        page.tab.tap(512, 384)
        page.trace_has(" voice welcome.voc")
        time.sleep(6)
        page.type_keys("3")
        page.trace_has(" voice phoneno.voc")
        page.trace_has(" voice 2.voc", 2, timeout=60)
        said = [line.split()[2] for line in page.trace().splitlines() if " voice " in line]
        digits = said[said.index("phoneno.voc") + 1:][:7]
        if digits != ["5.voc", "5.voc", "5.voc", "1.voc", "2.voc", "1.voc", "2.voc"]:
            fail("offline, the phone screen said %s" % digits)
        if page.figures()["framesHeard"] <= 0:
            fail("offline, no sound")
        page.leave()

        # A new version: the page that starts next still runs the old one,
        # and the start after it the new one.
        page_js = copy / "page.js"
        page_js.write_text(page_js.read_text() + "\nwindow.voxameloBuild = 'second';\n")
        worker = copy / "sw.js"
        worker.write_text(worker.read_text().replace('const VERSION = "', 'const VERSION = "second-'))
        server = serve_on(copy, port)
        page = Page(browser, url)
        page.wait_text("Press a key", "visit after the update")
        if browser.evaluate("window.voxameloBuild"):
            fail("the new version took over a page already started")
        if not browser.wait_for("navigator.serviceWorker.getRegistration().then(function (r) {"
                                " return !!(r && r.waiting); })", WAIT_S, awaiting=True):
            fail("the new version was never fetched")
        page = Page(browser, url)
        page.wait_text("Press a key", "the next start")
        if browser.evaluate("window.voxameloBuild") != "second":
            fail("the next start still runs the old version")
        server.shutdown()
        print("page: offline after one visit, with sound and the saved phone number; an update takes over at the"
              " next start")
    finally:
        browser.close()


def serve_on(site, port):
    for _ in range(50):
        try:
            return serve(site, port)
        except OSError:
            time.sleep(0.2)   # the old server's socket is still closing
    fail("port %d stays taken" % port)


def main():
    global WORK, MENU_ENTRY_Y
    site, work = Path(sys.argv[1]), Path(sys.argv[2])
    MENU_ENTRY_Y = menu_entry_ys(sys.argv[3])
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    WORK = work
    server = serve(site)
    try:
        first_visit(site, work, server.server_address[1])
        phone_visit(work, server.server_address[1])
    finally:
        server.shutdown()
    offline_visit(site, work)


if __name__ == "__main__":
    main()
