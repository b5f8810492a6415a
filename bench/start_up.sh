#!/usr/bin/env bash
# The start of a run without a window: `talpore --version` and a small analyze, beside a
# C program that only prints a line (the machine's own floor for starting a process),
# timed by hyperfine.
# Usage: bench/start_up.sh [BUILD]   (BUILD defaults to build)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
printf '#include <stdio.h>\nint main(void) { puts("x"); return 0; }\n' > "$work/hello.c"
cc -O2 "$work/hello.c" -o "$work/hello"
hyperfine --warmup 50 --runs 500 --shell=none \
  --command-name "talpore --version" "$build/talpore --version" \
  --command-name "talpore analyze (report of 1/(s+1))" \
  "$build/talpore analyze --num 1 --den '1 1' --report" \
  --command-name "a C program printing a line" "$work/hello"
