#!/usr/bin/env bash
# The suite's temporary folder, around the whole run:
#   temporary_folder.sh prepare DIR   makes DIR exist and empty before the first test;
#   temporary_folder.sh check DIR     after the last one names what a test left behind,
#     files in DIR or processes still running with DIR as their TMPDIR (a tmux or X
#     server), ends those, removes DIR, and fails if there was anything.
set -uo pipefail
step=${1:-} folder=${2:-}
[ -n "$folder" ] || { echo "usage: $0 prepare|check DIR" >&2; exit 2; }

# Processes of ours that inherited the folder; a server told to quit may take a moment.
stray_processes() {
  local environ pid
  for environ in /proc/[0-9]*/environ; do
    pid=${environ#/proc/}
    pid=${pid%/environ}
    grep -qzxF "TMPDIR=$folder" "$environ" 2>/dev/null && echo "$pid"
  done
}

case $step in
prepare)
  rm -rf "$folder" && mkdir -p "$folder"
  ;;
check)
  status=0
  for _ in $(seq 50); do
    strays=$(stray_processes)
    [ -z "$strays" ] && break
    sleep 0.1
  done
  if [ -n "$strays" ]; then
    echo "Processes left running by the tests:"
    for pid in $strays; do
      echo "  $pid $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)"
      kill "$pid" 2>/dev/null
    done
    status=1
  fi
  if [ ! -d "$folder" ]; then
    echo "The temporary folder $folder is gone: a test removed it"
    exit 1
  fi
  left=$(cd "$folder" && find . -mindepth 1 -maxdepth 2 | sort)
  rm -rf "$folder"
  if [ -n "$left" ]; then
    echo "Left in $folder by the tests:"
    echo "$left" | sed 's|^\./|  |'
    status=1
  fi
  [ $status -eq 0 ] && echo "Nothing left in $folder"
  exit $status
  ;;
*)
  echo "usage: $0 prepare|check DIR" >&2
  exit 2
  ;;
esac
