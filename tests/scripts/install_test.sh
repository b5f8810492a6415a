#!/usr/bin/env bash
# make install and make uninstall (scripts/install.sh) below a DESTDIR of their own: the
# program, its manual page and completions land where users expect them and work, and
# uninstall takes away exactly what install put, a file already there and folders that
# were there before kept.
# usage: install_test.sh INSTALL_SCRIPT BUILD
set -uo pipefail
install=$1 build=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/talpore-install-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

export DESTDIR=$work/dest
prefix=/home/someone/.local
root=$DESTDIR$prefix
mkdir -p "$root/bin" "$root/share/man"
echo keep >"$root/bin/other-program"
before=$(cd "$DESTDIR" && find . | sort)

bash "$install" install "$build" "$prefix" >"$work/out" 2>&1 || fail "install: $(cat "$work/out")"
for file in bin/talpore share/man/man1/talpore.1.gz share/bash-completion/completions/talpore \
  share/zsh/site-functions/_talpore share/talpore/installed-files; do
  [ -f "$root/$file" ] || fail "not installed: $file"
done
[ "$("$root/bin/talpore" --version)" = "talpore 1.0.0" ] || fail "the installed program does not run"
gzip -t "$root/share/man/man1/talpore.1.gz" || fail "the manual page is not gzip"
grep -q "$prefix/bin is not on PATH" "$work/out" || fail "no word that PREFIX/bin is not on PATH"
# The listed paths are without DESTDIR, as the files will be once the folder is copied.
grep -q "^$prefix/bin/talpore$" "$root/share/talpore/installed-files" || fail "list without the program"
grep -q "$DESTDIR" "$root/share/talpore/installed-files" && fail "DESTDIR in the list"

# The bash completion offers the options of talpore analyze, and its --loop's values.
complete_words() {
  bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _talpore
    printf "%s\n" "${COMPREPLY[@]}"' bash "$root/share/bash-completion/completions/talpore" "$@"
}
[ "$(complete_words talpore analyze --lo | tr '\n' ' ')" = "--loop --locus " ] ||
  fail "completion of --lo: $(complete_words talpore analyze --lo)"
[ "$(complete_words talpore analyze --loop c)" = "closed" ] || fail "completion of --loop c"
[ "$(complete_words talpore an)" = "analyze" ] || fail "completion of an"

bash "$install" uninstall "$prefix" >"$work/out" 2>&1 || fail "uninstall: $(cat "$work/out")"
after=$(cd "$DESTDIR" && find . | sort)
[ "$before" = "$after" ] || fail "uninstall left or took: $(diff <(echo "$before") <(echo "$after"))"
bash "$install" uninstall "$prefix" >/dev/null 2>&1 && fail "a second uninstall claims to work"
[ "$failures" -eq 0 ]
