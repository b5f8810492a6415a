#!/usr/bin/env bash
# scripts/setup.sh against stand-ins for sudo, apt-get, dpkg-query and id, so that what
# a new machine meets can be played without root: the stand-in sudo resets the
# environment as the real one does, which is how DEBIAN_FRONTEND once got lost.
# usage: setup_test.sh SETUP_SCRIPT
set -uo pipefail
setup=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/talpore-setup-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0

fail() { echo "FAIL [$case_name] $*"; failures=$((failures + 1)); }

# A machine: the packages installed, whether we are root, what sudo and apt-get do.
# Only the stand-ins and a few plain tools are on PATH, so no real sudo or apt is reached.
make_machine() {
  rm -rf "$work/machine" && mkdir -p "$work/machine/bin" "$work/machine/tmp"
  local m=$work/machine
  for tool in bash env grep awk mktemp rm tail cat touch true; do
    ln -s "$(type -P $tool)" "$m/bin/$tool"
  done
  printf '%s\n' "$@" >"$m/installed"
  cat >"$m/bin/id" <<EOF
#!/bin/bash
echo \$(cat "$m/uid")
EOF
  cat >"$m/bin/dpkg-query" <<EOF
#!/bin/bash
# -W -f=FORMAT [PACKAGE]: a status per package asked for, or every package with its size.
if [ \$# -eq 3 ]; then
  grep -qx "\$3" "$m/installed" && echo "install ok installed" || exit 1
else
  while read -r p; do [ -n "\$p" ] && echo "ii  2048"; done <"$m/installed"
fi
EOF
  cat >"$m/bin/sudo" <<EOF
#!/bin/bash
echo "[sudo \$*]" >>"$m/events"
[ -e "$m/sudo-refuses" ] && { echo "sudo: a terminal is required" >&2; exit 1; }
exec env -i PATH="\$PATH" "\$@"
EOF
  cat >"$m/bin/apt-get" <<EOF
#!/bin/bash
echo "[apt-get \$* DEBIAN_FRONTEND=\${DEBIAN_FRONTEND:-}]" >>"$m/events"
echo "Reading database ... 100%"
[ -e "$m/apt-fails" ] && { echo "E: Unable to locate package no-such-package"; exit 100; }
if [ "\$2" = install ]; then
  shift 2
  while [ \$# -gt 0 ]; do
    case \$1 in -o) shift ;; -*) ;; *) echo "\$1" >>"$m/installed" ;; esac
    shift
  done
  printf 'dependency-%s\n' 1 2 3 >>"$m/installed"
fi
EOF
  chmod +x "$m/bin/"{id,dpkg-query,sudo,apt-get}
  echo 1000 >"$m/uid"
  : >"$m/events"
}

run_setup() {
  PATH="$work/machine/bin" TMPDIR="$work/machine/tmp" bash "$setup" "$@" >"$work/out" 2>&1 </dev/null
  status=$?
}

expect_status() { [ "$status" -eq "$1" ] || fail "exit code $status, not $1: $(cat "$work/out")"; }
expect_output() { grep -qF -- "$1" "$work/out" || fail "no '$1' in: $(cat "$work/out")"; }
expect_event() { grep -qF -- "$1" "$work/machine/events" || fail "no '$1' among: $(cat "$work/machine/events")"; }
expect_no_event() { ! grep -qF -- "$1" "$work/machine/events" || fail "'$1' happened: $(cat "$work/machine/events")"; }
expect_no_leftovers() {
  [ -z "$(ls -A "$work/machine/tmp")" ] || fail "left in TMPDIR: $(ls -A "$work/machine/tmp")"
}
# The script's own list, so a package added there needs no edit here.
mapfile -t all_packages < <(bash "$setup" --list)
[ "${all_packages[0]:-}" = cmake ] && [ "${all_packages[1]:-}" = "g++" ] ||
  { echo "FAIL: setup.sh --list does not start with cmake g++: ${all_packages[*]}"; exit 1; }

case_name="everything installed: silent, no sudo"
make_machine "${all_packages[@]}"
run_setup
expect_status 0
[ ! -s "$work/out" ] || fail "said: $(cat "$work/out")"
[ ! -s "$work/machine/events" ] || fail "ran: $(cat "$work/machine/events")"

case_name="a normal user: says what and why, then sudo, then a quiet apt and one summary"
make_machine "${all_packages[@]:2}"
run_setup
expect_status 0
head -n 1 "$work/out" | grep -q "^setup: installing cmake g++ .*for the build and the tests" ||
  fail "first line: $(head -n 1 "$work/out")"
[ "$(head -n 1 "$work/machine/events")" = "[sudo true]" ] ||
  fail "sudo was not asked first, on its own: $(cat "$work/machine/events")"
expect_event "[apt-get -qq update DEBIAN_FRONTEND=noninteractive]"
expect_event "-y --no-install-recommends -o Dpkg::Use-Pty=0 cmake g++ DEBIAN_FRONTEND=noninteractive]"
# two named packages and three dependencies, 2 MiB each
[ "$(tail -n 1 "$work/out" | sed 's/ in [0-9]* s$//')" = "setup: installed 5 packages (10 MB)" ] ||
  fail "last line: $(tail -n 1 "$work/out")"
[ "$(wc -l <"$work/out")" -eq 2 ] || fail "more than two lines: $(cat "$work/out")"
expect_no_leftovers

case_name="the benchmarks' packages come only with bench"
make_machine "${all_packages[@]}"
mapfile -t with_bench < <(bash "$setup" bench --list)
[ ${#with_bench[@]} -gt ${#all_packages[@]} ] || fail "bench adds nothing: ${with_bench[*]}"
run_setup bench
expect_status 0
expect_event "install -y --no-install-recommends -o Dpkg::Use-Pty=0 ${with_bench[*]:${#all_packages[@]}} "
make_machine "${with_bench[@]}"
run_setup bench
expect_status 0
[ ! -s "$work/machine/events" ] || fail "ran: $(cat "$work/machine/events")"

case_name="root: no sudo, the variable still reaches apt"
make_machine make
echo 0 >"$work/machine/uid"
run_setup
expect_status 0
expect_no_event "[sudo"
expect_event "install -y --no-install-recommends -o Dpkg::Use-Pty=0 cmake g++ pkg-config"
expect_event "DEBIAN_FRONTEND=noninteractive]"

case_name="apt fails: its last lines are shown, nothing is left"
make_machine "${all_packages[@]:1}"
touch "$work/machine/apt-fails"
run_setup
expect_status 1
expect_output "setup: apt-get failed"
expect_output "E: Unable to locate package no-such-package"
expect_no_leftovers

case_name="sudo cannot ask (no terminal): a plain message, apt never runs"
make_machine "${all_packages[@]:1}"
touch "$work/machine/sudo-refuses"
run_setup
expect_status 1
expect_output "setup: sudo did not run"
expect_no_event "[apt-get"

case_name="neither root nor sudo"
make_machine "${all_packages[@]:1}"
rm "$work/machine/bin/sudo"
run_setup
expect_status 1
expect_output "needs root or sudo"
expect_no_event "[apt-get"

[ "$failures" -eq 0 ] && echo "setup.sh: every case passed"
exit $((failures > 0))
