#!/usr/bin/env bash
# The program under valgrind's memcheck, driven through a whole session on a virtual display:
# start, Generate 1000, a post from each input box, Generate with a count that is not a number
# and its error box dismissed, then the window closed. Memcheck must report no error (invalid
# read or write, use of an uninitialised value, bad free, definite leak) whose stack passes
# through the program's own code; what Qt and the libraries below it are known to report is
# suppressed in valgrind.supp, each entry with the reason. Everything runs about forty times
# slower than usual, so every wait is long and polls what the program shows: the waits below
# say how long they take with a normal build, and are scaled forty times and for the machine's
# load (tests/e2e/lib.sh).
source "$(dirname "$0")/lib.sh"
E2E_BUILD_SLOWNESS=${E2E_BUILD_SLOWNESS:-40}
e2e_init "$@"
[ "$E2E_SANITIZED" = 1 ] && e2e_skip "valgrind cannot run a program built with AddressSanitizer"
command -v valgrind >/dev/null || e2e_skip "valgrind is not installed (scripts/setup.sh installs it)"
e2e_start_session

SUPPRESSIONS="$E2E_LIB_DIR/valgrind.supp"
REPORT="$E2E_OUT/memcheck.xml"
APP_PATH=$(readlink -f "$E2E_APP")
SOURCE_DIR=$(cd "$E2E_LIB_DIR/../.." && pwd)

# --- waits sized for valgrind ------------------------------------------------------------------

# wait_quiet SECONDS: waits until the program has used at most 50 ms of processor time over a
# second (a caret blink costs a few milliseconds under valgrind); fails after SECONDS scaled.
wait_quiet() {
  local deadline=$((SECONDS + $(scaled "$1"))) base now since
  base=$(cpu_ticks "$E2E_APP_PID") || fail "the program is gone"
  since=${EPOCHREALTIME/[.,]/}
  while true; do
    sleep 0.25
    now=$(cpu_ticks "$E2E_APP_PID") || fail "the program is gone"
    if [ $((now - base)) -gt 5 ]; then
      base=$now
      since=${EPOCHREALTIME/[.,]/}
    elif [ $(( ${EPOCHREALTIME/[.,]/} - since )) -ge 1000000 ]; then
      return 0
    fi
    [ $SECONDS -lt $deadline ] || fail "the program did not become idle within $(scaled "$1") s"
  done
}

# settle_shot NAME: waits until the program is idle, then takes the screenshot NAME.
settle_shot() {
  wait_quiet 3
  shot "$1"
}

# change_and_settle NAME REFERENCE: waits for the transcript to differ from REFERENCE, then for
# the program to be idle; the settled screenshot is NAME.
change_and_settle() {
  wait_shot 3 "$1" differs "$2" "$(transcript_geometry "$2")" || fail "the transcript did not change ($1)"
  settle_shot "$1"
}

# --- the session -------------------------------------------------------------------------------

say "starting the program under memcheck"
valgrind --tool=memcheck --xml=yes --xml-file="$REPORT" --gen-suppressions=all \
  --suppressions="$SUPPRESSIONS" --num-callers=50 \
  --leak-check=full --show-leak-kinds=definite --errors-for-leak-kinds=definite \
  "$E2E_APP" >"$E2E_OUT/program.log" 2>&1 &
E2E_APP_PID=$!
E2E_WID=$(timeout "$(scaled 5)" xdotool search --sync --onlyvisible --pid "$E2E_APP_PID" 2>/dev/null | sed -n 1p) || true
[ -n "$E2E_WID" ] || fail "no visible window of process $E2E_APP_PID appeared within $(scaled 5) s"
wait_shot 3 start transcript_has_colour $SKY || fail "the transcript did not paint its bubbles"
settle_shot start
ok "the window came up after $SECONDS s"
# The window's face colour, from the transcript's left margin, for the bubble finders.
FACE=$(pixel 2 $((TOP_PANEL + 2)))
export FACE
read -r W H <<<"$(image_size)"

say "Generate 1000"
cp "$SHOT" "$E2E_OUT/before-generate.ppm"
xdotool mousemove --window "$E2E_WID" 168 21 click 1 key ctrl+a
xdotool type --delay 50 1000
xdotool mousemove --window "$E2E_WID" 244 22 click 1
change_and_settle generated "$E2E_OUT/before-generate.ppm"
expect_newest_at_bottom
ok "Generate 1000 done after $SECONDS s"

# edit1_point W H, edit2_point W H: "X Y", the middle of an input box, from the form's layout
# for a window of W x H (the boxes are 169 pixels wide, 8 from the left and 10 from the right
# edge, in the bottom panel). Under memcheck the accessibility tree is too slow to ask.
EDIT_WIDTH=169
edit1_point() { echo "$((8 + EDIT_WIDTH / 2)) $(($2 - BOTTOM_PANEL + 16))"; }
edit2_point() { echo "$(($1 - 10 - EDIT_WIDTH / 2)) $(($2 - BOTTOM_PANEL + 16))"; }

# post BOX TEXT SIDE COLOUR: types TEXT into input box BOX (1 or 2) and presses Enter; the newest
# bubble on SIDE (left or right) is then at the bottom, in COLOUR.
post() {
  local x y before="$E2E_OUT/before-post$1.ppm" last fill
  read -r x y <<<"$("edit$1_point" "$W" "$H")"
  xdotool mousemove --window "$E2E_WID" "$x" "$y" click 1
  settle_shot "focus-edit$1"
  cp "$SHOT" "$before"
  xdotool type --delay 50 "$2"
  xdotool key Return
  change_and_settle "posted$1" "$before"
  read -r _ last fill <<<"$(last_bubble "$3")"
  expect_eq "$fill $last" "$4 $(($(transcript_bottom) - 7))" "the newest $3 bubble's fill and last row after posting from Edit$1"
}
say "a post from each input box"
post 1 "from the left" left $SKY
post 2 "from the right" right $GREEN

say "Generate with the count abc (pasted: the count box takes only digits from the keyboard)"
clipboard_is() { [ "$(xclip -selection clipboard -o 2>/dev/null)" = "$1" ]; }
printf abc | xclip -quiet -selection clipboard &>/dev/null &
x_session_pids+=($!)
wait_for 1 clipboard_is abc || fail "the clipboard did not take the text"
shot before-paste
xdotool mousemove --window "$E2E_WID" 168 21 click 1 key ctrl+a ctrl+v
# The count box, right of where its caret blinks.
wait_shot 3 pasted differs "$E2E_OUT/before-paste.ppm" "50x15+144+14" || fail "the paste did not reach the count box"
settle_shot pasted
xdotool mousemove --window "$E2E_WID" 244 22 click 1
status=0
box=$(wait_other_window 3) || status=$?
[ $status -eq 2 ] && fail_ended "instead of showing an error box"
[ -n "$box" ] || fail "no error box appeared within $(scaled 3) s"
expect_eq "$(xdotool getwindowname "$box")" chat-demo "the error box's title"
wait_quiet 3
xdotool windowactivate --sync "$box" >/dev/null 2>&1 || true
xdotool key Return
wait_window_gone "$box" 3 || fail "Return did not close the error box"
ok "Return closed the error box"
settle_shot dismissed
transcript_empty() {
  local view
  view=$(transcript_geometry)
  [ "$(count_colour $SKY "$view")" = 0 ] && [ "$(count_colour $GREEN "$view")" = 0 ]
}
transcript_empty || fail "the transcript still shows bubbles after Generate with a bad count"
ok "the transcript is empty, as Generate with a bad count leaves it"

say "closing the window"
xdotool windowactivate --sync "$E2E_WID" >/dev/null 2>&1 || true
xdotool key alt+F4
# At its end memcheck looks for leaks, which takes a while.
deadline=$((SECONDS + $(scaled 5)))
while kill -0 "$E2E_APP_PID" 2>/dev/null && [ $SECONDS -lt $deadline ]; do sleep 0.25; done
kill -0 "$E2E_APP_PID" 2>/dev/null && fail "the program did not end within $(scaled 5) s of its window being closed"
status=0
wait "$E2E_APP_PID" || status=$?
E2E_APP_PID=""
[ $status -eq 0 ] || fail "the program ended with status $status (its output: $E2E_OUT/program.log)"
ok "the program ended with status 0 after $SECONDS s"

# --- the report --------------------------------------------------------------------------------

say "memcheck's report"
/usr/bin/python3 - "$REPORT" "$APP_PATH" "$SOURCE_DIR" <<'PY' || fail "memcheck reported errors in the program's own code (the report: $REPORT)"
import sys
import xml.etree.ElementTree as ET

report, program, source_dir = sys.argv[1:4]
try:
    root = ET.parse(report).getroot()
except (OSError, ET.ParseError) as e:
    print(f"FAIL memcheck's report cannot be read: {e}", file=sys.stderr)
    sys.exit(1)
if root.find("status[state='FINISHED']") is None:
    print("FAIL memcheck did not finish its report", file=sys.stderr)
    sys.exit(1)

def own(frame):
    """A frame of the program itself: its binary, into which the project's static libraries
    are linked, or a source file of the project (a function inlined from a project header)."""
    path = (frame.findtext("dir") or "") + "/" + (frame.findtext("file") or "")
    return frame.findtext("obj") == program or path.startswith(source_dir + "/")

def describe(frame):
    where = frame.findtext("file")
    where = f"{where}:{frame.findtext('line')}" if where else frame.findtext("obj") or "?"
    return f"{frame.findtext('fn') or frame.findtext('ip')} ({where})"

errors = root.findall("error")
ours = []
for error in errors:
    frames = [f for stack in error.findall("stack") for f in stack.findall("frame")]
    what = error.findtext("what") or error.findtext("xwhat/text") or ""
    line = f"{error.findtext('kind')}: {what}"
    if any(own(f) for f in frames):
        ours.append((line, frames, error.findtext("suppression/rawtext") or ""))
    else:
        print(f"   outside the program's code, not counted: {line}")
for count in root.findall("suppcounts/pair"):
    print(f"   suppressed {count.findtext('count')}x: {count.findtext('name')}")
for line, frames, raw in ours:
    print(f"FAIL {line}", file=sys.stderr)
    for f in frames:
        print(f"       {'>' if own(f) else ' '} {describe(f)}", file=sys.stderr)
    print("     a suppression for it, if it is not the program's fault:", file=sys.stderr)
    print("\n".join("       " + l for l in raw.splitlines()), file=sys.stderr)
print(f"   {len(errors)} error(s) reported, {len(ours)} through the program's own code")
sys.exit(1 if ours else 0)
PY
ok "memcheck reported no error in the program's own code"
