#!/usr/bin/env python3
"""Runs pinned key scripts in the web version, in headless chromium, and
compares each run with the desktop's headless run of the same script: the
same events in the same order (what was said, played, typed and shown), and
the canvas's pictures the same pixels as the desktop's picture of the same
screen, scaled as a window of the canvas's size shows it.

usage: browser_scripts.py VOXAMELO SCALE_SHOT SITE SCRIPTS WORK
"""
import base64
import functools
import html
import http.server
import re
import shutil
import subprocess
import sys
import threading
import urllib.parse
import zlib
from pathlib import Path

from devtools import Browser

CANVAS = (1280, 960)
# Generous: virtual time runs as fast as the page's work allows, and only a
# loaded machine makes it slow.
BUDGET_MS = 400000
BROWSER_TIMEOUT_S = 240
START_ATTEMPTS = 3


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def start_browser(profile, width=1280, height=960):
    """A headless chromium with a fresh profile for each try: only the
    browser's start is tried again (a loaded machine starts it slowly)."""
    for attempt in range(START_ATTEMPTS):
        try:
            return Browser(Path(str(profile) + "-%d" % attempt), width, height)
        except (RuntimeError, OSError) as e:
            print("the browser did not start (%s), attempt %d" % (e, attempt + 1), file=sys.stderr)
    fail("the browser never started")


def serve(site, port=0):
    class Handler(http.server.SimpleHTTPRequestHandler):
        extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm",
                          ".js": "text/javascript", ".data": "application/octet-stream"}

        def log_message(self, *args):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), functools.partial(Handler, directory=str(site)))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def test_site(site, folder):
    """A copy of the site with the page built for tests beside the released
    one: test.html, which lets the address drive the program. The released
    site has none, so that a link cannot."""
    shutil.rmtree(folder, ignore_errors=True)
    shutil.copytree(site, folder)
    page = (folder / "index.html").read_text()
    marker = '<script src="page.js"></script>'
    if marker not in page:
        fail("index.html does not load page.js as the test page expects")
    (folder / "test.html").write_text(page.replace(marker, "<script>window.voxameloTestPage = true;</script>\n" + marker))
    return folder


def events(trace):
    """The trace's events without their times."""
    return [line.split(" ", 1)[1] for line in trace.splitlines() if " " in line]


def desktop_run(voxamelo, work, name, keys, args, data, shots=False):
    trace = work / (name + ".desktop.trace")
    command = [voxamelo, "--headless", "--data-dir", str(data), "--trace", str(trace), "--keys", keys] + args
    shot_dir = work / (name + ".desktop-shots")
    if shots:
        shot_dir.mkdir(exist_ok=True)
        command += ["--shots", str(shot_dir)]
    subprocess.run(command, stdout=subprocess.DEVNULL, timeout=300, check=False)
    return trace.read_text(), shot_dir


def page_run(port, work, name, keys, args, profile, shots=False, fresh=True, store=False, canvas=CANVAS):
    """The page's status line, trace and pictures after the script ran, in
    a browser profile of its own (fresh) or one kept from an earlier visit;
    store: the run keeps its files in the profile's storage as a visit does."""
    query = {"keys": keys, "canvas": "%dx%d" % canvas}
    if store:
        query["store"] = "1"
    for flag, value in zip(args[::2], args[1::2]):
        query[flag.lstrip("-")] = value
    if shots:
        query["shots"] = "1"
    url = "http://127.0.0.1:%d/test.html?%s" % (port, urllib.parse.urlencode(query))
    command = ["chromium", "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
               "--autoplay-policy=no-user-gesture-required", "--user-data-dir=" + str(profile),
               "--window-size=%d,%d" % canvas, "--virtual-time-budget=%d" % BUDGET_MS, "--dump-dom", url]
    for attempt in range(START_ATTEMPTS):
        if fresh:
            shutil.rmtree(profile, ignore_errors=True)
        try:
            done = subprocess.run(command, capture_output=True, text=True, timeout=BROWSER_TIMEOUT_S)
            dom = done.stdout
        except subprocess.TimeoutExpired:
            dom = ""
        status = element(dom, "status")
        if status:
            break
        # The page never finished (the browser did not start in time): only
        # the start-up is tried again, never a comparison.
        print("%s: the page did not finish (attempt %d)" % (name, attempt + 1), file=sys.stderr)
    else:
        fail("%s: the page never finished its script" % name)
    (work / (name + ".page.html")).write_text(dom)
    pictures = {m.group(1): base64.b64decode(m.group(2))
                for m in re.finditer(r'<img data-name="([^"]+)" src="data:image/png;base64,([^"]+)"', dom)}
    return status, element(dom, "trace"), pictures


def element(dom, ident):
    m = re.search(r'<pre id="%s">(.*?)</pre>' % ident, dom, re.S)
    return html.unescape(m.group(1)) if m else ""


def png_rgb(data):
    """The pixels of an 8-bit RGB or RGBA PNG (what a canvas gives), as RGB bytes."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        fail("not a PNG")
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length = int.from_bytes(data[pos:pos + 4], "big")
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, interlace = (int.from_bytes(body[0:4], "big"),
                                                       int.from_bytes(body[4:8], "big"), body[8], body[9], body[12])
            if depth != 8 or colour not in (2, 6) or interlace:
                fail("unexpected PNG format")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    out, previous = bytearray(), bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        previous = line
        for x in range(width):
            out += line[x * channels:x * channels + 3]
    return width, height, bytes(out)


def ppm_rgb(path):
    data = path.read_bytes()
    m = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", data)
    return int(m.group(1)), int(m.group(2)), data[m.end():]


def compare_traces(name, desktop, page):
    want, got = events(desktop), events(page)
    if want != got:
        for i, (a, b) in enumerate(zip(want + [""] * len(got), got + [""] * len(want))):
            if a != b:
                fail("%s: event %d differs: desktop %r, page %r" % (name, i + 1, a, b))
    if not want or not want[-1].startswith("exit"):
        fail("%s: the desktop run did not end in order" % name)


def compare_pictures(name, scale_shot, work, shot_dir, pictures, wanted, canvas=CANVAS):
    for shot in wanted:
        if shot not in pictures:
            fail("%s: the page kept no picture %s" % (name, shot))
        ppm = work / ("%s-%s.ppm" % (name, shot))
        subprocess.run([scale_shot, str(shot_dir / shot), str(canvas[0]), str(canvas[1]), str(ppm)], check=True)
        want = ppm_rgb(ppm)
        got = png_rgb(pictures[shot])
        if want[:2] != got[:2]:
            fail("%s: picture %s is %dx%d, not %dx%d" % (name, shot, got[0], got[1], want[0], want[1]))
        differ = sum(1 for i in range(0, len(want[2]), 3) if want[2][i:i + 3] != got[2][i:i + 3])
        if differ:
            fail("%s: picture %s differs from the desktop's in %d pixels" % (name, shot, differ))


def script(scripts, name):
    keys = (scripts / (name + ".keys")).read_text().strip()
    args_file = scripts / (name + ".args")
    args = [a for a in args_file.read_text().split("\n") if a] if args_file.exists() else []
    return keys, args


def main():
    voxamelo, scale_shot, site, scripts, work = sys.argv[1], sys.argv[2], Path(sys.argv[3]), Path(sys.argv[4]), Path(sys.argv[5])
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    server = serve(test_site(site, work / "site"))
    port = server.server_address[1]

    # name, pictures compared (the shots taken at key waits)
    cases = [("menu_and_exit", ["0001.png", "0002.png"]), ("keyboard_banger", []),
             ("find_the_number", ["0001.png", "0002.png"])]
    for name, wanted in cases:
        keys, args = script(scripts, name)
        data = work / (name + ".data")
        data.mkdir()
        desktop, shot_dir = desktop_run(voxamelo, work, name, keys, args, data, shots=bool(wanted))
        status, page, pictures = page_run(port, work, name, keys, args, work / (name + ".profile"), shots=bool(wanted))
        compare_traces(name, desktop, page)
        compare_pictures(name, scale_shot, work, shot_dir, pictures, wanted)
        print("%s: %d events as on the desktop%s" % (name, len(events(page)),
              ", pictures %s the same" % " ".join(wanted) if wanted else ""))

    # Another language: ?language= chooses it as --language does, and the
    # page shows the same German menu and sum as the desktop, with its
    # catalogue packed into the page.
    # The page holds the English pack alone, so the desktop speaks from the
    # same: the German words without their pack, in English. The Esc comes
    # well after the next question is said: the page's clock may run a few
    # per cent behind the desktop's over a run.
    name = "german"
    keys, args = "6<after 8000>3<after 6000>x<after 6000><Esc><after 3000><Esc>y", ["--language", "de", "--seed", "3"]
    data = work / (name + ".data")
    data.mkdir()
    english = work / "english-voices"
    english.mkdir()
    for voice in (Path(voxamelo).resolve().parent / "voices").iterdir():
        if voice.is_file():
            shutil.copy(voice, english / voice.name)
    desktop, shot_dir = desktop_run(voxamelo, work, name, keys, args + ["--voices-dir", str(english)], data, shots=True)
    status, page, pictures = page_run(port, work, name, keys, args, work / (name + ".profile"), shots=True)
    compare_traces(name, desktop, page)
    compare_pictures(name, scale_shot, work, shot_dir, pictures, ["0001.png", "0002.png"])
    print("german: the menu and the sum in German, as on the desktop")

    # The phone and emergency screens (their ray backdrop reaches the
    # picture's right edge) at the two sizes where a column of stray colours
    # was once seen there, pixel for pixel as the desktop's picture scaled.
    keys, args = "3<after 20000>x<after 40000>x<after 20000><Esc><after 3000><Esc>y", ["--seed", "3"]
    for canvas in ((1366, 768), (1280, 1024)):
        name = "phone_screens_%dx%d" % canvas
        data = work / (name + ".data")
        data.mkdir()
        desktop, shot_dir = desktop_run(voxamelo, work, name, keys, args, data, shots=True)
        status, page, pictures = page_run(port, work, name, keys, args, work / (name + ".profile"), shots=True,
                                          canvas=canvas)
        compare_traces(name, desktop, page)
        wanted = ["0002.png", "0003.png", "0004.png"]
        compare_pictures(name, scale_shot, work, shot_dir, pictures, wanted, canvas=canvas)
        print("%s: the phone and emergency screens the same as the desktop's, no stray column" % name)

    # Adult control stores a phone number, which the run then says, as the
    # desktop does. A scripted run keeps it to itself: the next scripted
    # visit in the same browser profile finds none, as a fresh data
    # directory does (browser_storage.py checks what a family's visit keeps).
    name = "adult_and_phone"
    keys, args = script(scripts, name)
    data, profile = work / "phone.data", work / "phone.profile"
    data.mkdir()
    desktop, _ = desktop_run(voxamelo, work, name, keys, args, data)
    _, page, _ = page_run(port, work, name, keys, args, profile)
    compare_traces(name, desktop, page)
    again = "3<after 15000><Esc><after 3000><Esc>y"
    kept, _ = desktop_run(voxamelo, work, "phone_again", again, args, data)
    empty = work / "empty.data"
    empty.mkdir()
    blank, _ = desktop_run(voxamelo, work, "phone_blank", again, args, empty)
    if events(blank) == events(kept):
        fail("the stored phone number changes nothing the trace shows")
    _, page, _ = page_run(port, work, "phone_again", again, args, profile, fresh=False)
    compare_traces("phone_again", blank, page)
    print("adult_and_phone: as on the desktop, and the number stays out of the browser's storage")
    server.shutdown()


if __name__ == "__main__":
    main()
