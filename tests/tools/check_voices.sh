#!/usr/bin/env bash
# The shipped voices as a family hears them (tools/check-voices): every file
# heard as its words with both grammars and, free, clean and on a small
# speaker; none with a click or a lead-in a key would wait on. Then the check
# itself: a parent's recording that says the wrong word is caught, and so is
# one that clicks and starts late.
#
# With a third argument, "signal": the listening benchmark's own checks that
# need no neural model (noise truly at the level asked, the band filters,
# seeds, pocketsphinx's closed set on a few numbers), in a small environment
# of their own beside the build; skipped (77) when it cannot be made.
set -euo pipefail
voc_tool=$1 source=$2
check="$source/tools/check-voices"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [ "${3:-}" = signal ]; then
  venv="$(cd "$(dirname "$voc_tool")/.." && pwd)/judge-venv-signal"
  if ! "$source/tools/judge/make-venv" "$venv" "$source/tools/judge/requirements-signal.txt"; then
    echo "SKIP: the benchmark's environment cannot be made here"
    exit 77
  fi
  exec "$venv/bin/python" "$source/tools/judge/test_signal.py" "$work"
fi

# The engines beside the pack are for reading the figures, not for passing.
if ! "$check" -b -t "$voc_tool" "$source/voices" > "$work/table"; then
  cat "$work/table"
  echo "FAIL: some shipped voices are not heard as their words"
  exit 1
fi
cat "$work/table"
listed=$(grep -c -v -e '^#' -e '^$' "$source/src/speech/voice_words.tsv")
grep -q "check-voices: $listed files in" "$work/table" || { echo "FAIL: not every voice of the table was checked"; exit 1; }
summary() { sed -n '/^== summary ==/,$p' "$work/table" | grep "^$1" | awk '{print $NF}'; }
[ "$(summary clicks)" = 0 ] || { echo "FAIL: the pack has clicks"; exit 1; }
# Praise climbs to a peak and falls away, as a pleased adult says it.
praised=$(summary "praise rising")
[ "${praised%/*}" = "${praised#*/}" ] || { echo "FAIL: praise that does not climb and fall: $praised"; exit 1; }
# A voice answers a key within 15 ms. "plus" is said inside a sum, after the
# first number: its lead-in is a pause between two words, not a wait.
late=$(sed -n '/^== pack ==/,/^== summary ==/p' "$work/table" |
       awk 'NF > 10 && $1 !~ /^(FILE|plus\.voc)$/ && $(NF-5) > 15 {print $1, $(NF-5) " ms"}')
[ -z "$late" ] || { echo "FAIL: voices that start late: $late"; exit 1; }

# A data directory: the parent's "three" is fine, their "seven" says "eight",
# their "nine" starts 0.2 s late and clicks after it, and phone.no is no
# voice. Only the three voices are checked; the wrong word is a miss, the
# click and the late start are measured.
data="$work/data"
mkdir "$data"
cp "$source/voices/3.voc" "$data/3.voc"
cp "$source/voices/8.voc" "$data/7.voc"
"$voc_tool" decode "$source/voices/9.voc" "$work/nine.wav" > /dev/null
sox "$work/nine.wav" "$work/late.wav" pad 0.2 0.2
# One sample jumps to 0.8 in the silence after the word: a click.
sox "$work/late.wav" -t dat - |
  awk -v at="$(soxi -s "$work/late.wav")" '/^;/ {print; next} {n++} n == at - 2000 {$2 = 0.8} {print}' > "$work/clicking.dat"
sox "$work/clicking.dat" -b 16 "$work/clicking.wav"
"$voc_tool" encode "$work/clicking.wav" "$data/9.voc" > /dev/null
echo 555-1212 > "$data/phone.no"
if "$check" -t "$voc_tool" "$data" > "$work/parent"; then
  cat "$work/parent"; echo "FAIL: a recording of the wrong word passed"; exit 1
fi
cat "$work/parent"
grep -q -E '^3\.voc .* ok$' "$work/parent" || { echo "FAIL: the right recording was not passed"; exit 1; }
grep -q -E '^7\.voc .*eight.* MISS$' "$work/parent" || { echo "FAIL: the wrong recording was not named"; exit 1; }
grep -q 'check-voices: 3 files in' "$work/parent" || { echo "FAIL: files that are not voices were checked"; exit 1; }
[ "$(awk '$1 == "9.voc" {print $(NF-6)}' "$work/parent")" -ge 1 ] || { echo "FAIL: the click was not found"; exit 1; }
[ "$(awk '$1 == "9.voc" {print $(NF-5)}' "$work/parent")" -ge 190 ] || { echo "FAIL: the late start was not measured"; exit 1; }
echo "ok"
