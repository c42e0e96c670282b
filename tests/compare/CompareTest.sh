#!/usr/bin/env bash
# The comparison's own machinery on the stand-in: what surface-capture records, and what
# compare-surfaces lets pass and what it fails (the comparison with Windows itself runs
# under Wine, scripts/test-windows).
#   CompareTest.sh SURFACE_CAPTURE COMPARE_SURFACES SOURCE_DIR
set -u
capture=$1
compare=$2
source=$3
. "$source/tests/support/ScriptChecks.sh"
listed() {  # the --list line of record $2 in folder $1
  "$compare" --list "$1" | grep "^$2: "
}

mkdir -p "$work/in/res" "$work/in/inputs"
cp "$source/res/banner.gif" "$work/in/res/"
cp "$source/tests/compare/inputs/still.bmp" "$work/in/inputs/"
printf 'not a picture' > "$work/in/inputs/text.gif"
cd "$work/in"
timeout 60 "$capture" "$work/a" res/banner.gif inputs/still.bmp inputs/text.gif
check "capture exit code" test $? -eq 0
check "the banner: the load, then each of its 38 frames once" \
  test "$(listed "$work/a" res/banner.gif)" = "res/banner.gif: 38 frame(s), 218 x 80, StartAnimation 0, captured $(seq -s, -1 37)"
check "a still: the load, then the picture drawn" \
  test "$(listed "$work/a" inputs/still.bmp)" = "inputs/still.bmp: one picture, 24 x 16, StartAnimation 1, captured -1,0"
check "what is no picture has a record too" test "$(listed "$work/a" inputs/text.gif)" = "inputs/text.gif: not loaded"
timeout 60 "$capture" --max-frames 5 "$work/capped" res/banner.gif
check "--max-frames 5 keeps the first five frames" \
  test "$(listed "$work/capped" res/banner.gif)" = "res/banner.gif: 38 frame(s), 218 x 80, StartAnimation 0, captured -1,0,1,2,3,4"
timeout 60 "$capture" "$work/missing" inputs/nothing-here.gif >/dev/null 2>&1
check "an input that cannot be read fails the run" test $? -ne 0
cd "$work"

# Listing lines: name, kind, reason.
printf '# nothing differs\n' > none.txt
printf 'inputs/still.bmp pixels one pixel was changed by hand\n' > pixels.txt
printf 'inputs/still.bmp pixels<=0 one pixel was changed by hand\n' > bound.txt
printf 'inputs/still.bmp load it is said to load on one side only\n' > kind.txt
printf 'res/banner.gif pixels said to differ, but does not\n' > stale.txt
printf 'elsewhere/absent.gif load a suite that is not here\n' > absent.txt
printf 'inputs/still.bmp sometimes\n' > bad.txt

cp -r a b
"$compare" none.txt a b > same.log
check "two like runs pass" test $? -eq 0
check "and say so" grep -q '^3 input(s): 3 the same on both, 0 differ as listed$' same.log
"$compare" absent.txt a b >/dev/null
check "a listed input of a folder without records is passed over" test $? -eq 0
"$compare" stale.txt a b > stale.log
check "a listed input that agrees fails" grep -q '^FAILED res/banner.gif: listed (line 1) as a pixels difference, but the two agree$' stale.log
"$compare" bad.txt a b > bad.log
check "a listing line without kind and reason fails" grep -q '^FAILED: bad.txt:1: want NAME' bad.log

# One pixel of the drawn still (after the load's capture: 36 bytes of header, 8 of capture
# header and 24 x 16 pixels, then 8 more): its blue byte, 0x20, made 0x40.
printf '\100' | dd of=b/inputs/still.bmp.surface bs=1 seek=1588 conv=notrunc status=none
"$compare" none.txt a b > changed.log
check "a changed pixel fails, told where" \
  grep -q '^FAILED inputs/still.bmp: pixels difference not listed: frame 0: 1 of 384 pixels, by up to' changed.log
"$compare" pixels.txt a b > listed.log
check "listed as a pixels difference, it passes with its reason" grep -q '^    because one pixel was changed by hand$' listed.log
"$compare" bound.txt a b > bound.log
check "a bound it exceeds fails" grep -q '^FAILED inputs/still.bmp: pixels differ by 32, more than the 0 listed' bound.log
"$compare" kind.txt a b > kind.log
check "a difference of another kind than listed fails" grep -q 'listed as a load difference, but it is a pixels difference' kind.log

# An input the capture program died on is marked in place of its record.
cp -r a c
rm c/inputs/text.gif.surface
echo "the Windows run died on it (a page fault)" > c/inputs/text.gif.crashed
printf 'inputs/text.gif crash it dies there\n' > crash.txt
"$compare" none.txt a c > crashed.log
check "a crash not listed fails, told how" \
  grep -q '^FAILED inputs/text.gif: crash difference not listed: on Windows: the Windows run died on it (a page fault)$' crashed.log
"$compare" crash.txt a c > crash.log
check "a listed crash passes" test $? -eq 0
check "and is counted as such" grep -q '^3 input(s): 2 the same on both, 1 differ as listed (crash 1)$' crash.log

rm b/inputs/text.gif.surface
"$compare" none.txt a b > lost.log
check "a record missing on one side fails" grep -q '^FAILED inputs/text.gif: no record from Windows$' lost.log

finish
