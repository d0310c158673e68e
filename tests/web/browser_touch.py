#!/usr/bin/env python3
"""A child with only a touch screen, at 1024 x 768 and at 390 x 844 (a
phone, three device pixels to the CSS pixel), in headless chromium with real
touch events: the controls appear after the first touch; every activity 1 to
9 is played and left by touch alone; a short tap on the home button, on
the pad's 9 or on the menu's entry 9 or Esc box does nothing, holding them
leaves; zoom is allowed and every target is 48 CSS pixels at least; the exit question is answered by a tap; adult
control sets the phone number through the digit pad, and the phone screen
says it.

usage: browser_touch.py SITE WORK
"""
import json
import shutil
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
from browser_page import Page, start_browser  # noqa: E402
from browser_scripts import fail, serve, test_site  # noqa: E402

HOLD_S = 2.4    # the home button needs 2 s
SHORT_S = 0.3


class TouchPage(Page):
    def control(self, key):
        box = self.tab.evaluate("voxameloControl(%d)" % ord(key) if isinstance(key, str) else
                                "voxameloControl(%d)" % key)
        if not box:
            fail("no touch control for %r:\n%s" % (key, self.trace()))
        return box

    def press(self, key, hold_s=0.05):
        x, y, w, h = self.control(key)
        self.tab.tap(x + w / 2, y + h / 2, hold_s=hold_s)
        time.sleep(0.1)

    def count(self, text):
        return sum(1 for line in self.trace().splitlines() if text in line)

    def key_taken(self, code, before):
        self.trace_has(" key %d" % code, before + 1)

    def press_taken(self, key, hold_s=0.05, tries=1):
        """Presses key until the program takes it (a screen still being drawn
        may flush what came before its wait)."""
        code = 27 if key == 27 else ord(key)
        before = self.count(" key %d" % code)
        for _ in range(tries):
            self.press(key, hold_s)
            if self.tab.wait_for("(%s).split('\\n').filter(function (l) { return l.indexOf(' key %d') >= 0; })"
                                 ".length > %d" % (self.trace_expression(), code, before), 20):
                return
        fail("the program never took %r:\n%s" % (key, self.trace()))

    def trace_expression(self):
        return "(function () { try { return FS.readFile('/run/trace', {encoding: 'utf8'}); } catch (e) { return ''; } })()"

    def home(self):
        self.press_taken(27, hold_s=HOLD_S, tries=3)

    def tap_picture(self):
        before = self.count(" key 32")
        for _ in range(5):
            self.tap(320, 200)
            if self.tab.wait_for("(%s).split('\\n').filter(function (l) { return l.indexOf(' key 32') >= 0; })"
                                 ".length > %d" % (self.trace_expression(), before), 15):
                return
        fail("a tap on the picture was never taken as a key:\n%s" % self.trace())

    def back_in_menu(self):
        """The menu is drawn again and waits: its pad shows."""
        time.sleep(2)
        if not self.tab.wait_for("voxameloWaiting() === 'menu'", 60):
            fail("not back in the menu:\n%s" % self.trace())


def play_everything(page, size):
    # The tap that started it was a touch: the controls show.
    page.trace_has(" voice welcome.voc")
    time.sleep(1)
    page.back_in_menu()

    # A short tap on the home button is no Esc.
    page.press(27, hold_s=SHORT_S)
    time.sleep(3)
    if page.count(" key 27"):
        fail("%s: a short tap on the home button sent Esc" % size)

    # 1: the banger takes taps as keys; home asks the question, YES leaves it.
    page.press_taken("1", tries=3)
    page.trace_has(" voice THANKYOU.voc")
    page.tap_picture()
    page.home()
    page.press_taken("Y", tries=3)
    page.back_in_menu()

    # 2: the song: a tap leaves it.
    page.press_taken("2", tries=3)
    page.trace_has(" voice THANKYOU.voc", 2)
    time.sleep(2)
    page.tap_picture()
    page.back_in_menu()

    # 3: the phone screens: home leaves.
    page.press_taken("3", tries=3)
    page.trace_has(" voice THANKYOU.voc", 3)
    time.sleep(2)
    page.home()
    page.back_in_menu()

    # 4, 6, 7: answered on the pad, left by home.
    for entry, voice in (("4", " voice find.voc"), ("6", " voice plus.voc"), ("7", " voice minus.voc")):
        page.press_taken(entry, tries=3)
        page.trace_has(voice, page.count(voice) + 1, timeout=60)
        page.press_taken("5", tries=3)
        page.home()
        page.back_in_menu()

    # 5: its start waits for any key: a tap; then the pad.
    page.press_taken("5", tries=3)
    page.tap_picture()
    page.press_taken("3", tries=3)
    page.home()
    page.back_in_menu()

    # 8: the board's wipe button, then home.
    page.press_taken("8", tries=3)
    page.trace_has(" voice THANKYOU.voc", 4)
    time.sleep(4)
    before = page.count(" key 69")
    page.press("E", hold_s=1.3)
    page.key_taken(69, before)
    page.home()
    page.back_in_menu()

    # Adult control and the Esc box only by a held finger: a tap on the
    # pad's 9, on entry 9's box or on the Esc box is nothing.
    time.sleep(1)
    before = [page.count(t) for t in (" key 57", " key 27", "click ")]
    for tap in (lambda: page.press("9", hold_s=SHORT_S), lambda: page.tap(200, 48 + 8 * 28 + 13, hold_s=SHORT_S),
                lambda: page.tap(200, 48 + 9 * 28 + 13, hold_s=SHORT_S)):
        tap()
    time.sleep(3)
    if [page.count(t) for t in (" key 57", " key 27", "click ")] != before:
        fail("%s: a tap opened adult control or the exit question:\n%s" % (size, page.trace()))
    escs = page.count(" key 27")
    page.tap(200, 48 + 9 * 28 + 13, hold_s=HOLD_S)
    page.key_taken(27, escs)
    page.press_taken("N", tries=3)
    page.back_in_menu()

    # 9: adult control, held: P, the number on the pad, Enter.
    page.press_taken("9", hold_s=HOLD_S, tries=3)
    time.sleep(2)
    page.press_taken("P", tries=3)
    time.sleep(1.5)
    for key in "555-1212":
        page.press_taken(key)
    page.press_taken("\r")
    page.back_in_menu()

    # 3 says the number typed by touch. The menu drops keys that come while
    # it is drawn again after the page's "SAVED": pressed until it answers.
    thanked = page.count(" voice THANKYOU.voc")
    for _ in range(3):
        page.press_taken("3", tries=3)
        if page.tab.wait_for("(%s).split('\\n').filter(function (l) { return l.indexOf(' voice THANKYOU.voc') >= 0; })"
                             ".length > %d" % (page.trace_expression(), thanked), 10):
            break
    page.trace_has(" voice phoneno.voc")
    page.trace_has(" voice 2.voc", page.count(" voice 2.voc") + 2, timeout=60)
    said = [line.split()[2] for line in page.trace().splitlines() if " voice " in line]
    last = len(said) - 1 - said[::-1].index("phoneno.voc")
    if said[last + 1:last + 8] != ["5.voc", "5.voc", "5.voc", "1.voc", "2.voc", "1.voc", "2.voc"]:
        fail("%s: the phone screen said %s after a number typed by touch" % (size, said[last + 1:last + 8]))
    page.home()
    page.back_in_menu()

    # The exit question by touch: NO stays, YES leaves.
    page.home()
    page.press_taken("N", tries=3)
    page.back_in_menu()
    page.home()
    page.press_taken("Y", tries=3)
    if page.tab.wait_for("document.getElementById('status').textContent", 60) != "exit 0":
        fail("%s: YES did not end the program:\n%s\n%s" % (size, page.trace(), page.state()))
    if page.uncaught():
        fail("%s: uncaught errors: %s" % (size, page.uncaught()))


def check_targets(page, size):
    """Zoom is the reader's; the page's own buttons and the pad's keys are a
    finger's 48 CSS pixels at least."""
    viewport = page.tab.evaluate("document.querySelector('meta[name=viewport]').content")
    if "user-scalable=no" in viewport.replace(" ", "") or "maximum-scale=1" in viewport.replace(" ", ""):
        fail("%s: the page forbids zoom: %s" % (size, viewport))
    full = page.tab.evaluate("(function () { var r = document.getElementById('full').getBoundingClientRect();"
                             " return [r.width, r.height]; })()")
    if min(full) < 48:
        fail("%s: the full-screen button is %sx%s CSS px" % (size, full[0], full[1]))
    for key in "0123456789":
        box = page.control(key)
        if min(box[2], box[3]) < 48:
            fail("%s: the pad's %s is %sx%s CSS px" % (size, key, box[2], box[3]))
    manifest = page.tab.evaluate("fetch('manifest.webmanifest').then(function (r) { return r.json(); })"
                                 ".then(function (m) { return JSON.stringify(m); })", awaiting=True)
    m = json.loads(manifest)
    if not any("maskable" in i.get("purpose", "") for i in m.get("icons", [])) or not m.get("screenshots"):
        fail("%s: the manifest has no maskable icon or no screenshots: %s" % (size, manifest))


def main():
    site, work = Path(sys.argv[1]), Path(sys.argv[2])
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    # The page built for tests, which takes its seed from the address.
    server = serve(test_site(site, work / "site"))
    try:
        for width, height, scale, mobile in ((1024, 768, 1, False), (390, 844, 3, True)):
            size = "%dx%d" % (width, height)
            browser = start_browser(work / size, width, height)
            try:
                page = TouchPage(browser, "http://127.0.0.1:%d/test.html?seed=2" % server.server_address[1])
                browser.touch_screen(width, height, scale, mobile)
                page.wait_text("Press a key", size)
                if browser.evaluate("voxameloControl(49)"):
                    fail("%s: touch controls before any touch" % size)
                page.tab.tap(100, 100)
                page.back_in_menu()
                check_targets(page, size)
                play_everything(page, size)
                print("touch %s: activities 1-9 played and left by touch alone, the home button held (a short tap"
                      " is nothing), the exit question by tap, the phone number set by touch" % size)
            finally:
                browser.close()
    finally:
        server.shutdown()


if __name__ == "__main__":
    main()
