#!/usr/bin/env bash
# Each language's pack (voices/CODE/) keeps what the program asks of it:
# its phrases.tsv names every voice of the program's table, "-" (not said)
# only for the words around numbers; every other name has its file, a voice
# file the converter reads, and no file stands for a "-"; each number 1-20
# fits the song's beat (at most 1.1 s, its first vowel at most 0.35 s in);
# and the pack is what tools/make-voices-language makes from its recipe,
# byte for byte.
#   language_voices.sh VOXAMELO_VOC SOURCE [CODE...]
set -euo pipefail
voc_tool=$1 source=$2
shift 2
codes=("$@")
if [ ${#codes[@]} -eq 0 ]; then
  for d in "$source"/voices/*/; do
    [ -f "$d/phrases.tsv" ] && codes+=("$(basename "$d")")
  done
fi
[ ${#codes[@]} -gt 0 ] || { echo "FAIL: no language pack in $source/voices"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
faults=()
may_be_silent=" whatdoes.voc plus.voc minus.voc equal.voc phoneno.voc EMERGENC.voc thecorr.voc "

# Length and first vowel of a voice: the first 10 ms within 9 dB of the
# loudest 10 ms.
beat_of() {
  "$voc_tool" decode "$1" "$work/beat.wav" >/dev/null
  sox "$work/beat.wav" -t s16 -r 22050 -c 1 - | python3 -c '
import sys, array, math
a = array.array("h"); a.frombytes(sys.stdin.buffer.read())
n = 220
frames = [math.sqrt(sum(x * x for x in a[i:i + n]) / n + 1e-9) for i in range(0, len(a) - n + 1, n)]
loud = max(frames)
first = next(i for i, f in enumerate(frames) if f >= loud * 10 ** (-9 / 20))
print(f"{len(a) / 22050:.3f} {first * n / 22050:.3f}")'
}

for code in "${codes[@]}"; do
  pack="$source/voices/$code"
  declare -A said=()
  while IFS=$'\t' read -r name words; do
    case "$name" in ''|'#'*) continue ;; esac
    said[$name]="$words"
  done < "$pack/phrases.tsv"
  while IFS=$'\t' read -r name _; do
    case "$name" in ''|'#'*) continue ;; esac
    words="${said[$name]:-}"
    if [ -z "$words" ]; then faults+=("$code: $name is not in phrases.tsv"); continue; fi
    if [ "$words" = - ]; then
      [[ "$may_be_silent" == *" $name "* ]] || faults+=("$code: $name may not be left unsaid")
      [ ! -e "$pack/$name" ] || faults+=("$code: $name is not said but has a file")
      continue
    fi
    if [ ! -f "$pack/$name" ]; then faults+=("$code: $name has no file"); continue; fi
    "$voc_tool" info "$pack/$name" >/dev/null 2>&1 || { faults+=("$code: $name is no voice file"); continue; }
    if [[ "$name" =~ ^([1-9]|1[0-9]|20)\.voc$ ]]; then
      read -r length vowel < <(beat_of "$pack/$name")
      awk -v l="$length" -v v="$vowel" 'BEGIN {exit !(l <= 1.1 && v <= 0.35)}' ||
        faults+=("$code: $name lasts $length s, its vowel at $vowel s (at most 1.1 and 0.35)")
    fi
  done < "$source/src/speech/voice_words.tsv"
  unset said

  mkdir -p "$work/$code"
  cp "$pack/phrases.tsv" "$work/$code/"
  "$source/tools/make-voices-language" -t "$voc_tool" "$code" "$work/$code" > /dev/null
  for made in "$work/$code"/*; do
    name=$(basename "$made")
    [ "$name" = phrases.tsv ] && continue
    cmp -s "$made" "$pack/$name" || faults+=("$code: make-voices-language does not make the shipped $name")
  done
done
if [ ${#faults[@]} -gt 0 ]; then
  printf 'FAIL: %s\n' "${faults[@]}"
  exit 1
fi
echo "ok: ${codes[*]}"
