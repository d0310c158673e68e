#!/usr/bin/env bash
# The shipped voices heard through a speech recogniser: every file as its own
# words with no silence added, every number word also with the number grammar,
# and single digits long enough for a small child to catch. Then the check
# itself: a parent's recording that says the wrong word is caught.
set -euo pipefail
voc_tool=$1 source=$2
check="$source/tools/check-voices"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if ! "$check" -t "$voc_tool" "$source/voices" > "$work/table"; then
  cat "$work/table"
  echo "FAIL: some shipped voices are not heard as their words"
  exit 1
fi
cat "$work/table"
listed=$(grep -c -v -e '^#' -e '^$' "$source/voices/phrases.tsv")
grep -q "check-voices: $listed files in" "$work/table" || { echo "FAIL: not every listed file was checked"; exit 1; }
# Every number word went through both grammars.
for n in $(seq 0 20); do
  grep -E "^$n\.voc " "$work/table" | grep -q -v ' - ' || { echo "FAIL: $n.voc was not checked with the number grammar"; exit 1; }
done
short=$(awk '$1 ~ /^[0-9]\.voc$/ && $(NF-5) < 0.40 {print $1, $(NF-5)}' "$work/table")
[ -z "$short" ] || { echo "FAIL: single digits shorter than 0.40 s: $short"; exit 1; }

# A data directory: the parent's "three" is fine, their "seven" says "eight",
# and phone.no is no voice. Only the two voices are checked; one is a miss.
data="$work/data"
mkdir "$data"
cp "$source/voices/3.voc" "$data/3.voc"
cp "$source/voices/8.voc" "$data/7.voc"
echo 555-1212 > "$data/phone.no"
if "$check" -t "$voc_tool" "$data" > "$work/parent"; then
  cat "$work/parent"; echo "FAIL: a recording of the wrong word passed"; exit 1
fi
cat "$work/parent"
grep -q -E '^3\.voc .* ok$' "$work/parent" || { echo "FAIL: the right recording was not passed"; exit 1; }
grep -q -E '^7\.voc .*eight.* MISS$' "$work/parent" || { echo "FAIL: the wrong recording was not named"; exit 1; }
grep -q 'check-voices: 2 files in' "$work/parent" || { echo "FAIL: files that are not voices were checked"; exit 1; }
echo "ok"
