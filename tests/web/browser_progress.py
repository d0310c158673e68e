#!/usr/bin/env python3
"""The record of answers in the page: a game played in the page is kept in
the browser's storage, and a later visit of the same browser profile shows
it on the progress picture as the desktop shows the same game's record:
the bars, their counts and the confused pairs the same pixels (the lines of
time played are left out: the page's clock is the browser's).

usage: browser_progress.py VOXAMELO SCALE_SHOT SITE WORK
"""
import shutil
import subprocess
import sys
from pathlib import Path

from browser_scripts import CANVAS, desktop_run, fail, page_run, png_rgb, ppm_rgb, serve

GAME = "4<after 6000>1<after 6000>2<after 6000>a<after 6000>3<after 6000><Esc><after 4000><Esc>y"
PICTURE = "9R<Esc><Esc>y"
ARGS = ["--seed", "5"]
SHOT = "0003.png"  # the menu, adult control, then the picture
# The picture's rows from the top down to the counts under the bars, out of
# the EGA screen's 350.
ROWS, SCREEN_ROWS = 160, 350


def upper_rows(rgb, height):
    width, _, pixels = rgb
    last = ROWS * height // SCREEN_ROWS
    return pixels[:last * width * 3]


def main():
    voxamelo, scale_shot, site, work = sys.argv[1], sys.argv[2], Path(sys.argv[3]), Path(sys.argv[4])
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    server = serve(site)
    port = server.server_address[1]

    data, profile = work / "progress.data", work / "progress.profile"
    data.mkdir()
    desktop_run(voxamelo, work, "progress_game", GAME, ARGS, data)
    if len((data / "progress.csv").read_text().splitlines()) != 5:
        fail("the desktop's game did not record its four answers")
    _, shots = desktop_run(voxamelo, work, "progress_picture", PICTURE, ARGS, data, shots=True)
    page_run(port, work, "progress_game", GAME, ARGS, profile)
    _, _, pictures = page_run(port, work, "progress_picture", PICTURE, ARGS, profile, shots=True, fresh=False)
    _, _, blank = page_run(port, work, "progress_blank", PICTURE, ARGS, work / "blank.profile", shots=True)

    ppm = work / "progress-desktop.ppm"
    subprocess.run([scale_shot, str(shots / SHOT), str(CANVAS[0]), str(CANVAS[1]), str(ppm)], check=True)
    want = upper_rows(ppm_rgb(ppm), CANVAS[1])
    for name, found in (("kept", pictures), ("blank", blank)):
        if SHOT not in found:
            fail("progress: the page kept no picture %s (%s)" % (SHOT, name))
    got = upper_rows(png_rgb(pictures[SHOT]), CANVAS[1])
    differ = sum(1 for i in range(0, len(want), 3) if want[i:i + 3] != got[i:i + 3])
    if differ:
        fail("progress: the page's picture of its record differs from the desktop's in %d pixels" % differ)
    if upper_rows(png_rgb(blank[SHOT]), CANVAS[1]) == want:
        fail("progress: a browser without the record shows the same picture")
    print("progress: the page keeps its record and shows it as the desktop does")
    server.shutdown()


if __name__ == "__main__":
    main()
