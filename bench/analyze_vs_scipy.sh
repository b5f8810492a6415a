#!/usr/bin/env bash
# The worked example of `talpore analyze` as one process, with and without its charts,
# beside the same work done by a small NumPy/SciPy script, timed in one hyperfine run;
# then `--bode` alone on 600 points beside scipy.signal.freqs, as processes and in process
# (the whole request and the response alone, each as a ratio to SciPy).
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
bode=(analyze --num "0.5 -1 2 3" --den "1 26.1 139.94 393.964 745.0955 857.53975 426.33325 34.765"
  --bode 0.0001:6 --format json)
hyperfine --warmup 5 --min-runs 30 --shell=none \
  --command-name "talpore analyze --bode (600 points, JSON)" "$build/talpore$(printf ' %q' "${bode[@]}")" \
  --command-name "scipy.signal.freqs, dB and phase (600 points, JSON)" \
  "/usr/bin/python3 bench/bode_scipy.py --json"
/usr/bin/python3 bench/bode_vs_scipy.py "$build"
