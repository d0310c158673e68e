#!/usr/bin/env python3
"""The page as a child meets it, through the browser's own input events
(DevTools protocol): the first key only starts the program (browsers allow
sound only after one) and is not passed on; a French keyboard's digit row
chooses entries as the digits printed on it; a click on an entry's box
starts it; Esc then Y leaves.

usage: browser_input.py SITE WORK
"""
import shutil
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
from browser_scripts import fail, serve, start_browser, test_site  # noqa: E402

TRACE = "(function () { try { return FS.readFile('/run/trace', {encoding: 'utf8'}); } catch (e) { return ''; } })()"
WAIT_S = 120   # a loaded machine starts a browser slowly


def main():
    site, work = Path(sys.argv[1]), Path(sys.argv[2])
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    server = serve(test_site(site, work / "site"))
    browser = start_browser(work / "profile")
    try:
        browser.call("Page.enable")
        browser.call("Page.navigate", url="http://127.0.0.1:%d/test.html?seed=2&canvas=1280x960" % server.server_address[1])
        if not browser.wait_for("document.getElementById('start-text').textContent.indexOf('Press a key') === 0", WAIT_S):
            fail("the page never asked for a key")

        def trace_has(text, count=1):
            expression = "(%s).split('\\n').filter(function (l) { return l.indexOf(%r) >= 0; }).length >= %d" % (
                TRACE, text, count)
            if not browser.wait_for(expression, WAIT_S):
                fail("no %r in the trace:\n%s" % (text, browser.evaluate(TRACE)))

        browser.key("KeyX", "x", "x", 88)
        trace_has(" voice welcome.voc")
        # AZERTY: the key printed 4 types an apostrophe without Shift.
        browser.key("Digit4", "'", "'", 52)
        trace_has(" key 52")
        trace_has(" voice find.voc")
        # The game says its digit and then waits for the answer.
        trace_has(" voice ", 4)
        browser.key("Escape", "Escape", None, 27)
        trace_has(" key 27")
        time.sleep(3)   # the menu is drawn again at the period's pace
        # Entry 4's box, at (200, 145) of the 640 x 350 picture, wherever the
        # canvas shows it.
        box = browser.evaluate("(function () { var r = document.getElementById('screen').getBoundingClientRect();"
                               " return [r.left, r.top, r.width, r.height]; })()")
        x, y = box[0] + (200.5 / 640) * box[2], box[1] + (145.5 / 350) * box[3]
        browser.call("Input.dispatchMouseEvent", type="mouseMoved", x=x, y=y)
        browser.call("Input.dispatchMouseEvent", type="mousePressed", x=x, y=y, button="left", clickCount=1)
        browser.call("Input.dispatchMouseEvent", type="mouseReleased", x=x, y=y, button="left", clickCount=1)
        trace_has(" click 200 145")
        trace_has(" voice find.voc", 2)
        trace_has(" voice ", 7)
        browser.key("Escape", "Escape", None, 27)
        trace_has(" key 27", 2)
        time.sleep(3)
        browser.key("Escape", "Escape", None, 27)
        trace_has(" key 27", 3)
        browser.key("KeyY", "y", "y", 89)
        if browser.wait_for("document.getElementById('status').textContent", WAIT_S) != "exit 0":
            fail("the program did not end with Esc and Y:\n%s" % browser.evaluate(TRACE))
        trace = browser.evaluate("document.getElementById('trace').textContent")
        if " key 120" in trace:
            fail("the key that started the page reached the program")
        print("input: the first key starts the page unseen; AZERTY 4, a click on entry 4, Esc and Y work")
    finally:
        browser.close()
        server.shutdown()


if __name__ == "__main__":
    main()
