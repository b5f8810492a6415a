#!/usr/bin/env bash
# The analyses take their elementary functions from the math layer (numeric/portable_math.h),
# never from the C library, whose last bits differ between the host and the web page: one
# such call and the page's export is no longer the same bytes as talpore analyze.
# Usage: library_math_calls_test.sh SOURCE_DIR
set -euo pipefail
cd "$1"
calls='std::(exp|exp2|expm1|log|log10|log2|log1p|sin|cos|tan|asin|acos|atan|atan2|sinh|cosh|tanh|hypot|pow|cbrt|polar|arg|norm)\('
found=$(grep -rnE "$calls" --include='*.cpp' --include='*.h' numeric frequency time locus model report batch |
  grep -v '^numeric/portable_' || true)
if [ -n "$found" ]; then
  echo "C library math in the analyses (use numeric/portable_math.h):"
  echo "$found"
  exit 1
fi
