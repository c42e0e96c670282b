#!/usr/bin/env bash
# The command-line player: what it writes for animations and stills, and how it fails.
#   PlayerTest.sh PLAYER SOURCE_DIR
set -u
player=$1
source=$2
. "$source/tests/support/ScriptChecks.sh"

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
expect_failure "a bad count" "needs a count from 1 to 1000000" --frames 0 "$work/still.gif" "$work/x"
printf 'hello, this is no picture' > "$work/text.gif"
expect_failure "a file that is no picture" "not a picture" "$work/text.gif" "$work/x"
printf 'GIF89a\002\000\002\000\000\000\000\073' > "$work/empty.gif"
expect_failure "a GIF without frames" "no frame" "$work/empty.gif" "$work/x"


# Options: exclusive ones, unknown ones, and the limits the usage names.
expect_failure "--frames with --loops" "exclude each other" --frames 2 --loops 2 "$work/still.gif" "$work/x"
expect_failure "an unknown option" "unknown option --bogus" --bogus "$work/still.gif" "$work/x"
check "the usage gives the limits" grep -q "1 to 1000000" <("$player" --help)

# Input that is no plain file fails at once with one line naming it and the reason.
one_line_failure() {  # description, expected text, player arguments
  local what=$1 text=$2
  shift 2
  local out status
  out=$(timeout 20 "$player" "$@" 2>&1 </dev/null)
  status=$?
  check "$what fails" test $status -eq 1
  check "$what says so in one line" test "$(wc -l <<<"$out")" -eq 1
  check "$what names the reason" grep -q -- "$text" <<<"$out"
}
one_line_failure "a directory" "cannot read $work: a directory" "$work" "$work/x"
one_line_failure "a device" "/dev/zero: not a regular file" /dev/zero "$work/x"
mkfifo "$work/fifo"
one_line_failure "a FIFO without a writer" "fifo: not a regular file" "$work/fifo" "$work/x"
truncate -s 2M "$work/big.gif"
one_line_failure "a file past the input limit" "larger than the input limit of 1 MiB" --max-input 1 "$work/big.gif" "$work/x"
out=$(head -c 3000000 /dev/zero | timeout 20 "$player" --max-input 1 - "$work/x" 2>&1)
check "standard input past the limit" grep -q "standard input: larger than the input limit" <<<"$out"
"$player" - "$work/piped" <"$source/res/title.gif" >/dev/null
check "a GIF on standard input plays" test "$(ls "$work/piped"/frame-*.png | wc -l)" -eq 5
one_line_failure "a missing file" "none.gif: No such file or directory" "$work/none.gif" "$work/x"
# A logical screen of 65535 x 65535; and a 1024 x 1024 image over a budget of 1 MiB.
printf 'GIF89a\377\377\377\377\200\000\000\377\000\000\000\000\377\054\000\000\000\000\002\000\001\000\000\002\002\104\001\000\073' \
  > "$work/huge.gif"
one_line_failure "a picture larger than a surface can be" "huge.gif: too large: 65535 x 65535" "$work/huge.gif" "$work/x"
printf 'GIF89a\000\004\000\004\200\000\000\377\000\000\000\000\377\054\000\000\000\000\000\004\000\004\000\002\002\104\001\000\073' \
  > "$work/square.gif"
one_line_failure "a frame over the budget" "square.gif: too large: 1024 x 1024" --budget 1 "$work/square.gif" "$work/x"
"$player" --budget 4 "$work/square.gif" "$work/square" >/dev/null
check "the same frame within the budget" test -s "$work/square/frame-0001.png"

# Writing: a failed load leaves OUTDIR as it was; a new run replaces the frames of the last
# one and nothing else; no reader sees a part-written file.
"$player" "$work/text.gif" "$work/banner" 2>/dev/null
check "a failed load keeps the earlier frames.txt" test "$(wc -l < "$work/banner/frames.txt")" -eq 38
touch "$work/banner/notes.txt" "$work/banner/frame-notes.png"
"$player" --frames 3 "$source/res/banner.gif" "$work/banner" >/dev/null
check "a shorter run leaves only its own frames" test "$(ls "$work/banner"/frame-[0-9]*.png | wc -l)" -eq 3
check "the shorter run's list" test "$(wc -l < "$work/banner/frames.txt")" -eq 3
check "files the player does not name stay" test -e "$work/banner/notes.txt" -a -e "$work/banner/frame-notes.png"
(ulimit -f 1; trap '' XFSZ; exec "$player" "$source/res/banner.gif" "$work/full") >"$work/full.out" 2>&1
check "a full disk fails" test $? -ne 0
check "a full disk gives the reason" grep -q "cannot write $work/full/frame-0001.png: File too large" "$work/full.out"
check "a full disk leaves no part-written file" test -z "$(ls -A "$work/full")"
"$player" --frames 10000 "$source/res/credit.gif" "$work/many" >/dev/null
check "10000 frames take five digits" test -e "$work/many/frame-00001.png" -a -e "$work/many/frame-10000.png"
check "names sort in frame order" test "$(ls "$work/many" | grep -c '^frame-[0-9]\{5\}\.png$')" -eq 10000

finish
