#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those missing.
set -euo pipefail
packages=(cmake g++ make pkg-config libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libpng-dev zlib1g-dev liblapack-dev console-setup-linux hershey-fonts-data
  tmux xvfb xauth libx11-dev dash)
# talpore analyze: its command line, its JSON; hyperfine and SciPy for its benchmark.
packages+=(libcli11-dev nlohmann-json3-dev hyperfine python3-scipy)
# The fuzz targets (make fuzz, CI): clang with its sanitizer and libFuzzer runtimes.
packages+=(clang libclang-rt-14-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
