#!/usr/bin/env bash
# make install and make uninstall: the files CMake installs, and the folders it made for
# them, are listed one path a line (a folder with a / at its end) in
# PREFIX/share/talpore/installed-files; uninstall removes exactly those, folders only
# when nothing else was put in them meanwhile. DESTDIR is honoured as by
# CMake: it goes before every path, and the list holds the paths without it.
# Usage: install.sh install BUILD PREFIX | install.sh uninstall PREFIX
set -euo pipefail
destdir=${DESTDIR:-}
case ${1:-} in
  install)
    build=$2 prefix=$3
    log=$build/install.log
    # The folders there already, to tell which ones the install makes.
    before=$(mktemp)
    trap 'rm -f "$before"' EXIT
    [ -d "$destdir$prefix" ] && find "$destdir$prefix" -type d >"$before"
    if ! cmake --install "$build" --prefix "$prefix" >"$log" 2>&1; then
      cat "$log" >&2
      exit 1
    fi
    list=$destdir$prefix/share/talpore/installed-files
    mkdir -p "$(dirname "$list")"
    # The folders above each file, up to PREFIX, that were not there before.
    made_folders() {
      while IFS= read -r file; do
        folder=$(dirname "$file")
        while [ "${#folder}" -gt "${#prefix}" ] && ! grep -qxF "$destdir$folder" "$before"; do
          echo "$folder/"
          folder=$(dirname "$folder")
        done
      done | sort -ur
    }
    # CMake's manifest names each file with DESTDIR in front.
    { cat "$build/install_manifest.txt"; echo; echo "$list"; } |
      awk -v d="$destdir" 'NF { if (d != "" && index($0, d) == 1) $0 = substr($0, length(d) + 1); print }' \
      >"$list.new"
    made_folders <"$list.new" >"$list.folders"
    cat "$list.new" "$list.folders" >"$list"
    rm -f "$list.new" "$list.folders"
    echo "make install: $(grep -vc '/$' "$list") files under $destdir$prefix (the list: $list)"
    case ":$PATH:" in
      *":$prefix/bin:"*) ;;
      *) echo "$prefix/bin is not on PATH: add it (export PATH=\"$prefix/bin:\$PATH\"," \
        "e.g. in ~/.profile) to run talpore by name" ;;
    esac
    case $prefix in
      /usr | /usr/local) ;;
      *) echo "zsh completes talpore once $prefix/share/zsh/site-functions is in its fpath" ;;
    esac
    ;;
  uninstall)
    prefix=$2
    list=$destdir$prefix/share/talpore/installed-files
    if [ ! -f "$list" ]; then
      echo "make uninstall: nothing to do, no $list (PREFIX as for make install?)" >&2
      exit 1
    fi
    # The files first (the list last of them), then the folders, the deepest first.
    mapfile -t entries < <(grep -v '/$' "$list" | grep -vxF "${list#"$destdir"}"
      echo "${list#"$destdir"}"; grep '/$' "$list")
    count=0
    for entry in "${entries[@]}"; do
      case $entry in
        */) rmdir --ignore-fail-on-non-empty -- "$destdir$entry" 2>/dev/null || true ;;
        *) rm -f -- "$destdir$entry" && count=$((count + 1)) ;;
      esac
    done
    echo "make uninstall: removed $count files under $destdir$prefix"
    ;;
  *)
    echo "usage: $0 install BUILD PREFIX | $0 uninstall PREFIX" >&2
    exit 2
    ;;
esac
