#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those missing, without
# a question on the way: apt runs non-interactive and quiet, its log is shown only if it
# fails. The console font is not among them: the build fetches that one file itself
# (platform/fonts/CMakeLists.txt), as its package would ask for a keyboard layout.
# Usage: setup.sh [bench] [fuzz] [web] [browser] [deb] [python] [--list]
#   bench, fuzz: also what the benchmarks or the fuzz targets need; web: what the web page
#   needs (emscripten, a font with the line-drawing characters, fonttools, npm); browser:
#   chromium, for the browser tests; deb: what make deb needs; python: the Python module
#   (make python) and its tests; --list: only name the packages.
set -euo pipefail
packages=(cmake g++ make pkg-config libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libpng-dev zlib1g-dev liblapack-dev hershey-fonts-data
  tmux xvfb xauth libx11-dev dash xdotool)
# talpore analyze: its command line, its JSON.
packages+=(libcli11-dev nlohmann-json3-dev)
# Only for `make bench`, which times talpore analyze beside a NumPy/SciPy script; SciPy
# alone is about a quarter of a fresh machine's download.
bench_packages=(hyperfine python3-scipy)
# Only for `make fuzz` and CI: clang with its sanitizer and libFuzzer runtimes.
fuzz_packages=(clang libclang-rt-14-dev)
# Only for `make web` and its browser tests; a Node.js from elsewhere (with its own npm)
# serves as well as Debian's.
# fonttools cuts the console font down to the program's characters, Brotli compresses.
web_packages=(emscripten fonts-dejavu-core fonttools python3-brotli)
command -v npm >/dev/null 2>&1 || web_packages+=(nodejs npm)
browser_packages=(chromium)
# Only for `make deb`: dpkg-shlibdeps and file find the package's dependencies; lintian
# checks the package.
deb_packages=(dpkg-dev file lintian)
# Only for `make python` and the Python tests (Debian's /usr/bin/python3): the module, a
# wheel built offline, the comparisons with NumPy/SciPy and the Dask example.
python_packages=(pybind11-dev python3-dev python3-numpy python3-scipy python3-pytest
  python3-dask python3-distributed python3-build python3-setuptools python3-wheel)
for arg in "$@"; do
  case $arg in
    bench) packages+=("${bench_packages[@]}") ;;
    fuzz) packages+=("${fuzz_packages[@]}") ;;
    web) packages+=("${web_packages[@]}") ;;
    browser) packages+=("${browser_packages[@]}") ;;
    deb) packages+=("${deb_packages[@]}") ;;
    python) packages+=("${python_packages[@]}") ;;
    --list) list=1 ;;
    *) echo "usage: $0 [bench] [fuzz] [web] [browser] [deb] [python] [--list]" >&2; exit 2 ;;
  esac
done
if [ -n "${list:-}" ]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi
installed() { dpkg-query -W -f='${Status}\n' "$@" 2>/dev/null | grep -c "install ok installed" || true; }
missing=()
for p in "${packages[@]}"; do
  [ "$(installed "$p")" -eq 1 ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "setup: ${missing[*]} must be installed, and that needs root or sudo" >&2
    exit 1
  fi
  as_root=(sudo)
fi
echo "setup: installing ${missing[*]} and what they need, for the build and the tests" \
  "(apt-get${as_root:+ with sudo}; a few minutes on a fresh system)"
# Asked here, on its own, so a password prompt is not lost in apt's output; sudo drops
# DEBIAN_FRONTEND, so env passes it on below.
if [ ${#as_root[@]} -ne 0 ] && ! sudo true; then
  echo "setup: sudo did not run; install the packages above as root, then try again" >&2
  exit 1
fi

# Size in KiB and count of the installed packages, to tell what this run added.
footprint() { dpkg-query -W -f='${db:Status-Abbrev} ${Installed-Size}\n' |
  awk '$1 == "ii" { n++; kib += $2 } END { print n + 0, kib + 0 }'; }
read -r packages_before kib_before < <(footprint)
log=$(mktemp "${TMPDIR:-/tmp}/talpore-setup.XXXXXX")
trap 'rm -f "$log"' EXIT
started=$SECONDS
if ! "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive bash -c '
    apt-get -qq update &&
    apt-get -qq install -y --no-install-recommends -o Dpkg::Use-Pty=0 "$@"' apt "${missing[@]}" \
    >"$log" 2>&1 </dev/null; then
  echo "setup: apt-get failed; the end of its output:" >&2
  tail -n 30 "$log" >&2
  exit 1
fi
read -r packages_after kib_after < <(footprint)
echo "setup: installed $((packages_after - packages_before)) packages" \
  "($(((kib_after - kib_before) / 1024)) MB) in $((SECONDS - started)) s"
