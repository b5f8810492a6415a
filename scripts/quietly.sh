#!/usr/bin/env bash
# Runs a command with its output kept in LOG, shown (the last 60 lines) only when the
# command fails; the command's exit code is returned.
# Usage: quietly.sh LOG COMMAND [ARGUMENT...]
log=$1
shift
if "$@" >"$log" 2>&1 </dev/null; then
  exit 0
else
  status=$?
  echo "$* failed; the end of its output ($log):" >&2
  tail -n 60 "$log" >&2
  exit $status
fi
