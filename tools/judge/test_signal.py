"""The benchmark's own checks that need no neural model: levels, bands, seeds, closed-set scoring.

    python tools/judge/test_signal.py WORK_DIR
"""
import contextlib
import io
import os
import subprocess
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import judge  # noqa: E402
import kept  # noqa: E402
import signal_chain as sc  # noqa: E402
from words import normalise  # noqa: E402

failures = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what)
    if not ok:
        failures.append(what)


def db(p):
    return 10 * np.log10(p)


t = np.arange(sc.RATE) / sc.RATE
tone = 0.3 * np.sin(2 * np.pi * 1000 * t)
# Speech-like: 0.5 s of tone, 1.5 s of silence. P.56 counts each burst and its 200 ms
# hangover as active (and the envelope's last 100 ms at most), nothing of the rest of the pause.
bursts = np.concatenate([np.concatenate([tone[:8000], np.zeros(24000)]) for _ in range(3)])
level = sc.active_level(bursts)
check(abs(db(sc.active_level(tone)) - db(0.045)) < 0.3, "active level of a steady tone is its power")
check(0.045 * 0.5 / 0.8 <= level <= 0.045 * 0.5 / 0.7,
      f"active level leaves the pauses out ({db(level):.2f} dB; the tone {db(0.045):.2f}, "
      f"plain RMS {db(sc.rms_power(bursts)):.2f})")

# The noise truly at the SNR asked: its RMS in the telephone band, computed here directly.
rng = np.random.default_rng(3)
for snr in (20, 10):
    for name, noise in (("pink", sc.pink_noise(len(bursts), rng)), ("white", rng.standard_normal(len(bursts)))):
        _, scaled = sc.mix_at(bursts, noise, snr, sc.telephone)
        in_band = np.mean(sc.telephone(scaled) ** 2)
        got = db(sc.active_level(sc.telephone(bursts))) - db(in_band)
        check(abs(got - snr) < 0.1, f"{name} noise at {snr} dB is {got:.2f} dB under the tone in the band")

# Fresh noise: the same seed makes the same noise, another seed other noise.
a, b, c = (sc.pink_noise(1000, np.random.default_rng(s)) for s in (5, 5, 6))
check(np.array_equal(a, b) and not np.allclose(a, c), "noise follows its seed and only its seed")
pink = sc.pink_noise(sc.RATE * 4, np.random.default_rng(1))
spec = np.abs(np.fft.rfft(pink)) ** 2
f = np.fft.rfftfreq(len(pink), 1 / sc.RATE)
slope = db(spec[(f > 500) & (f < 1000)].sum()) - db(spec[(f > 2000) & (f < 4000)].sum())
check(abs(slope) < 1.0, f"pink noise has equal power per octave (500-1000 Hz vs 2-4 kHz: {slope:.2f} dB)")


def gain_at(process, hz):
    x = 0.3 * np.sin(2 * np.pi * hz * t)
    y = process(x)[2000:-2000]
    return db(np.mean(y ** 2) / np.mean(x[2000:-2000] ** 2))


for process, hz, lo, hi, what in (
        (sc.telephone, 1000, -0.5, 0.5, "telephone passes 1 kHz"),
        (sc.telephone, 100, -np.inf, -30, "telephone stops 100 Hz"),
        (sc.telephone, 5000, -np.inf, -30, "telephone stops 5 kHz (8 kHz sampling)"),
        (sc.small_speaker, 150, -np.inf, -12, "a small speaker loses 150 Hz")):
    g = gain_at(process, hz)
    check(lo <= g <= hi, f"{what} ({g:.1f} dB)")
# The tablet sets its own level: what counts is 200 Hz and 7 kHz against 1 kHz.
three = sum(0.1 * np.sin(2 * np.pi * hz * t) for hz in (200, 1000, 7000))
spectrum = np.abs(np.fft.rfft(sc.tablet(three)))
check(db(spectrum[200] ** 2 / spectrum[1000] ** 2) < -15 and db(spectrum[7000] ** 2 / spectrum[1000] ** 2) < -15,
      "a tablet loses 200 Hz and 7 kHz")
clipped = sc.tablet(tone)
check(np.max(np.abs(clipped)) <= 0.5 + 1e-9 and np.mean(np.abs(clipped) >= 0.4999) > 0.05,
      "a tablet's amplifier clips its loudest part")

# Seeds kept for choosing are refused for a judging run, and the choosing recogniser with them.
def refused(argv):
    try:
        with contextlib.redirect_stderr(io.StringIO()):
            judge.parse(["--voc-tool", "x"] + argv)
    except SystemExit:
        return True
    return False


check(refused(["--seed", "1000"]) and refused(["--seed", "1999"]), "seeds 1000-1999 refused for a judging run")
check(not refused(["--seed", "999"]) and not refused(["--seed", "2000"]), "other seeds accepted")
check(refused(["--recognisers", "whisper-tiny", "--seed", "5"]), "whisper-tiny refused as a judge")
check(refused(["--choose", "--seed", "5"]), "a choosing run wants a choosing seed")
chosen = judge.parse(["--voc-tool", "x", "--choose", "--seed", "1234", "--recognisers", "whisper-base"])
check(chosen.recognisers == ["whisper-tiny"], "a choosing run hears with whisper-tiny alone")
clock = judge.parse(["--voc-tool", "x"]).seed
check(clock not in judge.CHOOSING_SEEDS, f"the clock's seed ({clock}) is never a choosing seed")

for text, words in (("7.", "seven"), ("Seven!", "seven"), ("Okay!", "ok"), ("Bye-bye!", "bye bye"),
                    ("Let's play with 20 numbers!", "let's play with twenty numbers")):
    check(normalise(text) == words, f"{text!r} reads as {words!r}")

wave = 0.3 * np.sin(2 * np.pi * 220 * t) * np.hanning(len(t))
broken = wave.copy()
broken[8000:] = 0
check(kept.clicks(wave) == 0 and kept.clicks(broken) >= 1, "a wave that breaks off clicks, a smooth one does not")

# Closed set: pocketsphinx with the 21 numbers, on a few numbers flite says.
import recognisers  # noqa: E402

work = sys.argv[1]
ps = recognisers.Pocketsphinx()
clips, said = [], ["three", "seven", "twelve", "twenty"]
for w in said:
    path = os.path.join(work, w + ".wav")
    subprocess.run(["flite", "-voice", "slt", "-t", w.capitalize() + ".", "-o", path], check=True)
    clips.append(sc.pad(sc.read(path)))
heard = ps.closed(clips)
check(heard == said, f"pocketsphinx's closed set hears {said} as {heard}")
hum = [sc.pad(0.2 * np.sin(2 * np.pi * 120 * t))]
check(ps.free(hum)[0] not in said, "a hum is not heard as a number said")

print(f"{len(failures)} failed")
sys.exit(1 if failures else 0)
