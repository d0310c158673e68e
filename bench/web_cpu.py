#!/usr/bin/env python3
"""CPU of the page, all of chromium's processes together, side by side with
the desktop program doing the same in a window (a private Xvfb), in one run:
the menu waiting for a key, the keyboard banger with a key every 300 ms, and
the page's tab hidden behind another one while its menu waits.
Budgets, in % of one core: menu idle < 1, banger < 5, hidden tab < 0.5.

usage: bench/web_cpu.py VOXAMELO SITE [SECONDS]   (30 by default)
  (scripts/web builds SITE, build/web/site; VOXAMELO is the desktop program)
exit status 1 when the page is over a budget.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.parse
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "tests" / "web"))
from browser_scripts import serve, test_site  # noqa: E402
from devtools import Browser  # noqa: E402

TICK = os.sysconf("SC_CLK_TCK")
TRACE = "(function () { try { return FS.readFile('/run/trace', {encoding: 'utf8'}); } catch (e) { return ''; } })()"
BANG = "<after 4000>1<after 3000>" + "a<after 300>" * 400
IDLE = "<after 600000>"
BUDGETS = {"menu idle": 1.0, "banger": 5.0, "hidden tab": 0.5}


def tree_ticks(root):
    """CPU ticks of root and every process under it, by pid."""
    parents, ticks = {}, {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            fields = open("/proc/%s/stat" % entry).read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        parents[int(entry)] = int(fields[1])
        ticks[int(entry)] = int(fields[11]) + int(fields[12])
    inside = {root}
    grew = True
    while grew:
        grew = False
        for pid, parent in parents.items():
            if parent in inside and pid not in inside:
                inside.add(pid)
                grew = True
    return {pid: ticks[pid] for pid in inside if pid in ticks}


def process_kind(pid):
    """Chromium's name for a process's part (its --type, a utility's
    sub-type), or "browser"."""
    try:
        words = re.split(r"[\0 ]", open("/proc/%d/cmdline" % pid).read())
    except OSError:
        return "?"
    kind = next((w[7:] for w in words if w.startswith("--type=")), "browser")
    if kind == "utility":
        kind = next((w.split("=", 1)[1].split(".")[-1] for w in words if w.startswith("--utility-sub-type=")), kind)
    return kind


# Where the page's share goes: (process kind, thread name) to a part.
PARTS = (("the page's main thread", "renderer", "chromium"), ("its audio thread", "renderer", "Realtime AudioW"),
         ("the display compositor", "gpu-process", ""), ("the browser's main thread", "browser", "chromium"),
         ("the audio service", "AudioService", ""))


def part_of(kind, thread):
    for name, k, t in PARTS:
        if kind == k and thread.startswith(t):
            return name
    return "the rest"


def thread_ticks(root):
    """CPU ticks of every thread of root's processes, by (pid, tid), with its part."""
    ticks = {}
    for pid in tree_ticks(root):
        kind = process_kind(pid)
        try:
            tids = os.listdir("/proc/%d/task" % pid)
        except OSError:
            continue
        for tid in tids:
            try:
                stat = open("/proc/%d/task/%s/stat" % (pid, tid)).read()
            except OSError:
                continue
            fields = stat.rsplit(")", 1)[1].split()
            ticks[(pid, tid)] = (part_of(kind, stat[stat.index("(") + 1:stat.rindex(")")]),
                                 int(fields[11]) + int(fields[12]))
    return ticks


def cpu_parts(root, seconds):
    """As cpu_percent, and the parts of it by PARTS."""
    before = thread_ticks(root)
    start = time.monotonic()
    time.sleep(seconds)
    after = thread_ticks(root)
    elapsed = time.monotonic() - start
    parts = {}
    for key, (part, t) in after.items():
        parts[part] = parts.get(part, 0) + 100.0 * (t - before.get(key, (part, 0))[1]) / TICK / elapsed
    return sum(parts.values()), parts


def cpu_percent(root, seconds):
    before = tree_ticks(root)
    start = time.monotonic()
    time.sleep(seconds)
    after = tree_ticks(root)
    elapsed = time.monotonic() - start
    used = sum(t - before.get(pid, 0) for pid, t in after.items())
    return 100.0 * used / TICK / elapsed


def wait_file_has(path, text, timeout=60):
    deadline = time.time() + timeout
    while time.time() < deadline:
        if path.exists() and text in path.read_text(errors="replace"):
            return True
        time.sleep(0.1)
    return False


class Xvfb:
    def __init__(self):
        read, write = os.pipe()
        self.process = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24",
                                         "-nolisten", "tcp"], pass_fds=[write],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as f:
            self.display = ":" + f.readline().strip()

    def close(self):
        self.process.terminate()
        self.process.wait()


def desktop(voxamelo, display, keys, work, seconds):
    data = Path(tempfile.mkdtemp(dir=work))
    trace = data / "trace"
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER=os.environ.get("SDL_AUDIODRIVER", "dummy"))
    program = subprocess.Popen([voxamelo, "--window", "--data-dir", str(data), "--trace", str(trace),
                                "--seed", "2", "--keys", keys], env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        if not wait_file_has(trace, "voice welcome.voc"):
            return None
        time.sleep(8)   # the menu drawn, the banger under way
        return cpu_percent(program.pid, seconds)
    finally:
        program.terminate()
        program.wait()


def page(browser, port, keys, seconds, hide=False):
    tab = browser.new_tab()
    tab.call("Page.navigate", url="http://127.0.0.1:%d/test.html?%s" % (port, urllib.parse.urlencode(
        {"seed": 2, "keys": keys})))
    try:
        deadline = time.time() + 120
        while " voice welcome.voc" not in (tab.evaluate(TRACE) or ""):
            if time.time() > deadline:
                return None, {}
            time.sleep(0.2)
        cover = None
        if hide:
            cover = browser.new_tab("about:blank")
            cover.call("Page.bringToFront")
            if not tab.evaluate("document.hidden"):
                cover = None
                tab.call("Page.setWebLifecycleState", state="active")
                return None, {"note": "the browser does not hide a tab behind another"}
        time.sleep(8)
        before = tab.evaluate("voxameloFigures")
        percent, parts = cpu_parts(browser.process.pid, seconds)
        if cover:
            cover.call("Page.close")
            time.sleep(0.5)
        figures = tab.evaluate("voxameloFigures")
        if before:
            figures["pictures"] -= before["pictures"]
            figures["audioBlocks"] -= before["audioBlocks"]
        figures["parts"] = parts
        return percent, figures
    finally:
        tab.call("Page.close")
        time.sleep(1)


def main():
    voxamelo, site = sys.argv[1], Path(sys.argv[2])
    seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 30   # some turns of the banger
    for tool in ("Xvfb", "chromium"):
        if not shutil.which(tool):
            print("SKIP: %s is not installed" % tool)
            return 0
    work = Path(tempfile.mkdtemp(prefix="voxamelo-web-cpu-"))
    # The test page (test.html) lets the address give the key script.
    server = serve(test_site(site, work / "site"))
    x = Xvfb()
    browser = Browser(work / "profile", 1280, 960)
    over = []
    try:
        print("%-11s %9s %9s %7s   %s" % ("", "page %", "desktop %", "budget", "the page meanwhile"))
        for name, keys, hide in (("menu idle", IDLE, False), ("banger", BANG, False), ("hidden tab", IDLE, True)):
            # The desktop first: a browser just started does work of its own
            # for half a minute, which is not the page's.
            theirs = desktop(voxamelo, x.display, keys, work, seconds)
            mine, figures = page(browser, server.server_address[1], keys, seconds, hide)
            shown = lambda v: "%9.2f" % v if v is not None else "%9s" % "-"
            detail = ("%(pictures)d pictures, %(audioBlocks)d audio blocks, output %(audio)s, suspended %(suspended)d"
                      % figures) if "pictures" in figures else figures.get("note", "")
            print("%-11s %s %s %7.1f   %s" % (name, shown(mine), shown(theirs), BUDGETS[name], detail))
            parts = sorted(figures.get("parts", {}).items(), key=lambda p: -p[1])
            if parts:
                print("%-11s   of it: %s" % ("", ", ".join("%s %.2f" % p for p in parts if p[1] >= 0.05)))
            if mine is None or mine >= BUDGETS[name]:
                over.append(name)
    finally:
        browser.close()
        x.close()
        server.shutdown()
        shutil.rmtree(work, ignore_errors=True)
    if over:
        print("over budget (or not measured): " + ", ".join(over))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
