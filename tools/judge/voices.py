"""The voices heard side by side: each a folder of WAV files, one per phrase."""
import os
import subprocess

NUMBER_FILES = [f"{k}.voc" for k in range(21)]
PRAISE = ["alright.voc", "waytogo.voc", "great.voc", "thatit.voc", "super.voc", "excell.voc",
          "correct.voc", "perfect.voc"]


def phrases(path):
    """name -> words, from a pack's phrases.tsv; the applause is no speech."""
    out = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            if not line.strip() or line.startswith("#"):
                continue
            name, words = line.rstrip("\n").split("\t", 1)
            if words != "(applause)":
                out[name] = words
    return out


def _run(cmd):
    r = subprocess.run(cmd, capture_output=True, text=True)
    if r.returncode != 0:
        raise RuntimeError(f"{' '.join(cmd)}: {r.stderr.strip()}")


def from_pack(folder, said, out, voc_tool):
    """The pack's own files, decoded (.voc) or copied (.wav beside the names)."""
    os.makedirs(out, exist_ok=True)
    made = {}
    for name in said:
        src = os.path.join(folder, name)
        wav = os.path.join(folder, os.path.splitext(name)[0] + ".wav")
        dst = os.path.join(out, name + ".wav")
        if os.path.isfile(src):
            _run([voc_tool, "decode", src, dst])
        elif os.path.isfile(wav):
            _run(["sox", wav, dst])
        else:
            continue
        made[name] = dst
    return made


def from_engine(engine, said, out):
    """flite's slt or espeak-ng saying each phrase's words."""
    os.makedirs(out, exist_ok=True)
    made = {}
    for name, words in said.items():
        dst = os.path.join(out, name + ".wav")
        if engine == "flite":
            _run(["flite", "-voice", "slt", "-t", words, "-o", dst])
        else:
            _run(["espeak-ng", "-v", "en-us", "-w", dst, words])
        made[name] = dst
    return made


def from_piper(spec, said, out, cache):
    """A piper voice of rhasspy/piper-voices (NAME@REVISION) as it speaks, unshaped:
    its own pace and variation (length 1, noise 0.667, noise_w 0.8), seed 1."""
    import json
    import wave

    import numpy as np
    import onnxruntime
    from huggingface_hub import hf_hub_download
    from piper import PiperVoice
    from piper.config import PiperConfig, SynthesisConfig

    name, _, revision = spec.partition("@")
    if not revision:
        raise RuntimeError(f"--unshaped-piper wants NAME@REVISION, not {spec}")
    locale, speaker, quality = name.split("-", 2)
    folder = f"{locale.split('_')[0]}/{locale}/{speaker}/{quality}"
    try:
        model, config = (hf_hub_download("rhasspy/piper-voices", f"{folder}/{name}{s}", revision=revision,
                                         cache_dir=cache) for s in (".onnx", ".onnx.json"))
    except Exception as e:  # the hub's errors share no base worth naming
        raise RuntimeError(f"cannot fetch the piper voice {name} at {revision}: {e}") from e
    with open(config, encoding="utf-8") as f:
        cfg = PiperConfig.from_dict(json.load(f))
    os.makedirs(out, exist_ok=True)
    made = {}
    syn = SynthesisConfig(length_scale=1.0, noise_scale=0.667, noise_w_scale=0.8, normalize_audio=False)
    for name_, words in said.items():
        onnxruntime.set_seed(1)
        voice = PiperVoice(config=cfg, session=onnxruntime.InferenceSession(model, providers=["CPUExecutionProvider"]))
        audio = np.concatenate([c.audio_float_array for c in voice.synthesize(words, syn_config=syn)])
        dst = os.path.join(out, name_ + ".wav")
        with wave.open(dst, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(cfg.sample_rate)
            w.writeframes((np.clip(audio, -1, 1) * 32767).astype("<i2").tobytes())
        made[name_] = dst
    return made


# Babble: talkers who are none of the voices judged, saying sentences without numbers.
TALKERS = [("flite", "kal"), ("flite", "awb"), ("flite", "rms"), ("flite", "kal16"),
           ("espeak-ng", "en-us+m3"), ("espeak-ng", "en-gb+f2"), ("espeak-ng", "en-us+f4"),
           ("espeak-ng", "en-gb-x-rp+m5")]


def babble_talkers(sentences, out):
    os.makedirs(out, exist_ok=True)
    paths = []
    text = " ".join(sentences)
    for k, (engine, voice) in enumerate(TALKERS):
        dst = os.path.join(out, f"talker{k}.wav")
        if engine == "flite":
            _run(["flite", "-voice", voice, "-t", text, "-o", dst])
        else:
            _run(["espeak-ng", "-v", voice, "-w", dst, text])
        paths.append(dst)
    return paths
