#!/usr/bin/env python3
"""What a family hears of a voice pack in a language other than English.

Each clip goes, padded with 0.3 s of silence, through whisper (forced to the
pack's language, no prompt) in these conditions:
  clean      the file at 16 kHz
  telephone  300-3400 Hz at 8 kHz, back to 16 kHz
  noise      telephone with pink noise 20 dB below the speech: the speech's
             active level (RMS of its 10 ms frames within 45 dB of its loudest)
             against the noise's RMS, both after the same band filter; the
             noise drawn fresh from --seed for every clip
The numbers 0-20 count as heard when the whole transcript is the number
(its word, or its digits); the other phrases by word error rate. The pitch
(praat, 75-600 Hz) as tools/check-voices measures it: each file's median,
and for praise its rise from the start to the peak and whether it falls.

Renderings may be chosen with whisper-tiny and seeds 1000-1999; figures to
report come from whisper-small and -base with other seeds. Needs torch,
transformers, numpy (tools/check-voices-language makes a venv with them),
sox, praat and voxamelo-voc.
"""
import argparse
import json
import os
import re
import subprocess
import sys
import tempfile
import unicodedata

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
TOOLS = os.path.dirname(HERE)
RATE = 16000
PAD = 0.3
PRAISE = ["alright.voc", "waytogo.voc", "great.voc", "thatit.voc", "super.voc",
          "excell.voc", "correct.voc", "perfect.voc"]
NUMBERS = [f"{n}.voc" for n in range(21)]
# Whisper's names of the languages a pack may be in.
WHISPER_LANGUAGE = {"de": "german", "fr": "french", "es": "spanish", "it": "italian",
                    "pt": "portuguese", "nl": "dutch", "pl": "polish", "sv": "swedish",
                    "en": "english", "en-us": "english"}
# Spellings of one word a transcript may use (Dutch writes "een" for "één").
SAME_WORD = {"nl": {"een": "één", "eén": "één", "én": "één"}}
CONDITIONS = ("clean", "telephone", "noise")
# The recognisers by name and pinned revision.
REVISIONS = {"openai/whisper-tiny": "169d4a4341b33bc18d8881c4b69c2e104e1cc0af",
             "openai/whisper-base": "e37978b90ca9030d5170a5c07aadb050351a65bb",
             "openai/whisper-small": "973afd24965f72e36ca33b3055d56a652f456b4d"}
TARGETS = {"numbers clean": 20, "numbers telephone": 18, "wer clean": 0.10, "pitch": 200}


def read_table(path):
    """name -> words of a TSV list, comments and blank lines skipped, in order."""
    rows = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            name, _, rest = line.partition("\t")
            rows.append((name, rest.split("\t")[0]))
    return rows


def words(text, language, numbers=None):
    """The words of a transcript or a phrase: lower case, no punctuation,
    apostrophes of one kind, digits as the pack's own number words."""
    text = unicodedata.normalize("NFC", text).lower().replace("\u2019", "'")
    text = re.sub(r"(\d)[.,](\d{3})\b", r"\1\2", text)
    out = []
    for token in re.split(r"[^\w']+", text):
        token = token.strip("'")
        if not token:
            continue
        if token.isdigit() and numbers and int(token) in numbers:
            out.extend(numbers[int(token)])
            continue
        out.append(SAME_WORD.get(language, {}).get(token, token))
    return out


def edit_distance(a, b):
    row = list(range(len(b) + 1))
    for i, x in enumerate(a, 1):
        prev, row[0] = row[0], i
        for j, y in enumerate(b, 1):
            prev, row[j] = row[j], min(row[j] + 1, row[j - 1] + 1, prev + (x != y))
    return row[len(b)]


def sox(*args, **kw):
    return subprocess.run(["sox", "-D", "-R", *args], check=True, capture_output=True, **kw).stdout


def load(path):
    raw = sox(path, "-t", "f32", "-r", str(RATE), "-c", "1", "-", "pad", str(PAD), str(PAD))
    return np.frombuffer(raw, dtype=np.float32).copy()


def telephone(x):
    raw = sox("-t", "f32", "-r", str(RATE), "-c", "1", "-", "-t", "f32", "-",
              "rate", "8000", "sinc", "300-3400", "rate", str(RATE), input=x.tobytes())
    return np.frombuffer(raw, dtype=np.float32).copy()


def active_rms(x):
    frames = x[: len(x) // 160 * 160].reshape(-1, 160)
    rms = np.sqrt((frames.astype(np.float64) ** 2).mean(axis=1) + 1e-20)
    loud = rms >= rms.max() * 10 ** (-45 / 20)
    return float(np.sqrt((rms[loud] ** 2).mean()))


def pink(n, rng):
    spectrum = np.fft.rfft(rng.standard_normal(n))
    f = np.fft.rfftfreq(n, 1 / RATE)
    f[0] = f[1]
    return np.fft.irfft(spectrum / np.sqrt(f), n).astype(np.float32)


def noisy(x, rng, snr_db=20):
    speech = telephone(x)
    noise = telephone(pink(len(x), rng))
    n = min(len(speech), len(noise))
    speech, noise = speech[:n], noise[:n]
    noise *= active_rms(speech) / (np.sqrt((noise.astype(np.float64) ** 2).mean()) * 10 ** (snr_db / 20))
    return speech + noise


class Whisper:
    def __init__(self, name, language):
        import torch
        from transformers import WhisperForConditionalGeneration, WhisperProcessor
        torch.set_num_threads(int(os.environ.get("JUDGE_THREADS", "4")))
        torch.set_num_interop_threads(1)
        self.torch = torch
        revision = REVISIONS.get(name)
        self.processor = WhisperProcessor.from_pretrained(name, revision=revision)
        self.model = WhisperForConditionalGeneration.from_pretrained(name, revision=revision).eval()
        self.language = WHISPER_LANGUAGE[language]

    def hear(self, sounds, batch=8):
        heard = []
        for i in range(0, len(sounds), batch):
            features = self.processor(sounds[i:i + batch], sampling_rate=RATE, return_tensors="pt").input_features
            with self.torch.no_grad():
                ids = self.model.generate(features, language=self.language, task="transcribe",
                                          max_new_tokens=40)
            heard += [t.strip() for t in self.processor.batch_decode(ids, skip_special_tokens=True)]
        return heard


def pitch_tracks(paths):
    with tempfile.NamedTemporaryFile("w", suffix=".list", delete=False) as f:
        f.write("\n".join(paths) + "\n")
    subprocess.run(["praat", "--run", os.path.join(TOOLS, "voice-pitch.praat"), f.name, "75", "600"],
                   check=True, capture_output=True)
    os.unlink(f.name)
    tracks = {}
    for p in paths:
        with open(p + ".f0") as t:
            tracks[p] = [tuple(map(float, line.split())) for line in t if line.strip()]
    return tracks


def pitch_of(track):
    """Median Hz; for praise: rise to the peak (per cent above the start) and
    whether it falls again, as tools/check-voices measures them."""
    if not track:
        return None, None, None
    f = [hz for _, hz in track]
    n = len(f)
    median = sorted(f)[(n + 1) // 2 - 1]
    k = min(n, 5)
    start, end = sum(f[:k]) / k, sum(f[n - k:]) / k
    peak, at = (f[0], 0) if n < 3 else max(((f[i - 1] + f[i] + f[i + 1]) / 3, i) for i in range(1, n - 1))
    return median, (peak / start - 1) * 100, end < peak * 0.9 and at < n - k


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("pack", help="the pack's folder (voices/LANGUAGE)")
    parser.add_argument("-l", "--language", required=True)
    parser.add_argument("-w", "--voice-words", default=os.path.join(TOOLS, "..", "src", "speech", "voice_words.tsv"))
    parser.add_argument("-m", "--model", action="append", help="whisper model (repeatable; default whisper-small)")
    parser.add_argument("-s", "--seed", type=int, default=5000, help="first noise seed (choosing: 1000-1999)")
    parser.add_argument("-c", "--conditions", default="clean,telephone")
    parser.add_argument("-t", "--tool", default=os.environ.get("VOXAMELO_VOC", "voxamelo-voc"))
    parser.add_argument("--only", help="comma-separated clip names to hear (choosing)")
    parser.add_argument("--json", help="write every transcript here")
    args = parser.parse_args()
    if args.language not in WHISPER_LANGUAGE:
        sys.exit(f"languages.py: whisper has no language {args.language}")
    conditions = args.conditions.split(",")
    for c in conditions:
        if c not in CONDITIONS:
            sys.exit(f"languages.py: no condition {c} ({', '.join(CONDITIONS)})")
    models = args.model or ["openai/whisper-small"]

    said = dict(read_table(os.path.join(args.pack, "phrases.tsv")))
    names = [n for n, _ in read_table(args.voice_words)]
    if args.only:
        names = [n for n in names if n in args.only.split(",")]
    missing = [n for n in names if said.get(n) and not os.path.exists(os.path.join(args.pack, n))]
    clips = [n for n in names if said.get(n) and said[n] != "(applause)" and n not in missing]
    number_words = {n: words(said[f"{n}.voc"], args.language) for n in range(21) if said.get(f"{n}.voc")}

    work = tempfile.mkdtemp()
    wavs = {}
    for n in clips:
        wavs[n] = os.path.join(work, n + ".wav")
        subprocess.run([args.tool, "decode", os.path.join(args.pack, n), wavs[n]], check=True, capture_output=True)
    sounds = {"clean": [load(wavs[n]) for n in clips]}
    if "telephone" in conditions:
        sounds["telephone"] = [telephone(x) for x in sounds["clean"]]
    if "noise" in conditions:
        sounds["noise"] = [noisy(x, np.random.default_rng(args.seed + i)) for i, x in enumerate(sounds["clean"])]

    tracks = pitch_tracks([wavs[n] for n in clips])
    pitch = {n: pitch_of(tracks[wavs[n]]) for n in clips}
    results = {"language": args.language, "seed": args.seed, "models": {}, "missing": missing}
    failed = bool(missing)
    for model_name in models:
        whisper = Whisper(model_name, args.language)
        heard = {c: dict(zip(clips, whisper.hear(sounds[c]))) for c in conditions}
        results["models"][model_name] = heard
        seeds = f", noise seeds {args.seed}-{args.seed + len(clips) - 1}" if "noise" in conditions else ""
        print(f"== {args.language}: {model_name}{seeds}")
        print("\t".join(["FILE", "SAYS", *[c.upper() for c in conditions], "F0", "RISE"]))
        score = {c: 0 for c in conditions}
        errors = {c: 0 for c in conditions}
        total = 0
        for n in clips:
            expected = words(said[n], args.language, number_words)
            marks = []
            for c in conditions:
                got = words(heard[c][n], args.language, number_words)
                if n in NUMBERS:
                    ok = got == expected
                    score[c] += ok
                    marks.append(("ok " if ok else "NO ") + heard[c][n])
                else:
                    e = edit_distance(expected, got)
                    errors[c] += e
                    marks.append(f"{e}/{len(expected)} {heard[c][n]}")
            if n not in NUMBERS:
                total += len(expected)
            median, rise, falls = pitch[n]
            r = "-" if n not in PRAISE or rise is None else f"{rise:.0f}%{'v' if falls else '/'}"
            print("\t".join([n, said[n], *marks, "-" if median is None else f"{median:.0f}", r]))
        numbers = [n for n in clips if n in NUMBERS]
        print(f"numbers 0-20 heard: " + ", ".join(f"{c} {score[c]}/{len(numbers)}" for c in conditions))
        print(f"other phrases WER: " + ", ".join(f"{c} {errors[c] / max(total, 1):.2f}" for c in conditions))
        if "clean" in conditions and score["clean"] < TARGETS["numbers clean"]:
            failed = True
        if "telephone" in conditions and score["telephone"] < TARGETS["numbers telephone"]:
            failed = True
        if "clean" in conditions and errors["clean"] / max(total, 1) > TARGETS["wer clean"]:
            failed = True
    medians = sorted(m for m, _, _ in pitch.values() if m is not None)
    pack_median = medians[(len(medians) + 1) // 2 - 1] if medians else 0
    praise = [n for n in clips if n in PRAISE]
    praise_ok = sum(1 for n in praise if pitch[n][1] is not None and pitch[n][1] >= 25 and pitch[n][2])
    print(f"pitch median {pack_median:.0f} Hz (of the files' medians); praise rising >= 25 % and falling {praise_ok}/{len(praise)}")
    if missing:
        print("missing: " + " ".join(missing))
    if pack_median < TARGETS["pitch"]:
        failed = True
    if args.json:
        with open(args.json, "w", encoding="utf-8") as f:
            json.dump(results, f, ensure_ascii=False, indent=1)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
