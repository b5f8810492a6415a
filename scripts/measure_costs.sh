#!/usr/bin/env bash
# Measures the costs the README gives, on the machine it runs on (a fresh Debian for the
# README's figures): what each set of scripts/setup.sh would add (packages and megabytes,
# asked of apt without installing anything), and the CPU-seconds of building the program
# alone and of the whole build, in a scratch build folder that is removed afterwards.
# Usage: measure_costs.sh [--build]   (--build needs the base set installed; JOBS=N jobs)
set -euo pipefail
cd "$(dirname "$0")/.."
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)

# Packages and MB that installing these would add; nothing is installed (--assume-no).
would_add() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && { echo "0 packages, 0 MB"; return; }
  LC_ALL=C "${as_root[@]}" apt-get install --assume-no --no-install-recommends "${missing[@]}" 2>&1 |
    awk '/newly installed/ { n = $3 }
         /additional disk space/ { mb = $4; if ($5 == "kB") mb = mb / 1024; if ($5 == "GB") mb = mb * 1024 }
         END { printf "%d packages, %.0f MB\n", n, mb }'
}
"${as_root[@]}" apt-get -qq update
base=$(bash scripts/setup.sh --list)
echo "set-up (make run, make test): $(would_add $base)"
for set in bench fuzz deb "web browser"; do
  # shellcheck disable=SC2086
  echo "set-up $set (with the base set): $(would_add $base $(bash scripts/setup.sh $set --list))"
done

if [ "${1:-}" = --build ]; then
  scratch=$(mktemp -d "${TMPDIR:-/tmp}/talpore-measure.XXXXXX")
  trap 'rm -rf "$scratch"' EXIT
  cmake -S . -B "$scratch" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cpu() { local TIMEFORMAT='%U %S'; { time "$@" >/dev/null 2>&1; } 2>&1 | awk '{ printf "%.0f", $1 + $2 }'; }
  # Children's CPU time counts too: bash's time reports the whole command's.
  echo "CPU-seconds, the program alone (make run): $(cpu cmake --build "$scratch" -j "${JOBS:-$(nproc)}" --target talpore)"
  echo "CPU-seconds, the rest of the build (make test): $(cpu cmake --build "$scratch" -j "${JOBS:-$(nproc)}")"
fi
