#!/usr/bin/env bash
# Runs a program as a foreground job of its own on the terminal, so that Ctrl-C reaches
# the program alone: it ends (code 130) and the make that started it goes on instead of
# being interrupted too. Ctrl-Z stops the program, then this script and its make with it;
# `fg` in the user's shell brings all back, the program in front.
# Usage: foreground.sh PROGRAM [ARGUMENT...]
if [ -t 0 ] && [ -t 2 ]; then
  set -m
fi
"$@"
status=$?
while [ -n "$(jobs -s)" ]; do
  kill -TSTP 0
  fg >/dev/null
  status=$?
done
exit $status
