#!/bin/bash
# Records the English screens of the sessions in tests/fixtures/sessions/ as
# tests/fixtures/screens_en/SESSION.txt, the snapshot set the English screens test
# compares with: every wait's 25 rows under a "## NNNN" line, a chart as "## NNNN chart".
# Read what it wrote (git diff) before committing it.
#   bash scripts/record_english_screens.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$root/build}/talpore
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$root/tests/fixtures/screens_en"
for keys in "$root"/tests/fixtures/sessions/*.keys; do
  name=$(basename "$keys" .keys)
  # @yes stands for the language's yes key.
  sed 's/^@yes$/Y/' "$keys" > "$work/keys"
  rm -rf "$work/rec"
  "$program" --lang en --keys "$work/keys" --record "$work/rec" > /dev/null
  target=$root/tests/fixtures/screens_en/$name.txt
  : > "$target"
  for file in $(ls "$work/rec" | grep -E '\.(txt|png)$' | sort); do
    number=${file%.*}
    if [[ $file == *.png ]]; then
      echo "## $number chart" >> "$target"
    else
      echo "## $number" >> "$target"
      cat "$work/rec/$file" >> "$target"
    fi
  done
done
