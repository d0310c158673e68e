#!/usr/bin/env python3
"""Speaks a list of texts with a piper voice, the same samples on every machine.

    voice-piper.py MODEL REVISION JOBS

MODEL is a voice of rhasspy/piper-voices by name (en_US-ljspeech-medium),
REVISION the repository's commit it is taken at. JOBS is a file of lines
"OUT<TAB>TEXT<TAB>LENGTH_SCALE<TAB>NOISE_SCALE<TAB>NOISE_W<TAB>SEED"; each
OUT is written as a 16-bit mono WAV file at the voice's own rate.

The model draws random numbers inside its graph (how the voice varies, how
long each sound is held): the generator is seeded before each text and a
session is made for it alone, so a text comes out the same whatever was
spoken before it. One thread and no graph rewriting: the sums are done in
one order, whatever the machine's cores.
"""
import json
import sys
import wave

import numpy as np
import onnxruntime
from huggingface_hub import hf_hub_download
from piper import PiperVoice
from piper.config import PiperConfig, SynthesisConfig

REPOSITORY = "rhasspy/piper-voices"


def model_path(name, revision):
    """en_US-ljspeech-medium lives at en/en_US/ljspeech/medium/ in the repository."""
    locale, speaker, quality = name.split("-", 2)
    folder = f"{locale.split('_')[0]}/{locale}/{speaker}/{quality}"
    files = []
    for suffix in (".onnx", ".onnx.json"):
        files.append(hf_hub_download(REPOSITORY, f"{folder}/{name}{suffix}", revision=revision))
    return files


def session_for(model):
    options = onnxruntime.SessionOptions()
    options.intra_op_num_threads = 1
    options.inter_op_num_threads = 1
    options.execution_mode = onnxruntime.ExecutionMode.ORT_SEQUENTIAL
    options.graph_optimization_level = onnxruntime.GraphOptimizationLevel.ORT_DISABLE_ALL
    options.use_deterministic_compute = True
    return onnxruntime.InferenceSession(model, sess_options=options, providers=["CPUExecutionProvider"])


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    name, revision, jobs = sys.argv[1:]
    try:
        model, config_file = model_path(name, revision)
    except Exception as error:  # the hub's errors have no common base worth naming
        print(f"voice-piper: cannot fetch the voice {name} at {revision} from {REPOSITORY}: {error}",
              file=sys.stderr)
        sys.exit(3)
    with open(config_file, encoding="utf-8") as f:
        config = PiperConfig.from_dict(json.load(f))
    with open(jobs, encoding="utf-8") as f:
        lines = [line.rstrip("\n").split("\t") for line in f if line.strip()]
    for out, text, length_scale, noise_scale, noise_w, seed in lines:
        onnxruntime.set_seed(int(seed))
        voice = PiperVoice(config=config, session=session_for(model))
        syn = SynthesisConfig(length_scale=float(length_scale), noise_scale=float(noise_scale),
                              noise_w_scale=float(noise_w), normalize_audio=False)
        pieces = [chunk.audio_float_array for chunk in voice.synthesize(text, syn_config=syn)]
        audio = np.concatenate(pieces) if pieces else np.zeros(0, dtype=np.float32)
        samples = np.clip(np.round(audio * 32767.0), -32767, 32767).astype("<i2")
        with wave.open(out, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(config.sample_rate)
            w.writeframes(samples.tobytes())


if __name__ == "__main__":
    main()
