#!/usr/bin/env bash
# The README's command blocks (the lines indented by four blanks) run as written, in
# order, in a folder of their own where build/talpore is the program just built: each
# must succeed. The set-up and build goals (./run, ./test, make, sudo) are left to the
# build itself and to CI, which run them; every other command calls the program as
# build/talpore, so that pasting the README works with nothing installed.
# usage: readme_commands_test.sh README PROGRAM
set -uo pipefail
readme=$1 program=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/talpore-readme-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/build"
ln -s "$program" "$work/build/talpore"

# Each command of the indented blocks on one line: continuation lines joined, comments
# after two blanks dropped; fenced blocks (the JSON examples) are not commands.
commands() {
  awk '
    /^```/ { fenced = !fenced; next }
    fenced { next }
    /^    / && (previous_blank || in_block) {
      in_block = 1
      line = substr($0, 5)
      sub(/  +# .*$/, "", line)
      if (pending != "") { line = pending " " line; sub(/^ +/, "", line) }
      if (line ~ /\\$/) { sub(/ *\\$/, "", line); pending = line; next }
      pending = ""
      print line
      next
    }
    { in_block = 0; previous_blank = ($0 ~ /^ *$/) }
  ' "$readme"
}

failures=0 ran=0
while IFS= read -r command; do
  case $command in
    ./run* | ./test* | make\ * | sudo\ *) continue ;;
  esac
  if [[ $command == *talpore* && $command != *build/talpore* ]]; then
    echo "FAIL: calls the program other than as build/talpore: $command"
    failures=$((failures + 1))
    continue
  fi
  ran=$((ran + 1))
  output=$(cd "$work" && bash -c "$command" 2>&1 </dev/null)
  status=$?
  if [ "$status" -ne 0 ]; then
    echo "FAIL (exit $status): $command"
    printf '%s\n' "$output" | tail -n 20
    failures=$((failures + 1))
  fi
done < <(commands)
# A change of layout that hid every command from this test would otherwise pass.
if [ "$ran" -eq 0 ]; then
  echo "FAIL: no command found in $readme"
  failures=1
fi
echo "$ran README commands run, $failures failed"
[ "$failures" -eq 0 ]
