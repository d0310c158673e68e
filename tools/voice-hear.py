#!/usr/bin/env python3
"""What whisper-tiny hears of voice files, for choosing how a pack says them.

    voice-hear.py [-s FIRST_SEED] [-n SEEDS] [-c CONDITIONS] FILE=WORDS...

Prints one line a file and condition: the condition, the file, whether it was
heard as WORDS (1/0) and what was heard. Only whisper-tiny and noise seeds
1000-1999 choose: the judge (tools/check-voices) hears with other
recognisers and other seeds, so what it reports was not tuned to.

Conditions: clean; phone (300-3400 Hz at 8 kHz); phone10 (phone with pink
noise 10 dB under the speech's active level, both in the band); reverb (a
room of 0.5 s); tablet (400 Hz-5 kHz, clipped); slow/fast (tempo 5 %), then
phone.
"""
import argparse
import re
import sys
import wave

import numpy as np
from scipy import signal

NUMBERS = ("zero one two three four five six seven eight nine ten eleven twelve thirteen fourteen "
           "fifteen sixteen seventeen eighteen nineteen twenty").split()
RATE = 16000


def read(path):
    with wave.open(path) as w:
        rate = w.getframerate()
        x = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2").astype(np.float64) / 32768
    return signal.resample_poly(x, RATE, rate) if rate != RATE else x


def active_rms(x):
    frames = x[: len(x) // 160 * 160].reshape(-1, 160)
    power = (frames ** 2).mean(axis=1)
    loud = power > power.max() * 10 ** (-3.0)
    return np.sqrt(power[loud].mean())


def band(x, low, high, rate=RATE):
    sos = signal.butter(4, [low, high], btype="band", fs=rate, output="sos")
    return signal.sosfilt(sos, x)


def phone(x):
    y = band(x, 300, 3400)
    return signal.resample_poly(signal.resample_poly(y, 1, 2), 2, 1)


def pink(n, rng):
    white = rng.standard_normal(n)
    spectrum = np.fft.rfft(white)
    f = np.arange(len(spectrum))
    f[0] = 1
    return np.fft.irfft(spectrum / np.sqrt(f), n)


def condition(name, x, rng):
    x = np.concatenate([np.zeros(int(0.3 * RATE)), x, np.zeros(int(0.3 * RATE))])
    if name == "clean":
        return x
    if name == "phone":
        return phone(x)
    if name == "phone10":
        y = phone(x)
        noise = phone(pink(len(x), rng))
        noise *= active_rms(y) / np.sqrt((noise ** 2).mean()) * 10 ** (-10 / 20)
        return y + noise
    if name == "reverb":
        t = np.arange(int(0.5 * RATE)) / RATE
        room = rng.standard_normal(len(t)) * np.exp(-6.9 * t / 0.5)
        room[0] = 1
        y = signal.fftconvolve(x, room)[: len(x) + len(t) // 2]
        return y / np.abs(y).max() * 0.5
    if name == "tablet":
        y = band(x, 400, 5000)
        y /= np.abs(y).max()
        return np.tanh(2.5 * y) / np.tanh(2.5)
    if name in ("slow", "fast"):
        ratio = 1.05 if name == "slow" else 0.95
        return phone(signal.resample(x, int(len(x) * ratio)))
    raise SystemExit(f"voice-hear: no condition {name}")


def words_of(text):
    text = text.lower().replace("-", " ")
    digits = {str(i): w for i, w in enumerate(NUMBERS)}
    return [digits.get(w, w) for w in re.findall(r"[a-z']+|\d+", text)]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("-s", type=int, default=1000)
    parser.add_argument("-n", type=int, default=1)
    parser.add_argument("-c", default="clean,phone,phone10")
    parser.add_argument("files", nargs="+")
    args = parser.parse_args()
    if not (1000 <= args.s and args.s + args.n <= 2000):
        sys.exit("voice-hear: choosing uses seeds 1000-1999 only")
    from transformers import pipeline
    hear = pipeline("automatic-speech-recognition", model="openai/whisper-tiny", device="cpu")
    for item in args.files:
        path, want = item.split("=", 1)
        x = read(path)
        for cond in args.c.split(","):
            for seed in range(args.s, args.s + args.n):
                y = condition(cond, x, np.random.default_rng(seed)).astype(np.float32)
                text = hear({"raw": y, "sampling_rate": RATE},
                            generate_kwargs={"language": "en", "task": "transcribe"})["text"]
                ok = int(words_of(text) == words_of(want))
                print(f"{cond}\t{path}\t{ok}\t{text.strip()}", flush=True)


if __name__ == "__main__":
    main()
