"""What happens to a sound between the program and a child's ear.

Levels: the speech's active level is ITU-T P.56 method B (envelope with a
30 ms time constant, 200 ms hangover, 15.9 dB margin); the noise's level is
its RMS. Both are measured after the same band filter, the one the
condition puts the mix through, so "10 dB" is what the listener's band holds.
"""
import subprocess
import tempfile
import os

import numpy as np
import soundfile
from scipy import signal

RATE = 16000
PAD = 0.3  # seconds of silence around each file, as a recogniser hears it


def read(path):
    """A sound file as float mono at RATE."""
    x, fs = soundfile.read(path, dtype="float64", always_2d=True)
    x = x.mean(axis=1)
    if fs != RATE:
        g = np.gcd(fs, RATE)
        x = signal.resample_poly(x, RATE // g, fs // g)
    return x


def pad(x, seconds=PAD):
    z = np.zeros(int(seconds * RATE))
    return np.concatenate([z, x, z])


def _sos_band(lo, hi, fs):
    return signal.butter(8, [lo, hi], btype="bandpass", fs=fs, output="sos")


def band(x, lo, hi):
    return signal.sosfiltfilt(_sos_band(lo, hi, RATE), x)


def highpass(x, hz):
    return signal.sosfiltfilt(signal.butter(4, hz, btype="highpass", fs=RATE, output="sos"), x)


def lowpass(x, hz):
    return signal.sosfiltfilt(signal.butter(8, hz, btype="lowpass", fs=RATE, output="sos"), x)


def telephone(x):
    """300-3400 Hz at 8 kHz, back to RATE for the recogniser."""
    y = signal.resample_poly(x, 1, 2)
    y = signal.sosfiltfilt(_sos_band(300, 3400, 8000), y)
    return signal.resample_poly(y, 2, 1)[: len(x)]


def wideband(x):
    """The band a wideband condition is measured in."""
    return band(x, 100, 7000)


def active_level(x, fs=RATE):
    """ITU-T P.56 method B active speech level of x, as a power ratio to full scale."""
    x = np.asarray(x, dtype="float64")
    if not np.any(x):
        return 0.0
    g = np.exp(-1.0 / (fs * 0.03))
    hang = int(round(0.2 * fs))
    q = signal.lfilter([1 - g], [1, -g], np.abs(x))
    q = signal.lfilter([1 - g], [1, -g], q)
    energy = float(np.sum(x * x))
    idx = np.arange(len(x))
    thresholds = 2.0 ** np.arange(-15, 1)
    a_db, c_db = [], []
    for c in thresholds:
        last = np.maximum.accumulate(np.where(q >= c, idx, -hang - 1))
        active = int(np.count_nonzero(idx - last <= hang))
        if active == 0:
            break
        a_db.append(10 * np.log10(energy / active))
        c_db.append(20 * np.log10(c))
    diff = np.array(a_db) - np.array(c_db)
    margin = 15.9
    for j in range(1, len(diff)):
        if diff[j] <= margin:
            # Between thresholds j-1 and j, where the difference crosses the margin.
            t = (diff[j - 1] - margin) / (diff[j - 1] - diff[j]) if diff[j - 1] != diff[j] else 0.0
            return 10 ** ((a_db[j - 1] + t * (a_db[j] - a_db[j - 1])) / 10)
    return 10 ** (a_db[-1] / 10) if a_db else 0.0


def rms_power(x):
    return float(np.mean(np.asarray(x) ** 2))


def snr_db(speech, noise, measure):
    """Speech's active level over the noise's RMS, both through measure."""
    return 10 * np.log10(active_level(measure(speech)) / rms_power(measure(noise)))


def mix_at(speech, noise, snr, measure):
    """speech + noise, the noise scaled so that snr_db(...) == snr."""
    noise = noise[: len(speech)]
    now = snr_db(speech, noise, measure)
    return speech + noise * 10 ** ((now - snr) / 20), noise * 10 ** ((now - snr) / 20)


def pink_noise(n, rng):
    """Gaussian noise with power falling 3 dB an octave."""
    spectrum = np.fft.rfft(rng.standard_normal(n))
    f = np.fft.rfftfreq(n, 1.0 / RATE)
    f[0] = f[1]
    return np.fft.irfft(spectrum / np.sqrt(f), n)


def babble(n, talkers, count, rng):
    """count of the talkers' streams at one active level each, from random places."""
    picks = rng.choice(len(talkers), size=count, replace=False)
    out = np.zeros(n)
    for k in picks:
        stream = talkers[k]
        start = int(rng.integers(0, max(1, len(stream) - n)))
        part = np.resize(stream[start:start + n], n) if len(stream) < n else stream[start:start + n]
        level = active_level(part)
        if level > 0:
            out += part / np.sqrt(level)
    return out


def sox(x, *effects):
    """x through sox's effects, same length unless the effect changes it."""
    with tempfile.TemporaryDirectory() as d:
        a, b = os.path.join(d, "in.wav"), os.path.join(d, "out.wav")
        soundfile.write(a, x, RATE, subtype="FLOAT")
        subprocess.run(["sox", "-D", a, "-r", str(RATE), b, *effects], check=True,
                       stderr=subprocess.DEVNULL)
        return soundfile.read(b, dtype="float64")[0]


def tablet(x):
    """A cheap tablet: 400 Hz to 5 kHz, its amplifier clipping the loudest 2 dB."""
    y = lowpass(highpass(x, 400), 5000)
    peak = np.max(np.abs(y)) or 1.0
    y = y / peak * 10 ** (2 / 20)
    return np.clip(y, -1.0, 1.0) * 0.5


def small_speaker(x):
    return lowpass(highpass(x, 300), 4000)


def reverberant(x):
    """A living room: sox's reverb, half its reverberance, wet and dry mixed."""
    return sox(x, "reverb", "50", "50", "100", "100", "20", "0")[: len(x) + int(0.5 * RATE)]


class Conditions:
    """Each condition: a name and what it makes of a padded clean file."""

    def __init__(self, rng, talkers):
        self.rng = rng
        self.talkers = talkers
        self.measured = {}  # condition -> list of SNRs truly reached, for the report

    def _noisy(self, x, name, noise, snr, measure, then):
        mixed, scaled = mix_at(x, noise, snr, measure)
        self.measured.setdefault(name, []).append(snr_db(x, scaled, measure))
        return then(mixed)

    def make(self, name, x):
        n = len(x)
        if name == "clean":
            return x
        if name == "telephone":
            return telephone(x)
        if name.startswith("telephone+pink"):
            snr = float(name[len("telephone+pink"):])
            return self._noisy(x, name, pink_noise(n, self.rng), snr, telephone, telephone)
        if name.startswith("babble"):
            snr = float(name[len("babble"):])
            return self._noisy(x, name, babble(n, self.talkers, 6, self.rng), snr, wideband, lambda y: y)
        if name == "reverberation":
            return reverberant(x)
        if name == "small-speaker":
            return small_speaker(x)
        if name == "tablet":
            return tablet(x)
        if name.startswith("tempo"):
            return telephone(sox(x, "tempo", "-s", name[len("tempo"):]))
        if name.startswith("pitch"):
            return telephone(sox(x, "pitch", name[len("pitch"):]))
        raise ValueError(name)


NUMBER_CONDITIONS = ["clean", "telephone", "telephone+pink20", "telephone+pink10", "babble10",
                     "reverberation", "small-speaker", "tablet",
                     "tempo0.95", "tempo1.05", "pitch-100", "pitch+100"]
PERTURBED = ["tempo0.95", "tempo1.05", "pitch-100", "pitch+100"]
PHRASE_CONDITIONS = ["clean", "telephone", "telephone+pink10"]
