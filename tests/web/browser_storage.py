#!/usr/bin/env python3
"""The family's storage in the page: the two number files, and nothing else,
are kept for the next visit; a number typed in is kept, and when the browser
refuses to keep it (its storage full) the screen says so as on the desktop.
A link with a key script in its address runs nothing on the released page,
and on the test page its run never touches what the family stored.

usage: browser_storage.py SITE WORK
"""
import shutil
import sys
import time
import urllib.parse
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
from browser_scripts import fail, serve, start_browser, test_site  # noqa: E402

TRACE = "(function () { try { return FS.readFile('/run/trace', {encoding: 'utf8'}); } catch (e) { return ''; } })()"
WAIT_S = 120   # a loaded machine starts a browser slowly
STORED = "localStorage.getItem('voxamelo:phone.no')"
# Types a new phone number and an emergency number, from the menu.
HOSTILE_KEYS = "9P6660000<Enter><after 3000>9E000<Enter><after 3000><Esc>y"


def main():
    site, work = Path(sys.argv[1]), Path(sys.argv[2])
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    server = serve(test_site(site, work / "site"))
    origin = "http://127.0.0.1:%d/" % server.server_address[1]
    browser = start_browser(work / "profile")

    def visit(page, query=""):
        browser.call("Page.navigate", url=origin + page + query)
        if not browser.wait_for("document.readyState === 'complete' && typeof FS !== 'undefined'", WAIT_S):
            fail("%s did not load" % page)

    def trace_has(text, count=1):
        expression = "(%s).split('\\n').filter(function (l) { return l.indexOf(%r) >= 0; }).length >= %d" % (
            TRACE, text, count)
        if not browser.wait_for(expression, WAIT_S):
            fail("no %r in the trace:\n%s" % (text, browser.evaluate(TRACE)))

    def start_page(page="test.html"):
        """A visit as a child makes it: the page waits for a key, which starts it."""
        visit(page, "?canvas=640x480")
        if not browser.wait_for("document.getElementById('start-text').textContent.indexOf('Press a key') === 0", WAIT_S):
            fail("the page never asked for a key")
        browser.key("KeyX", "x", "x", 88)
        trace_has(" voice welcome.voc")

    def type_number(letter, digits):
        """Adult control, the letter, the digits and Enter, from the menu."""
        browser.key("Digit9", "9", "9", 57)
        trace_has(" voice ")
        time.sleep(2)
        browser.key("Key" + letter, letter.lower(), letter.lower(), ord(letter))
        for d in digits:
            browser.key("Digit" + d, d, d, ord(d))
        browser.key("Enter", "Enter", "\r", 13)

    try:
        browser.call("Page.enable")
        # What an earlier visit kept, and an entry planted beside it.
        visit("index.html")
        browser.evaluate("localStorage.clear(); localStorage.setItem('voxamelo:phone.no', '5551212');"
                         " localStorage.setItem('voxamelo:welcome.voc', 'Creative Voice File planted')")

        # The released page with a key script in its address: it waits for a
        # key as always, the script not run.
        visit("index.html", "?" + urllib.parse.urlencode({"keys": HOSTILE_KEYS, "seed": "3"}))
        if not browser.wait_for("document.getElementById('start-text').textContent.indexOf('Press a key') === 0", WAIT_S):
            fail("the released page with keys in its address did not wait for a key")
        time.sleep(3)
        if browser.evaluate("document.getElementById('status').textContent") or browser.evaluate(TRACE):
            fail("the released page ran the address's script")

        # A visit: the stored number comes back, the planted entry does not.
        start_page()
        if browser.evaluate("FS.readFile('/data/phone.no', {encoding: 'utf8'})") != "5551212":
            fail("the stored phone number was not restored")
        if browser.evaluate("FS.analyzePath('/data/welcome.voc').exists"):
            fail("an entry other than the number files was restored into the program's files")

        # A number typed in is kept for the next visit.
        type_number("P", "4321")
        if not browser.wait_for(STORED + " === '4321'", WAIT_S):
            fail("the typed phone number was not kept: %r" % browser.evaluate(STORED))

        # The test page's scripted run: it neither sees nor changes the
        # family's numbers.
        visit("test.html", "?" + urllib.parse.urlencode({"keys": HOSTILE_KEYS + "", "canvas": "640x480"}))
        if not browser.wait_for("document.getElementById('status').textContent", 600):
            fail("the scripted run did not end:\n%s" % browser.evaluate(TRACE))
        if " key 54" not in browser.evaluate("document.getElementById('trace').textContent"):
            fail("the script did not run:\n%s" % browser.evaluate("document.getElementById('trace').textContent"))
        if browser.evaluate(STORED) != "4321" or browser.evaluate("localStorage.getItem('voxamelo:emergency.no')"):
            fail("a scripted run changed the stored numbers: phone %r, emergency %r" % (
                browser.evaluate(STORED), browser.evaluate("localStorage.getItem('voxamelo:emergency.no')")))

        # The browser's storage full: the new number is refused on the
        # screen, and the kept one stays
        # (as a full one answers, from the next page on).
        browser.call("Page.addScriptToEvaluateOnNewDocument",
                     source="Storage.prototype.setItem = function () {"
                            " throw new DOMException('the storage is full', 'QuotaExceededError'); };")
        start_page()
        type_number("P", "98765432")
        trace_has("Can not write phone.no file.")
        if browser.evaluate(STORED) != "4321":
            fail("the kept number changed though it could not be kept: %r" % browser.evaluate(STORED))

        # An answer the full storage will not keep (a run that keeps its
        # files, as a visit does): the program's record goes back to what the
        # browser holds (nothing), so that its picture counts no answer and
        # says it was not kept, as the desktop does.
        game = "4<after 6000>1<after 6000><Esc><after 4000><Esc>y"
        visit("test.html", "?" + urllib.parse.urlencode({"keys": game, "canvas": "640x480", "store": "1"}))
        if not browser.wait_for("document.getElementById('status').textContent", 600):
            fail("the game's run did not end:\n%s" % browser.evaluate(TRACE))
        trace = browser.evaluate("document.getElementById('trace').textContent")
        if " key 49" not in trace:
            fail("the game's run did not answer:\n%s" % trace)
        record = "localStorage.getItem('voxamelo:progress.csv')"
        if browser.evaluate(record) is not None:
            fail("a record was kept in a full storage: %r" % browser.evaluate(record))
        if browser.evaluate("FS.analyzePath('/data/progress.csv').exists"):
            fail("the program's record holds an answer the browser did not keep: %r" %
                 browser.evaluate("FS.readFile('/data/progress.csv', {encoding: 'utf8'})"))
        print("storage: only the number files restored, a typed number kept, a full storage said on the screen"
              " and an answer it did not keep not counted;"
              " the address's script runs only on the test page, apart from the family's storage")
    finally:
        browser.close()
        server.shutdown()


if __name__ == "__main__":
    main()
