#!/usr/bin/env bash
# Installs what the web page needs, only what is missing: emscripten and the console font
# to build it, Node.js with npm for its terminal library; with --browser also chromium,
# for the browser tests.
set -euo pipefail
# (The console font comes from the build itself: see platform/fonts/CMakeLists.txt.)
packages=(emscripten fonts-dejavu-core cmake make g++ zlib1g-dev hershey-fonts-data)
[ "${1:-}" = "--browser" ] && packages+=(chromium)
# A Node.js from elsewhere (with its own npm) serves as well as Debian's.
command -v npm >/dev/null 2>&1 || packages+=(nodejs npm)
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
