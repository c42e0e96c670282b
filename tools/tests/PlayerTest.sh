#!/usr/bin/env bash
# The command-line player: what it writes for animations and stills, and how it fails.
#   PlayerTest.sh PLAYER SOURCE_DIR WATCH_FOLDER
set -u
player=$1
source=$2
watch=$3
. "$source/tests/support/ScriptChecks.sh"

# One loop of the banner: one PNG and one line per frame, each line: file index rect disposal wait.
"$player" "$source/res/banner.gif" "$work/banner" >/dev/null
check "banner exit code" test $? -eq 0
check "banner writes 38 frames" test "$(ls "$work/banner"/frame-*.png | wc -l)" -eq 38
check "banner lists 38 frames" test "$(wc -l < "$work/banner/frames.txt")" -eq 38
# The banner's frames cover rectangles of their own, so only the form of the line is fixed.
check "first line is frame 0's file, frame 0 with its rectangle, disposal 2, 100 ms" \
  grep -Eq '^frame-0001\.png 0( [0-9]+){4} 2 100$' <(head -n 1 "$work/banner/frames.txt")
check "frames are numbered in order" test "$(cut -d' ' -f2 "$work/banner/frames.txt" | tr '\n' ' ')" = \
  "$(seq -s' ' 0 37) "
check "the list names the files written" test "$(cut -d' ' -f1 "$work/banner/frames.txt" | tr '\n' ' ')" = \
  "$(cd "$work/banner" && ls frame-*.png | tr '\n' ' ')"
check "a frame is a 218 x 80 PNG" test "$(head -c 24 "$work/banner/frame-0001.png" | od -An -tx1 -j16 | tr -d ' \n')" = \
  "000000da00000050"

# Counts: --frames stops early, --loops plays on past the wrap.
"$player" --frames 3 "$source/res/title.gif" "$work/three" >/dev/null
check "--frames 3" test "$(ls "$work/three"/frame-*.png | wc -l)" -eq 3
"$player" --loops 2 "$source/res/credit.gif" "$work/loops" >/dev/null
check "--loops 2 plays 14 frames" test "$(wc -l < "$work/loops/frames.txt")" -eq 14
check "the wrap goes back to frame 0" test "$(sed -n 8p "$work/loops/frames.txt" | cut -d' ' -f2)" = 0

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
check "--help succeeds" "$player" --help
expect_failure "a short unknown option" "unknown option -x" -x "$work/still.gif" "$work/x"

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
one_line_failure "a file past the input limit" "too large: larger than the input limit of 1 MiB" --max-input 1 \
  "$work/big.gif" "$work/x"
# Past what a picture window can be given at all, without a byte read (the file is sparse).
# Held to less memory than the file's size where no sanitizer needs its own address space.
truncate -s 3G "$work/huge-input.gif"
out=$( (ldd "$player" | grep -q 'lib[at]san' || ulimit -v 1000000; timeout 20 "$player" --max-input 2048 \
  "$work/huge-input.gif" "$work/x") 2>&1)
check "a file past 2 GiB is refused unread" grep -q "huge-input.gif: too large: larger than the input limit of 2048 MiB" <<<"$out"
rm -f "$work/huge-input.gif"
expect_failure "a limit past 2 GiB" "needs a count from 1 to 2048" --max-input 2049 "$work/still.gif" "$work/x"
# Refused once a byte past the limit has come, while the writer is still there.
out=$(timeout 20 "$player" --max-input 1 - "$work/x" 2>&1 < <(head -c 1048577 /dev/zero; sleep 20))
check "standard input past the limit, at once" grep -q "standard input: too large: larger than the input limit" <<<"$out"
out=$(head -c 1048576 /dev/zero | timeout 20 "$player" --max-input 1 - "$work/x" 2>&1)
check "standard input of just the limit is read" grep -q "standard input: not a picture" <<<"$out"
check "no failure touched OUTDIR" test ! -e "$work/x"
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
# A logical screen of 0 x 0 loads, but there is nothing to write: OUTDIR is left alone.
mkdir "$work/kept" && cp "$source/res/credit.gif" "$work/kept/frame-0001.png"
printf 'GIF89a\000\000\000\000\200\000\000\377\000\000\000\000\377\054\000\000\000\000\002\000\001\000\000\002\002\104\001\000\073' \
  > "$work/zero.gif"
one_line_failure "a picture of 0 x 0" "zero.gif: an empty picture of 0 x 0" "$work/zero.gif" "$work/kept"
check "a picture of 0 x 0 leaves OUTDIR as it was" test "$(ls -A "$work/kept")" = frame-0001.png
"$player" --budget 4 "$work/square.gif" "$work/square" >/dev/null
check "the same frame within the budget" test -s "$work/square/frame-0001.png"
# A picture of another format says why it did not load, as the window tells it.
one_line_failure "a PNG over the budget" "frame-0001.png: over the decoded-bytes budget" --budget 1 \
  "$work/square/frame-0001.png" "$work/x"

# Writing: a failed load leaves OUTDIR as it was; a new run replaces the frames the last one
# listed and nothing else; no reader sees a part-written file.
"$player" "$work/text.gif" "$work/banner" 2>/dev/null
check "a failed load keeps the earlier frames.txt" test "$(wc -l < "$work/banner/frames.txt")" -eq 38
touch "$work/banner/notes.txt" "$work/banner/frame-notes.png"
"$player" --frames 3 "$source/res/banner.gif" "$work/banner" >/dev/null
check "a shorter run leaves only its own frames" test "$(ls "$work/banner"/frame-[0-9]*.png | wc -l)" -eq 3
check "the shorter run's list" test "$(wc -l < "$work/banner/frames.txt")" -eq 3
check "files the player does not name stay" test -e "$work/banner/notes.txt" -a -e "$work/banner/frame-notes.png"

# OUTDIR holding the input under a frame's name and frame-named files of someone else's: the
# player writes its frames beside them and deletes none of them, on this run or the next.
mkdir "$work/mixed"
cp "$source/res/title.gif" "$work/mixed/frame-0007.png"
printf 'mine' > "$work/mixed/frame-2024.png"
printf 'mine' > "$work/mixed/frame-1.png"
"$player" "$work/mixed/frame-0007.png" "$work/mixed" >/dev/null
check "frames written beside others' files" test "$(wc -l < "$work/mixed/frames.txt")" -eq 5
"$player" --frames 2 "$source/res/credit.gif" "$work/mixed" >/dev/null
check "the input stays" cmp -s "$source/res/title.gif" "$work/mixed/frame-0007.png"
check "others' frame-named files stay" test "$(cat "$work/mixed/frame-2024.png" "$work/mixed/frame-1.png")" = minemine
check "the earlier run's own frames go" test "$(ls "$work/mixed" | tr '\n' ' ')" = \
  "frame-0001.png frame-0002.png frame-0007.png frame-1.png frame-2024.png frames.txt "
# Not even a list in the player's own form that names the input makes the input the player's.
mkdir "$work/own-input" && cp "$source/res/title.gif" "$work/own-input/frame-0003.png"
printf 'frame-0003.png 0 0 0 1 1 0 100\n' > "$work/own-input/frames.txt"
out=$("$player" "$work/own-input/frame-0003.png" "$work/own-input" 2>&1)
check "a run that would write over its input fails" grep -q "frame-0003.png: a file there that animora-play did not write" <<<"$out"
check "and the input stays, and nothing else" test "$(ls "$work/own-input" | tr '\n' ' ')" = "frame-0003.png frames.txt " -a \
  -n "$(cmp "$source/res/title.gif" "$work/own-input/frame-0003.png" && echo same)"
# A file the player did not write is never written over: the run fails and takes back its own.
mkdir "$work/taken" && printf 'mine' > "$work/taken/frame-0002.png"
out=$("$player" "$source/res/credit.gif" "$work/taken" 2>&1)
check "a frame's name taken by another's file fails" grep -q "frame-0002.png: a file there that animora-play did not write" <<<"$out"
check "the other's file stays, the run's own go" test "$(ls -A "$work/taken")" = frame-0002.png -a \
  "$(cat "$work/taken/frame-0002.png")" = mine
printf 'my own list\n' > "$work/taken/frames.txt"
rm "$work/taken/frame-0002.png"
"$player" "$source/res/credit.gif" "$work/taken" >/dev/null 2>&1
check "a frames.txt the player did not write is not its list" test "$(cat "$work/taken/frames.txt")" = "my own list"
printf 'notes.txt 0 0 0 1 1 0 100\n' > "$work/taken/frames.txt"
printf 'mine' > "$work/taken/notes.txt"
"$player" "$source/res/credit.gif" "$work/taken" >/dev/null 2>&1
check "a list of the player's form naming other files is not its list" test "$(cat "$work/taken/notes.txt")" = mine

# Files appear under their names only by a rename, whole; the temporaries an interrupted run
# left are cleaned, and only the player's own.
mkdir "$work/watched"
: > "$work/watched/.animora-play.frame-0042.png.part"
: > "$work/watched/.animora-play.frames.txt.part"
: > "$work/watched/.frame-0003.png.part"
"$watch" "$work/watched" > "$work/events" &
watcher=$!
for _ in $(seq 100); do grep -q watching "$work/events" && break; sleep 0.1; done
"$player" "$source/res/credit.gif" "$work/watched" >/dev/null
sleep 0.5
kill "$watcher"
wait "$watcher" 2>/dev/null
check "every frame and the list come by rename" test "$(grep -c '^renamed \(frame-000[1-7]\.png\|frames\.txt\)$' "$work/events")" -eq 8
check "nothing is made under a frame's own name" test -z "$(grep '^created \(frame-\|frames\.txt\)' "$work/events")"
check "the temporaries are made under the player's names" grep -q '^created \.animora-play\.frame-0001\.png\.part$' "$work/events"
check "an interrupted run's temporaries go, another's stay" test "$(ls -A "$work/watched" | grep part)" = .frame-0003.png.part
# A temporary's name that another put there, as a link to a file elsewhere, is not written
# through: the run fails, and the file the link names is as it was.
mkdir "$work/linked" && printf 'mine' > "$work/elsewhere"
ln -s "$work/elsewhere" "$work/linked/.animora-play.frame-0001.png.part"
out=$("$player" "$source/res/credit.gif" "$work/linked" 2>&1)
check "a temporary's name taken by a link fails" grep -q "frame-0001.png.part: a file there that animora-play did not write" <<<"$out"
check "the file the link names stays" test "$(cat "$work/elsewhere")" = mine
check "the link stays, and nothing else is left" test "$(ls -A "$work/linked")" = .animora-play.frame-0001.png.part

(ulimit -f 1; trap '' XFSZ; exec "$player" "$source/res/banner.gif" "$work/full") >"$work/full.out" 2>&1
check "a full disk fails" test $? -ne 0
check "a full disk gives the reason" grep -q "cannot write $work/full/frame-0001.png: File too large" "$work/full.out"
check "a full disk leaves no part-written file" test -z "$(ls -A "$work/full")"
"$player" --frames 10000 "$source/res/credit.gif" "$work/many" >/dev/null
check "10000 frames take five digits" test -e "$work/many/frame-00001.png" -a -e "$work/many/frame-10000.png"
check "names sort in frame order" test "$(ls "$work/many" | grep -c '^frame-[0-9]\{5\}\.png$')" -eq 10000

finish
