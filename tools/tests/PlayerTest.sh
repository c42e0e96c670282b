#!/usr/bin/env bash
# The command-line player: what it writes for animations and stills, and how it fails.
#   PlayerTest.sh PLAYER SOURCE_DIR
set -u
player=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

check() {  # description, then a command that must succeed
  local what=$1
  shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}

# One loop of the banner: one PNG and one line per frame, each line: index rect disposal wait.
"$player" "$source/res/banner.gif" "$work/banner" >/dev/null
check "banner exit code" test $? -eq 0
check "banner writes 38 frames" test "$(ls "$work/banner"/frame-*.png | wc -l)" -eq 38
check "banner lists 38 frames" test "$(wc -l < "$work/banner/frames.txt")" -eq 38
# The banner's frames cover rectangles of their own, so only the form of the line is fixed.
check "first line is frame 0 with its rectangle, disposal 2, 100 ms" \
  grep -Eq '^0( [0-9]+){4} 2 100$' <(head -n 1 "$work/banner/frames.txt")
check "frames are numbered in order" test "$(cut -d' ' -f1 "$work/banner/frames.txt" | tr '\n' ' ')" = \
  "$(seq -s' ' 0 37) "
check "a frame is a 218 x 80 PNG" test "$(head -c 24 "$work/banner/frame-0001.png" | od -An -tx1 -j16 | tr -d ' \n')" = \
  "000000da00000050"

# Counts: --frames stops early, --loops plays on past the wrap.
"$player" --frames 3 "$source/res/title.gif" "$work/three" >/dev/null
check "--frames 3" test "$(ls "$work/three"/frame-*.png | wc -l)" -eq 3
"$player" --loops 2 "$source/res/credit.gif" "$work/loops" >/dev/null
check "--loops 2 plays 14 frames" test "$(wc -l < "$work/loops/frames.txt")" -eq 14
check "the wrap goes back to frame 0" test "$(sed -n 8p "$work/loops/frames.txt" | cut -d' ' -f1)" = 0

# A still picture gives one file.
printf 'GIF89a\002\000\001\000\200\000\000\377\000\000\000\000\377\054\000\000\000\000\002\000\001\000\000\002\002\104\001\000\073' \
  > "$work/still.gif"
"$player" "$work/still.gif" "$work/still" >/dev/null
check "a still gives one frame" test "$(ls "$work/still"/frame-*.png | wc -l)" -eq 1

# Failures: a message and a non-zero exit.
expect_failure() {  # description, expected text, player arguments
  local what=$1 text=$2
  shift 2
  local out
  out=$("$player" "$@" 2>&1)
  local status=$?
  check "$what fails" test $status -ne 0
  check "$what says so" grep -q -- "$text" <<<"$out"
}
expect_failure "no arguments" "usage:"
expect_failure "a bad count" "needs a positive count" --frames 0 "$work/still.gif" "$work/x"
expect_failure "a missing file" "cannot read" "$work/none.gif" "$work/x"
printf 'hello, this is no picture' > "$work/text.gif"
expect_failure "a file that is no picture" "not a picture" "$work/text.gif" "$work/x"
printf 'GIF89a\002\000\002\000\000\000\000\073' > "$work/empty.gif"
expect_failure "a GIF without frames" "no frame" "$work/empty.gif" "$work/x"

echo "$((failures == 0 ? 1 : 0)) passed, $failures failed"
[ $failures -eq 0 ]
