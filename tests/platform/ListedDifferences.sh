#!/usr/bin/env bash
# Runs a test program of the Windows build under Wine (scripts/wine-run) and holds its failures
# to a listing of the known differences from the stand-in, one line per test and difference:
#
#     Suite.Test  REASON...
#
# A listed test that fails is reported with its reason; a failure not listed, or a listed test
# that passes, fails the run, unless its reason starts with "at times:" (a difference Wine shows
# on some runs only). Lines starting with '#' are comments.
#   ListedDifferences.sh PROGRAM LISTING
set -uo pipefail
program=$1
listing=$2
here=$(cd "$(dirname "$0")" && pwd)
log=$(mktemp)
trap 'rm -f "$log"' EXIT

"$here/../../scripts/wine-run" "$program" >"$log" 2>&1
code=$?
if ! grep -q '^\[==========\] .* ran\.' "$log"; then
  cat "$log"
  echo "ListedDifferences: $(basename "$program") did not finish (exit code $code)" >&2
  exit 1
fi

declare -A reasons=() sometimes=()
while IFS= read -r line; do
  [[ -z "${line// }" || $line == \#* ]] && continue
  name=${line%%[[:space:]]*}
  reason=$(sed 's/^[^[:space:]]*[[:space:]]*//' <<<"$line")
  if [ -z "$reason" ]; then echo "ListedDifferences: $listing: want TEST REASON: $line" >&2; exit 1; fi
  reasons[$name]+="${reasons[$name]:+; }${reason#at times: }"
  [[ $reason == "at times: "* ]] && sometimes[$name]=1
done <"$listing"

ok=0
declare -A failed=()
while IFS= read -r name; do failed[$name]=1; done < <(sed -n 's/^\[  FAILED  \] \([^ ]*\) (.*/\1/p' "$log")
passed=$(grep -c '^\[       OK \]' "$log" || true)
for name in "${!failed[@]}"; do
  if [ -n "${reasons[$name]:-}" ]; then
    echo "listed $name: fails here, because ${reasons[$name]}"
  else
    # The failure's own lines, from the test's start to its end.
    sed -n "/^\[ RUN      \] $name\$/,/^\[  FAILED  \] $name (/p" "$log"
    echo "FAILED $name: fails here and is not listed"
    ok=1
  fi
done
for name in "${!reasons[@]}"; do
  if [ -z "${failed[$name]:-}" ] && [ -n "${sometimes[$name]:-}" ]; then
    echo "listed $name: passes here this time; at times it fails, because ${reasons[$name]}"
  elif [ -z "${failed[$name]:-}" ]; then
    echo "FAILED $name: listed, but it passes (or is not in the program)"
    ok=1
  fi
done
echo "$(basename "$program"): $passed passed, ${#failed[@]} failed$([ $ok -eq 0 ] && echo ", each as listed" || echo "; FAILED")"
exit $ok
