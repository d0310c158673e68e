#!/usr/bin/env bash
# The shipped voices as a family hears them (tools/check-voices): every file
# heard as its own phrase among the pack's phrases; none with a click, a
# lead-in a key would wait on or praise that does not climb and fall. Then
# the gate itself, on a broken pack, and the check of a parent's recording
# that says the wrong word, clicks and starts late.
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

# The gate on a pack, from check-voices' table: every number and praise word
# heard as its own phrase among all the pack's phrases (the closed set,
# clean), no click, every praise word climbing and falling, and no voice
# starting late. Free recognition does not gate: pocketsphinx's language
# model hears a neural voice's clean "one" as "non" and "six" as "sex" where
# whisper and wav2vec2 hear the words (tools/check-voices --listen weighs all
# three). Nor do the other phrases' closed set: it takes the neural "plus"
# for "minus" and "oops" for "what does"; the benchmark gives them a word
# error rate. Both are printed, not counted.
# Prints one line for each fault.
faults_of() {
  sed -n '/^== pack ==/,/^== summary ==/p' "$1" | awk -v ms=15 '
    NR > 2 && NF > 10 && !/^== / {
      name = $1; grammar = substr($0, 37, 14); sub(/ +$/, "", grammar); split(grammar, g, "/")
      praise = $(NF-2) ~ /%/
      if ((name ~ /^[0-9]+\.(voc|esp)$/ || praise) && g[1] != "ok") print name, "heard as", g[1]
      if ($(NF-6) > 0) print name, "clicks"
      if (name != "plus.voc" && $(NF-5) > ms) print name, "starts", $(NF-5), "ms late"
      if (praise && ($(NF-2) !~ /%v$/ || $(NF-2) + 0 < 25)) print name, "praise", $(NF-2)
    }'
}
# The engines beside the pack are for reading the figures, not for passing.
# check-voices' own verdict counts free misses too: it is read, not obeyed.
"$check" -b -t "$voc_tool" "$source/voices" > "$work/table" || true
cat "$work/table"
listed=$(grep -c -v -e '^#' -e '^$' "$source/src/speech/voice_words.tsv")
grep -q "check-voices: $listed files in" "$work/table" || { echo "FAIL: not every voice of the table was checked"; exit 1; }
faults=$(faults_of "$work/table")
[ -z "$faults" ] || { echo "FAIL: the shipped pack: $faults"; exit 1; }

# The gate catches a broken pack: its "seven" says "eight", its "nine"
# starts 0.2 s late and clicks after it, its "great" is said flat.
broken="$work/broken"
mkdir "$broken"
printf '3.voc\tThree.\n7.voc\tSeven.\n9.voc\tNine.\ngreat.voc\tGreat!\n' > "$work/broken.tsv"
cp "$source/voices/phrases.tsv" "$source/voices/3.voc" "$broken/"
cp "$source/voices/8.voc" "$broken/7.voc"
"$voc_tool" decode "$source/voices/9.voc" "$work/nine.wav" > /dev/null
sox "$work/nine.wav" "$work/late.wav" pad 0.2 0.2
# One sample jumps to 0.8 in the silence after the word: a click.
sox "$work/late.wav" -t dat - |
  awk -v at="$(soxi -s "$work/late.wav")" '/^;/ {print; next} {n++} n == at - 2000 {$2 = 0.8} {print}' > "$work/clicking.dat"
sox "$work/clicking.dat" -b 16 "$work/clicking.wav"
"$voc_tool" encode "$work/clicking.wav" "$broken/9.voc" > /dev/null
"$voc_tool" decode "$source/voices/great.voc" "$work/great.wav" > /dev/null
cat > "$work/flat.praat" <<'PRAAT'
form Flat
  sentence in
  sentence out
endform
sound = Read from file: in$
manipulation = To Manipulation: 0.01, 75, 600
tier = Extract pitch tier
Formula: "230"
selectObject: manipulation, tier
Replace pitch tier
selectObject: manipulation
Get resynthesis (overlap-add)
Save as WAV file: out$
PRAAT
praat --run "$work/flat.praat" "$work/great.wav" "$work/flat.wav"
"$voc_tool" encode "$work/flat.wav" "$broken/great.voc" > /dev/null
"$check" -b -t "$voc_tool" -w "$work/broken.tsv" "$broken" > "$work/broken.table" || true
faults=$(faults_of "$work/broken.table")
printf '%s\n' "$faults"
grep -q '^3\.voc' <<< "$faults" && { echo "FAIL: a sound file was faulted"; exit 1; }
grep -q '^7\.voc heard as' <<< "$faults" || { echo "FAIL: the wrong word passed"; exit 1; }
grep -q '^9\.voc clicks' <<< "$faults" || { echo "FAIL: the click passed"; exit 1; }
grep -q '^9\.voc starts' <<< "$faults" || { echo "FAIL: the late start passed"; exit 1; }
grep -q '^great\.voc praise' <<< "$faults" || { echo "FAIL: the flat praise word passed"; exit 1; }

# A data directory: the parent's "five" is fine (the pack's, which
# pocketsphinx also hears free), their "seven" says "eight",
# their "nine" starts 0.2 s late and clicks after it, and phone.no is no
# voice. Only the three voices are checked; the wrong word is a miss, the
# click and the late start are measured.
data="$work/data"
mkdir "$data"
cp "$source/voices/5.voc" "$data/5.voc"
cp "$source/voices/8.voc" "$data/7.voc"
"$voc_tool" encode "$work/clicking.wav" "$data/9.voc" > /dev/null
echo 555-1212 > "$data/phone.no"
if "$check" -t "$voc_tool" "$data" > "$work/parent"; then
  cat "$work/parent"; echo "FAIL: a recording of the wrong word passed"; exit 1
fi
cat "$work/parent"
grep -q -E '^5\.voc .* ok$' "$work/parent" || { echo "FAIL: the right recording was not passed"; exit 1; }
grep -q -E '^7\.voc .*eight.* MISS$' "$work/parent" || { echo "FAIL: the wrong recording was not named"; exit 1; }
grep -q 'check-voices: 3 files in' "$work/parent" || { echo "FAIL: files that are not voices were checked"; exit 1; }
[ "$(awk '$1 == "9.voc" {print $(NF-6)}' "$work/parent")" -ge 1 ] || { echo "FAIL: the click was not found"; exit 1; }
[ "$(awk '$1 == "9.voc" {print $(NF-5)}' "$work/parent")" -ge 190 ] || { echo "FAIL: the late start was not measured"; exit 1; }
echo "ok"
