#!/usr/bin/env bash
# make-artwork and animora-tour: --help prints the usage and exits 0 writing nothing; an
# unknown option or a wrong count of names prints the usage on stderr and exits 2.
#   ToolOptionsTest.sh SOURCE_DIR TOOL...
set -u
source=$1
shift
. "$source/tests/support/ScriptChecks.sh"
cd "$work"

for tool in "$@"; do
  name=$(basename "$tool")
  out=$("$tool" --help 2>/dev/null)
  check "$name --help exits 0" test $? -eq 0
  check "$name --help prints its usage" grep -q "^usage: $name" <<<"$out"
  check "$name --help writes nothing" test -z "$(ls -A)"
  err=$("$tool" --bogus out 2>&1 >/dev/null)
  check "$name --bogus exits 2" test $? -eq 2
  check "$name names the unknown option" grep -q "unknown option --bogus" <<<"$err"
  "$tool" a b c >/dev/null 2>&1
  check "$name with three folders exits 2" test $? -eq 2
  check "$name on a misuse writes nothing" test -z "$(ls -A)"
done
finish
