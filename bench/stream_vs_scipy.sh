#!/usr/bin/env bash
# Systems per second: `talpore analyze --systems` at one job and at all cores, beside a
# NumPy/SciPy loop in one process and a SciPy multiprocessing pool on all cores doing the
# same analyses (bench/stream_scipy.py), the README's analyses with --fields for the
# read-outs, on the same random stable systems; timed by hyperfine, ratios printed.
# Usage: bench/stream_vs_scipy.sh [BUILD] [SYSTEMS]   (build, 2000)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
count="${2:-2000}"
cores="$(nproc)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 bench/random_systems.py "$count" > "$work/systems.jsonl"
analyses="--report --bode 0.01:4 --step 10 --locus direct:30 --fields report,margins,step_metrics"
stream="$build/talpore analyze --systems $work/systems.jsonl $analyses"
scipy="/usr/bin/python3 bench/stream_scipy.py $work/systems.jsonl"
# The SciPy loop takes about 20 ms a system: one timed run of it is enough.
hyperfine --warmup 1 --runs 5 --shell=none --export-json "$work/talpore.json" \
  --command-name "talpore --jobs 1" "$stream --jobs 1" \
  --command-name "talpore --jobs $cores" "$stream --jobs $cores" \
  --command-name "SciPy pool of $cores" "$scipy --pool $cores"
hyperfine --runs 1 --shell=none --export-json "$work/scipy.json" \
  --command-name "SciPy loop" "$scipy"
/usr/bin/python3 - "$count" "$cores" "$work/talpore.json" "$work/scipy.json" <<'PY'
import json, sys
count, cores = int(sys.argv[1]), int(sys.argv[2])
runs = {r["command"]: r["mean"] for f in sys.argv[3:] for r in json.load(open(f))["results"]}
rate = {name: count / seconds for name, seconds in runs.items()}
for name, r in rate.items():
    print(f"{name:24s} {r:10.0f} systems/s")
one, many = rate["talpore --jobs 1"], rate[f"talpore --jobs {cores}"]
print(f"stream at 1 job / SciPy loop:              {one / rate['SciPy loop']:6.1f}x")
print(f"stream at {cores} jobs / SciPy pool of {cores}:      {many / rate[f'SciPy pool of {cores}']:6.1f}x")
print(f"stream at {cores} jobs / at 1 job:               {many / one:6.1f}x")
PY
