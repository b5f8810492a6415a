#!/usr/bin/env bash
# The worked example of `talpore analyze` as one process, with and without its charts,
# beside the same work done by a small NumPy/SciPy script, timed in one hyperfine run.
# Usage: bench/analyze_vs_scipy.sh [BUILD]   (BUILD defaults to build)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
charts="$(mktemp -d)"
trap 'rm -rf "$charts"' EXIT
example=(analyze --num "1 2" --den "1 3 2" --gain 1 --loop closed --report --bode 0.01:4
  --step 10 --locus direct:30 --format json)
quoted="$(printf ' %q' "${example[@]}")"
hyperfine --warmup 5 --min-runs 30 --shell=none \
  --command-name "talpore analyze (JSON)" "$build/talpore$quoted" \
  --command-name "talpore analyze (JSON and the three PNG charts)" \
  "$build/talpore$quoted --charts $charts" \
  --command-name "NumPy/SciPy script (JSON, no charts)" "/usr/bin/python3 bench/analyze_scipy.py"
