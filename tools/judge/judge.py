"""A listening benchmark of a voice pack, beside the same words said other ways.

Run through tools/check-voices --listen, which makes this tool's environment.
"""
import argparse
import os
import shutil
import sys
import tempfile
import time

import numpy as np

import kept
import recognisers
import signal_chain as sc
import voices
from words import NUMBERS, normalise, word_errors

HERE = os.path.dirname(os.path.abspath(__file__))
CHOOSING_SEEDS = range(1000, 2000)
JUDGES = ["whisper-base", "whisper-small", "wav2vec2", "pocketsphinx"]
CHOOSERS = ["whisper-tiny"]


def models_table():
    out = {}
    with open(os.path.join(HERE, "models.tsv")) as f:
        for line in f:
            if line.strip() and not line.startswith("#"):
                name, revision, role = line.split()
                out[name] = (revision, role)
    return out


def parse(argv):
    p = argparse.ArgumentParser(prog="tools/check-voices --listen", description=__doc__)
    p.add_argument("--pack", default=os.path.join(HERE, "..", "..", "voices"), help="the voice pack (default voices/)")
    p.add_argument("--unshaped", help="the same engine unshaped: a folder of FILE.voc or FILE.wav")
    p.add_argument("--unshaped-piper", metavar="NAME@REVISION",
                   help="or render it: a voice of rhasspy/piper-voices at a commit, as it speaks")
    p.add_argument("--voc-tool", required=True, help="voxamelo-voc, to decode .voc files")
    p.add_argument("--recognisers", default="whisper-base,wav2vec2,pocketsphinx",
                   help="comma-separated, of " + ", ".join(JUDGES))
    p.add_argument("--conditions", default=",".join(sc.NUMBER_CONDITIONS))
    p.add_argument("--seed", type=int, help="noise seed (default: from the clock)")
    p.add_argument("--choose", action="store_true",
                   help="a run for choosing renderings: whisper-tiny and seeds 1000-1999 only; no reported figures")
    p.add_argument("--cache", default=os.environ.get("JUDGE_MODELS"), help="where the models are kept")
    p.add_argument("--out", help="also write the report here")
    p.add_argument("--no-engines", action="store_true", help="leave flite and espeak-ng out")
    a = p.parse_args(argv)
    a.recognisers = a.recognisers.split(",")
    a.conditions = a.conditions.split(",")
    if a.choose:
        if a.seed is None or a.seed not in CHOOSING_SEEDS:
            p.error("--choose wants --seed in 1000-1999, the seeds kept for choosing")
        bad = [r for r in a.recognisers if r not in CHOOSERS]
        if bad:
            a.recognisers = CHOOSERS
    else:
        if a.seed is None:
            a.seed = int(time.time() * 1000) % 1_000_000
            while a.seed in CHOOSING_SEEDS:
                a.seed += 1000
        if a.seed in CHOOSING_SEEDS:
            p.error(f"seed {a.seed} is kept for choosing renderings: its figures may not be reported (give --choose to choose)")
        bad = [r for r in a.recognisers if r not in JUDGES]
        if bad:
            p.error(f"{', '.join(bad)}: not a judge (whisper-tiny chooses renderings: use it with --choose)")
    unknown = [c for c in a.conditions if c not in sc.NUMBER_CONDITIONS]
    if unknown:
        p.error("no condition " + ", ".join(unknown))
    return a


class Report:
    def __init__(self, out):
        self.lines = []
        self.out = out

    def __call__(self, line=""):
        print(line, flush=True)
        self.lines.append(line)

    def table(self, head, rows):
        self("| " + " | ".join(head) + " |")
        self("|" + "---|" * len(head))
        for r in rows:
            self("| " + " | ".join(str(c) for c in r) + " |")
        self()

    def save(self):
        if self.out:
            with open(self.out, "w") as f:
                f.write("\n".join(self.lines) + "\n")


def make_clips(made, said, conditions, chain):
    """(voice, condition, name) -> padded clip as heard; the numbers in every condition, other phrases in a few."""
    clips = {}
    for voice, files in made.items():
        for name, path in files.items():
            x = sc.pad(sc.read(path))
            number = name in voices.NUMBER_FILES
            for c in conditions if number else [c for c in sc.PHRASE_CONDITIONS if c in conditions]:
                clips[(voice, c, name)] = np.clip(chain.make(c, x), -1, 1)
    return clips


def hear_part(recogniser, part, numbers):
    """[(key, clip)] -> [(key, (free transcript, closed-set word or None))]."""
    if hasattr(recogniser, "both"):
        free, closed = recogniser.both([c for _, c in part], [k[2] in numbers for k, _ in part])
        return [(k, v) for (k, _), v in zip(part, zip(free, closed))]
    free = recogniser.free([c for _, c in part])
    closed_part = [(k, c) for k, c in part if k[2] in numbers]
    closed = dict(zip([k for k, _ in closed_part], recogniser.closed([c for _, c in closed_part])
                      if closed_part else []))
    return [(k, (f, closed.get(k))) for (k, _), f in zip(part, free)]


_worker = None


def _pocketsphinx_part(part):
    global _worker
    if _worker is None:
        _worker = recognisers.Pocketsphinx()
    return hear_part(_worker, part, set(voices.NUMBER_FILES))


def hear(name, recogniser, clips, numbers):
    """key -> (free transcript, closed-set word or None)."""
    items = list(clips.items())
    parts = [items[i:i + 8] for i in range(0, len(items), 8)]
    if name == "pocketsphinx":
        # One search at a time per decoder, and no threads of its own: one process per core given.
        import multiprocessing
        with multiprocessing.Pool(int(os.environ.get("JUDGE_THREADS", "4"))) as pool:
            done = pool.map(_pocketsphinx_part, parts)
    else:
        done = []
        for i, p in enumerate(parts):
            done.append(hear_part(recogniser, p, numbers))
            if i % 10 == 9:
                print(f"[{name}: {(i + 1) * 8} of {len(items)} clips]", file=sys.stderr, flush=True)
    return {k: v for part in done for k, v in part}


def counts(heard, said, voice, condition):
    free = closed = total = 0
    for k in range(21):
        key = (voice, condition, f"{k}.voc")
        if key not in heard:
            continue
        total += 1
        f, c = heard[key]
        free += f == NUMBERS[k]
        closed += c == NUMBERS[k]
    return free, closed, total


def wer(heard, said, voice, condition):
    errors = words = 0
    for (v, c, name), (f, _) in heard.items():
        if v == voice and c == condition and name not in voices.NUMBER_FILES:
            want = normalise(said[name])
            errors += word_errors(want, f)
            words += len(want.split())
    return errors / words if words else float("nan")


def main(argv):
    a = parse(argv)
    report = Report(a.out)
    models = models_table()
    said = voices.phrases(os.path.join(a.pack, "phrases.tsv"))
    numbers = set(voices.NUMBER_FILES)
    rng = np.random.default_rng(a.seed)
    kind = "CHOOSING run (whisper-tiny, a choosing seed): not a figure to report" if a.choose \
        else "judging run: recognisers and seed held out from choosing"
    report(f"# Listening benchmark of {os.path.abspath(a.pack)}")
    report()
    report(f"- {kind}; noise seed {a.seed}")
    report("- noise level: the speech's active level (ITU-T P.56 method B) over the noise's RMS, "
           "both after the condition's band filter (telephone: 300-3400 Hz at 8 kHz; babble: 100-7000 Hz)")
    report("- free: the recogniser's own vocabulary; closed: the 21 numbers zero..twenty only")

    work = tempfile.mkdtemp(prefix="check-voices-")
    try:
        return judge_in(a, report, models, said, numbers, rng, work)
    finally:
        if not os.environ.get("KEEP_WORK"):
            shutil.rmtree(work, ignore_errors=True)


def judge_in(a, report, models, said, numbers, rng, work):
    made = {"pack": voices.from_pack(a.pack, said, os.path.join(work, "pack"), a.voc_tool)}
    if a.unshaped:
        made["unshaped"] = voices.from_pack(a.unshaped, said, os.path.join(work, "unshaped"), a.voc_tool)
    elif a.unshaped_piper:
        try:
            made["unshaped"] = voices.from_piper(a.unshaped_piper, said, os.path.join(work, "unshaped"), a.cache)
        except RuntimeError as e:
            report(f"check-voices: {e}")
            report.save()
            return 2
    if not a.no_engines:
        made["flite"] = voices.from_engine("flite", said, os.path.join(work, "flite"))
        made["espeak-ng"] = voices.from_engine("espeak-ng", said, os.path.join(work, "espeak-ng"))
    missing = [n for n in numbers if n not in made["pack"]]
    if missing:
        report(f"check-voices: the pack lacks {', '.join(sorted(missing))}")
        report.save()
        return 1

    with open(os.path.join(HERE, "babble.txt")) as f:
        sentences = [s.strip() for s in f if s.strip()]
    talkers = [sc.read(p) for p in voices.babble_talkers(sentences, os.path.join(work, "talkers"))]
    chain = sc.Conditions(rng, talkers)
    clips = make_clips(made, said, a.conditions, chain)
    report(f"- {len(clips)} clips; SNR truly reached (speech active level over noise RMS, in band): " + ", ".join(
        f"{c} {min(v):.2f}..{max(v):.2f} dB" for c, v in sorted(chain.measured.items())))
    report()

    results = {}
    for r in a.recognisers:
        try:
            listener = recognisers.load(r, models, a.cache)
        except Exception as e:  # a model that cannot be fetched is said plainly, and the run fails
            report(f"check-voices: {r} cannot be loaded: {e}")
            report.save()
            return 2
        t = time.time()
        results[r] = hear(r, listener, clips, numbers)
        print(f"[{r}: {time.time() - t:.0f} s]", file=sys.stderr, flush=True)
        del listener

    vs = list(made)
    conditions = a.conditions
    for r, heard in results.items():
        role = "CHOOSING recogniser" if r in CHOOSERS else "held out from choosing"
        report(f"## {r} ({role}): numbers 0-20 heard, free / closed set")
        report()
        rows = []
        for c in conditions:
            rows.append([c] + ["%d / %d of %d" % counts(heard, said, v, c) for v in vs])
        pert = [c for c in sc.PERTURBED if c in conditions]
        if pert:
            rows.append(["perturbed, then telephone (mean)"] + [
                "%.1f / %.1f" % tuple(np.mean([counts(heard, said, v, c)[:2] for c in pert], axis=0)) for v in vs])
        report.table(["condition"] + vs, rows)
        for c in conditions:
            report(f"### {r}, {c}: what was heard (free / closed), where not right")
            report()
            rows = []
            for k in range(21):
                name = f"{k}.voc"
                cells = []
                for v in vs:
                    f, cl = heard.get((v, c, name), ("-", "-"))
                    cells.append("ok" if f == NUMBERS[k] and cl == NUMBERS[k] else
                                 f"{f or '(nothing)'} / {cl or '(nothing)'}")
                if any(x != "ok" for x in cells):
                    rows.append([NUMBERS[k]] + cells)
            if rows:
                report.table(["number"] + vs, rows)
            else:
                report("every number heard right by every voice, both ways")
                report()
        report(f"## {r}: other phrases, word error rate (free)")
        report()
        report.table(["condition"] + vs, [[c] + ["%.2f" % wer(heard, said, v, c) for v in vs]
                                         for c in sc.PHRASE_CONDITIONS if c in conditions])

    measures = {v: kept.measure(files, work) for v, files in made.items()}
    kept_rows, kept_pass = kept_table(measures, said)
    report("## Kept measures")
    report()
    report.table(["measure"] + vs + ["target", "pack"], kept_rows)

    report("## Summary against the targets (pack)")
    report()
    rows = summary(results, said, vs, conditions) + kept_pass
    report.table(["target", "figure", "verdict"], rows)
    failed = sum(1 for r in rows if r[2] == "FAIL")
    report(f"check-voices: {failed} of {len(rows)} targets missed (seed {a.seed})")
    report.save()
    return 1 if failed else 0


def kept_table(measures, said):
    def numbers_of(m):
        return [m[n] for n in voices.NUMBER_FILES if n in m]

    rows, verdicts = [], []

    def row(label, values, target, ok):
        rows.append([label] + values + [target, "pass" if ok else "FAIL"])
        verdicts.append([f"kept: {label} {target}", values[0], "pass" if ok else "FAIL"])

    med = {v: np.nanmedian([x["median_hz"] for x in m.values()]) for v, m in measures.items()}
    row("median pitch, Hz", [f"{med[v]:.0f}" for v in measures], ">= 220", med["pack"] >= 220)
    rng_ = {v: np.nanmedian([x["semitones"] for x in m.values()]) for v, m in measures.items()}
    row("range inside a word, semitones (median)", [f"{rng_[v]:.1f}" for v in measures], ">= 6", rng_["pack"] >= 6)
    praise = {v: sum(1 for n in voices.PRAISE if n in m and m[n]["rise"] >= 25 and m[n]["falls"])
              for v, m in measures.items()}
    row("praise rising >= 25 % and falling", [f"{praise[v]}/{len(voices.PRAISE)}" for v in measures],
        "8/8", praise["pack"] == len(voices.PRAISE))
    shortest = {}
    for v, m in measures.items():
        n = min(voices.NUMBER_FILES, key=lambda k: m[k]["seconds"] if k in m else 99)
        shortest[v] = (m[n]["seconds"], n)
    row("shortest number word, s", [f"{shortest[v][0]:.3f} ({shortest[v][1]})" for v in measures], ">= 0.40",
        shortest["pack"][0] >= 0.40)
    if "unshaped" in measures:
        ratios = {n: measures["pack"][n]["before_vowel_ms"] / measures["unshaped"][n]["before_vowel_ms"]
                  for n in voices.NUMBER_FILES if measures["unshaped"].get(n, {}).get("before_vowel_ms", 0) > 0}
        worst = min(ratios, key=ratios.get)
        vals = [f"{ratios[worst]:.2f} ({worst})" if v == "pack" else "-" for v in measures]
        row("sound before the first vowel, pack / unshaped (worst number)", vals, ">= 0.80", ratios[worst] >= 0.8)
    else:
        before = {v: np.median([x["before_vowel_ms"] for x in numbers_of(m)]) for v, m in measures.items()}
        rows.append(["sound before the first vowel, ms (median of numbers)"] + [f"{before[v]:.0f}" for v in measures]
                    + [">= 80 % of unshaped", "no unshaped pack given"])
        verdicts.append(["kept: sound before the first vowel >= 80 % of the unshaped engine's",
                         f"{before['pack']:.0f} ms", "not measured"])
    # "plus" is said inside a sum, after the first number: its silence is a pause, not a wait.
    late = {v: max((x["lead_ms"], n) for n, x in m.items() if n != "plus.voc") for v, m in measures.items()}
    row("latest voice onset, ms (but plus)", [f"{late[v][0]:.1f} ({late[v][1]})" for v in measures], "<= 15",
        late["pack"][0] <= 15)
    spread = {}
    for v, m in measures.items():
        lufs = np.array([x["lufs"] for x in m.values()])
        spread[v] = (lufs.min(), lufs.max(), np.max(np.abs(lufs - np.median(lufs))))
    row("loudness, LUFS (lowest..highest; widest from the median, LU)",
        [f"{s[0]:.1f}..{s[1]:.1f}; {s[2]:.1f}" for s in spread.values()], "within +-1 LU", spread["pack"][2] <= 1.0)
    clk = {v: sum(x["clicks"] for x in m.values()) for v, m in measures.items()}
    row("clicks", [str(clk[v]) for v in measures], "0", clk["pack"] == 0)
    return rows, verdicts


FREE_TARGETS = {"clean": 21, "telephone": 20, "telephone+pink10": 17, "babble10": 14, "reverberation": 20,
                "tablet": 21}


def summary(results, said, vs, conditions):
    rows = []
    others = [v for v in vs if v not in ("pack", "unshaped")]
    for r, heard in results.items():
        if r in CHOOSERS:
            continue
        pert = [c for c in sc.PERTURBED if c in conditions]
        for c in conditions + (["perturbed"] if pert else []):
            if c in sc.PERTURBED:
                continue
            if c == "perturbed":
                free, closed = np.mean([counts(heard, said, "pack", p)[:2] for p in pert], axis=0)
                best = max([np.mean([counts(heard, said, o, p)[0] for p in pert]) for o in others], default=None)
                want_free = 19
            else:
                free, closed, _ = counts(heard, said, "pack", c)
                best = max([counts(heard, said, o, c)[0] for o in others], default=None)
                want_free = FREE_TARGETS.get(c)
            if want_free is not None:
                rows.append([f"{r}, {c}, free >= {want_free}/21", f"{free:g}/21",
                             "pass" if free >= want_free else "FAIL"])
            if best is not None and best < 19:
                rows.append([f"{r}, {c}, free: 2 above the best other voice ({best:g})", f"{free:g}",
                             "pass" if free >= best + 2 else "FAIL"])
            want_closed = 17 if c.startswith("babble") else 20
            rows.append([f"{r}, {c}, closed set >= {want_closed}/21", f"{closed:g}/21",
                         "pass" if closed >= want_closed else "FAIL"])
        for c, limit in (("clean", 0.05), ("telephone", 0.15), ("telephone+pink10", 0.30)):
            if c in conditions:
                w = wer(heard, said, "pack", c)
                rows.append([f"{r}, phrases {c}, WER <= {limit}", f"{w:.2f}", "pass" if w <= limit else "FAIL"])
    return rows


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
