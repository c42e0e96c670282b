# What the tests written as shell scripts share: a scratch folder removed on exit, a named
# check that counts its failures, and the ending that reports them.
#   . "$source/tests/support/ScriptChecks.sh"    (sets $work)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

check() {  # description, then a command that must succeed
  local what=$1
  shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}

finish() {  # the summary line, and the script's status
  echo "$((failures == 0 ? 1 : 0)) passed, $failures failed"
  [ "$failures" -eq 0 ]
}
