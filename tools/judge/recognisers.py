"""The listeners: each hears a clip free, and as one of the 21 numbers.

free(clips) -> transcripts; closed(clips) -> the number word each is most
likely to be, among zero..twenty only.
"""
import os

import numpy as np

# Its deprecation notes say nothing about what was heard.
os.environ.setdefault("TRANSFORMERS_VERBOSITY", "error")

from words import NUMBERS, normalise

RATE = 16000


def _threads():
    import torch
    torch.set_num_threads(int(os.environ.get("JUDGE_THREADS", "4")))
    return torch


class Whisper:
    def __init__(self, name, revision, cache):
        torch = _threads()
        from transformers import WhisperForConditionalGeneration, WhisperProcessor
        self.torch = torch
        self.processor = WhisperProcessor.from_pretrained(name, revision=revision, cache_dir=cache)
        self.model = WhisperForConditionalGeneration.from_pretrained(name, revision=revision, cache_dir=cache).eval()
        tok = self.processor.tokenizer
        self.prefix = tok.convert_tokens_to_ids(["<|startoftranscript|>", "<|en|>", "<|transcribe|>", "<|notimestamps|>"])
        self.eot = tok.eos_token_id
        # Each number as whisper might write it; its likelihood is that of its best spelling.
        self.spellings, self.owner = [], []
        for k, w in enumerate(NUMBERS):
            for s in (" " + w.capitalize() + ".", " " + w, " " + str(k) + "."):
                self.spellings.append(self.prefix + tok.encode(s, add_special_tokens=False) + [self.eot])
                self.owner.append(k)
        self.owner = np.array(self.owner)
        import torch
        longest = max(len(s) for s in self.spellings)
        self.ids = torch.full((len(self.spellings), longest), self.eot, dtype=torch.long)
        # Which of the tokens after the first text token are the candidate's own (its end included).
        self.mask = torch.zeros((len(self.spellings), longest - len(self.prefix) - 1))
        for i, s in enumerate(self.spellings):
            self.ids[i, : len(s)] = torch.tensor(s)
            self.mask[i, : len(s) - len(self.prefix) - 1] = 1

    def _features(self, clips):
        f = self.processor.feature_extractor(clips, sampling_rate=RATE, return_tensors="pt")
        return f.input_features

    def both(self, clips, closed):
        """Free transcripts of every clip, and the number of those closed marks: one encoding for both."""
        torch = self.torch
        with torch.inference_mode():
            encoded = self.model.model.encoder(self._features(clips)).last_hidden_state
            from transformers.modeling_outputs import BaseModelOutput
            ids = self.model.generate(encoder_outputs=BaseModelOutput(last_hidden_state=encoded),
                                      language="en", task="transcribe", max_new_tokens=60)
            free = [normalise(t) for t in self.processor.batch_decode(ids, skip_special_tokens=True)]
            numbers = [self._closest(e) if c else None for e, c in zip(encoded, closed)]
        return free, numbers

    def free(self, clips):
        return self.both(clips, [False] * len(clips))[0]

    def closed(self, clips):
        return self.both(clips, [True] * len(clips))[1]

    def _closest(self, encoded):
        """The number whose spelling is likeliest after the prefix; the prefix and the
        cross-attention's keys are computed once and shared by every candidate."""
        torch = self.torch
        n, p = len(self.spellings), len(self.prefix)
        decoder = self.model.model.decoder
        h = encoded.unsqueeze(0)
        first = decoder(input_ids=torch.tensor([self.prefix]), encoder_hidden_states=h, use_cache=True)
        cache = first.past_key_values
        cache.batch_repeat_interleave(n)
        head = torch.log_softmax(self.model.proj_out(first.last_hidden_state[:, -1]), -1)[0]
        rest = decoder(input_ids=self.ids[:, p:-1], encoder_hidden_states=h.expand(n, -1, -1),
                       past_key_values=cache, use_cache=True).last_hidden_state
        lp = torch.log_softmax(self.model.proj_out(rest), -1)
        score = head[self.ids[:, p]] + (lp.gather(-1, self.ids[:, p + 1:].unsqueeze(-1)).squeeze(-1)
                                        * self.mask).sum(-1)
        best = np.full(len(NUMBERS), -np.inf)
        np.maximum.at(best, self.owner, score.numpy())
        return NUMBERS[int(np.argmax(best))]


class Wav2Vec2:
    def __init__(self, name, revision, cache):
        torch = _threads()
        from transformers import Wav2Vec2ForCTC, Wav2Vec2Processor
        self.torch = torch
        self.processor = Wav2Vec2Processor.from_pretrained(name, revision=revision, cache_dir=cache)
        self.model = Wav2Vec2ForCTC.from_pretrained(name, revision=revision, cache_dir=cache).eval()
        vocab = self.processor.tokenizer.get_vocab()
        self.blank = self.processor.tokenizer.pad_token_id
        self.targets = [[vocab[c] for c in w.upper()] for w in NUMBERS]

    def _log_probs(self, clip):
        x = self.processor(clip, sampling_rate=RATE, return_tensors="pt").input_values
        with self.torch.inference_mode():
            return self.torch.log_softmax(self.model(x).logits[0], -1)

    def free(self, clips):
        out = []
        for c in clips:
            ids = self._log_probs(c).argmax(-1).unsqueeze(0)
            out.append(normalise(self.processor.batch_decode(ids)[0]))
        return out

    def closed(self, clips):
        torch = self.torch
        out = []
        for c in clips:
            lp = self._log_probs(c)
            t = lp.shape[0]
            losses = []
            for target in self.targets:
                losses.append(float(torch.nn.functional.ctc_loss(
                    lp.unsqueeze(1), torch.tensor([target]), torch.tensor([t]), torch.tensor([len(target)]),
                    blank=self.blank, reduction="sum", zero_infinity=True)))
            out.append(NUMBERS[int(np.argmin(losses))])
        return out


class Pocketsphinx:
    MODEL = "/usr/share/pocketsphinx/model/en-us"

    def __init__(self, model=MODEL):
        from pocketsphinx import Decoder
        if not os.path.isdir(model):
            raise RuntimeError(f"no pocketsphinx model in {model} (Debian's pocketsphinx-en-us)")
        self.decoder = Decoder(hmm=os.path.join(model, "en-us"), dict=os.path.join(model, "cmudict-en-us.dict"),
                               lm=os.path.join(model, "en-us.lm.bin"), samprate=RATE, loglevel="FATAL")
        self.decoder.add_jsgf_string("numbers", "#JSGF V1.0;\ngrammar numbers;\npublic <number> = "
                                     + " | ".join(NUMBERS) + ";\n")

    def _hear(self, clip, search):
        d = self.decoder
        d.activate_search(search)
        pcm = (np.clip(clip, -1, 1) * 32767).astype("<i2").tobytes()
        d.start_utt()
        d.process_raw(pcm, full_utt=True)
        d.end_utt()
        h = d.hyp()
        return normalise(h.hypstr) if h else ""

    def free(self, clips):
        return [self._hear(c, "_default") for c in clips]

    def closed(self, clips):
        return [self._hear(c, "numbers") for c in clips]


def load(name, models, cache):
    """A recogniser by its short name: whisper-base, whisper-small, whisper-tiny, wav2vec2, pocketsphinx."""
    if name == "pocketsphinx":
        return Pocketsphinx()
    full = {"wav2vec2": "facebook/wav2vec2-base-960h"}.get(name, "openai/" + name)
    if full not in models:
        raise RuntimeError(f"no model {full} in tools/judge/models.tsv")
    revision = models[full][0]
    try:
        return (Wav2Vec2 if name == "wav2vec2" else Whisper)(full, revision, cache)
    except OSError as e:
        raise RuntimeError(f"cannot fetch {full} at {revision}: {e}") from e
