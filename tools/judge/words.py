"""Transcripts as words: lower case, numbers spelled, no punctuation."""
import re

NUMBERS = ["zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten",
           "eleven", "twelve", "thirteen", "fourteen", "fifteen", "sixteen", "seventeen",
           "eighteen", "nineteen", "twenty"]
_SAME = {"okay": "ok", "o.k.": "ok", "alright": "all right", "bye-bye": "bye bye",
         "goodbye": "good bye", "oh": "zero"}


def normalise(text):
    t = text.lower().replace("-", " ")
    t = re.sub(r"\b(\d+)\b", lambda m: NUMBERS[int(m.group(1))] if int(m.group(1)) <= 20 else m.group(1), t)
    t = re.sub(r"[^a-z' ]", " ", t)
    t = " ".join(_SAME.get(w, w) for w in t.split())
    return " ".join(_SAME.get(t, t).split())


def word_errors(said, heard):
    """Edit distance in words between what was said and what was heard."""
    a, b = said.split(), heard.split()
    d = list(range(len(b) + 1))
    for i in range(1, len(a) + 1):
        prev, d[0] = d[0], i
        for j in range(1, len(b) + 1):
            cur = min(d[j] + 1, d[j - 1] + 1, prev + (a[i - 1] != b[j - 1]))
            prev, d[j] = d[j], cur
    return d[len(b)]
