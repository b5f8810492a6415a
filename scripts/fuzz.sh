#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang and the sanitizers, replays their seed
# corpora, then fuzzes each target for SECONDS (default 60), one after the other.
# Fails on any finding: the input is left in BUILD/findings/TARGET/ (crash-*, timeout-*),
# the log beside it. The corpus grown meanwhile stays in BUILD/corpus/TARGET/ for the
# next run. Usage: scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(convert roots time frequency session)
build="${FUZZ_BUILD:-build-fuzz}"
jobs="${JOBS:-$(nproc)}"

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALPORE_FUZZ=ON \
  -DCMAKE_CXX_COMPILER=clang++ -DTALPORE_WERROR=ON
cmake --build "$build" -j "$jobs"
(cd "$build" && ctest --output-on-failure -j "$jobs")

status=0
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  findings="$build/findings/$target"
  mkdir -p "$corpus" "$findings"
  case "$target" in
    convert) max_len=300 ;;   # a typed line and then some
    session) max_len=4096 ;;  # a few dozen answers
    *) max_len=1024 ;;
  esac
  dictionary=()
  [ -f "fuzz/$target.dict" ] && dictionary=(-dict="fuzz/$target.dict")
  echo "== $target: ${seconds} s"
  if nice -n 15 "$build/fuzz/${target}_fuzz" -max_total_time="$seconds" -timeout=30 \
    -max_len="$max_len" -print_final_stats=1 -artifact_prefix="$findings/" "${dictionary[@]}" \
    "$corpus" "fuzz/corpus/$target" >"$findings.log" 2>&1; then
    grep -E '^(Done|stat::number_of_executed_units)' "$findings.log" || true
  else
    echo "!! $target: finding (log $findings.log)"
    # What broke (without the stack frames) and where the input was written.
    grep -m1 -A30 -E 'invariant broken|runtime error|ERROR: (Address|Leak|libFuzzer)' \
      "$findings.log" | grep -v '^ *#[0-9]' | head -40 || tail -40 "$findings.log"
    grep -E 'Test unit written' "$findings.log" || true
    status=1
  fi
done
exit "$status"
