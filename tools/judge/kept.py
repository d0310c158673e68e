"""What the pack must keep: its pitch, praise contour, lengths, starts, loudness, no clicks."""
import os
import subprocess

import numpy as np
import soundfile

TOOLS = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ONSET = 10 ** (-45 / 20)  # where the voice starts: the first sample above -45 dBFS, as sox's silence effect


def pitch_tracks(paths, work):
    """path -> array of (seconds, hertz) for each voiced 10 ms frame (praat, 75-600 Hz)."""
    listing = os.path.join(work, "pitch.list")
    with open(listing, "w") as f:
        f.write("\n".join(paths) + "\n")
    subprocess.run(["praat", "--run", os.path.join(TOOLS, "voice-pitch.praat"), listing, "75", "600"],
                   check=True, capture_output=True)
    out = {}
    for p in paths:
        t = np.loadtxt(p + ".f0", ndmin=2) if os.path.getsize(p + ".f0") else np.zeros((0, 2))
        out[p] = t
    return out


def loudness(path):
    r = subprocess.run([os.path.join(TOOLS, "voice-loudness"), path], check=True, capture_output=True, text=True)
    return float(r.stdout)


def clicks(x):
    """Where the signal breaks off: a second difference twenty times the level of
    the 20 ms around it and above -40 dBFS; and a file starting or ending away from zero."""
    n = len(x)
    if n < 3:
        return 0
    count = int(abs(x[0]) > 0.01) + int(abs(x[-1]) > 0.01)
    d = np.zeros(n)
    d[2:] = x[2:] - 2 * x[1:-1] + x[:-2]
    c = np.cumsum(d * d)
    half = 220
    last = -1000
    for i in np.nonzero(np.abs(d) >= 0.01)[0]:
        if i < 2:
            continue
        lo, hi = max(2, i - half), min(n - 1, i + half)
        around = (c[hi] - c[lo - 1] - d[i] * d[i]) / max(1, hi - lo)
        if d[i] * d[i] > 400 * around and i - last > half:
            count += 1
            last = i
    return count


def onset(x, fs):
    above = np.nonzero(np.abs(x) > ONSET)[0]
    return above[0] / fs if len(above) else float("nan")


def contour(track):
    """median Hz, range 5th-95th centile in semitones, rise % of the peak over the start, falls after it."""
    if len(track) < 3:
        return float("nan"), float("nan"), float("nan"), False
    f = track[:, 1]
    lo, hi = np.percentile(f, [5, 95])
    k = min(5, len(f))
    start, end = f[:k].mean(), f[-k:].mean()
    smooth = np.convolve(f, np.ones(3) / 3, mode="valid")
    at = int(np.argmax(smooth)) + 1
    peak = smooth[at - 1]
    return float(np.median(f)), float(12 * np.log2(hi / lo)), float((peak / start - 1) * 100), \
        bool(end < 0.9 * peak and at < len(f) - k)


def measure(made, work):
    """name -> the file's measures, for one voice."""
    tracks = pitch_tracks(list(made.values()), work)
    out = {}
    for name, path in made.items():
        x, fs = soundfile.read(path, dtype="float64", always_2d=True)
        x = x.mean(axis=1)
        start = onset(x, fs)
        track = tracks[path]
        median, semitones, rise, falls = contour(track)
        first_voiced = track[0, 0] if len(track) else float("nan")
        out[name] = {"seconds": len(x) / fs, "lead_ms": start * 1000, "lufs": loudness(path),
                     "clicks": clicks(x), "median_hz": median, "semitones": semitones,
                     "rise": rise, "falls": falls,
                     "before_vowel_ms": max(0.0, (first_voiced - start) * 1000)}
    return out
