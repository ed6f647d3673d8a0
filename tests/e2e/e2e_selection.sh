#!/usr/bin/env bash
# Selecting and copying in the real window: a drag from one bubble into the next and Ctrl+C
# put the end of the first message, a line break and the start of the second on the clipboard,
# and the selection shows; a double click on a word puts that word in the primary selection;
# the context menu's Copy Message copies the whole message under the pointer. A click without
# moving clears the selection.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_start_session a11y
e2e_start_app
settle start

# item INDEX: "NAME|X Y W H" of a message, its text and its bubble in client coordinates.
item() {
  local line
  line=$(a11y transcript "$E2E_APP_PID" - "$1" | sed -n 2p) || fail "the transcript is not in the accessibility tree"
  IFS='|' read -r _ _ name _ extent _ <<<"$line"
  echo "$name|$extent"
}
clipboard() { xclip -selection "$1" -o 2>/dev/null || true; }
clipboard_is() { [ "$(clipboard "$1")" = "$2" ]; }   # clipboard_is SELECTION TEXT
clipboard_is_not() { ! clipboard_is "$@"; }

IFS='|' read -r first first_box <<<"$(item 0)"
IFS='|' read -r second second_box <<<"$(item 1)"
IFS='|' read -r third third_box <<<"$(item 2)"
say "messages: \"$first\", \"$second\", \"$third\""
read -r x1 y1 w1 h1 <<<"$first_box"
read -r x2 y2 w2 h2 <<<"$second_box"
read -r x3 y3 w3 h3 <<<"$third_box"

say "dragging from the middle of the first bubble into the middle of the second, then Ctrl+C"
printf 'before' | xclip -quiet -selection clipboard &>/dev/null &
wait_for 5 clipboard_is clipboard before || fail "xclip could not set the clipboard"
xdotool mousemove --window "$E2E_WID" $((x1 + w1 / 2)) $((y1 + h1 / 2)) mousedown 1 \
  mousemove --window "$E2E_WID" $((x1 + w1 / 2 + 5)) $((y1 + h1 / 2 + 5)) \
  mousemove --window "$E2E_WID" $((x2 + w2 / 2)) $((y2 + h2 / 2)) mouseup 1
wait_change dragged "$E2E_OUT/start.ppm"
xdotool key ctrl+c
wait_for 5 clipboard_is_not clipboard before || fail "Ctrl+C after the drag copied nothing"
copied=$(clipboard clipboard)
printf '%s' "$copied" >"$E2E_OUT/copied.txt"
/usr/bin/python3 - "$first" "$second" "$copied" <<'PY' || fail "the clipboard holds \"$copied\""
import sys
first, second, copied = sys.argv[1:]
head, sep, tail = copied.partition("\n")
assert sep and "\n" not in tail, "one line break between the two messages"
assert head and first.endswith(head) and head != first, "the end of the first message"
assert tail and second.startswith(tail) and tail != second, "the start of the second message"
PY
ok "the clipboard holds the end of \"$first\", a line break and the start of \"$second\": \"${copied//$'\n'/\\n}\""
primary=$(clipboard primary)
expect_eq "$primary" "$copied" "the primary selection after the drag"
expect_gt "$(differing_pixels "$SHOT" "$(view_geometry)" "$E2E_OUT/start.ppm" "$(view_geometry)")" 0 \
  "pixels of the transcript changed by the highlight"

say "a click without moving clears the selection and the picture is as at start"
xdotool mousemove --window "$E2E_WID" $((x3 + w3 / 2)) $((y3 + h3 / 2)) click 1
view=$(view_geometry)
looks_as_at_start() { same_region "$E2E_OUT/start.ppm" "$view" "$SHOT" "$view"; }
wait_shot 10 cleared looks_as_at_start \
  || fail "the transcript does not look as at start after a click"
ok "the transcript looks as at start again"

say "posting a message of three words, double-clicking its first word"
read -r x y <<<"$(control_point "User1's Input Box")"
xdotool mousemove --window "$E2E_WID" "$x" "$y" click 1
type_and_wait "copy these words" typed-words "$(control_interior "User1's Input Box")"
cp "$SHOT" "$E2E_OUT/typed.ppm"
xdotool key Return
wait_change posted "$E2E_OUT/typed.ppm"
IFS='|' read -r fourth fourth_box <<<"$(item 3)"
expect_eq "$fourth" "copy these words" "the posted message"
read -r x4 y4 w4 h4 <<<"$fourth_box"
# A few pixels in from the text's start, which is 4 pixels inside the outline.
xdotool mousemove --window "$E2E_WID" $((x4 + 8)) $((y4 + h4 / 2)) click --repeat 2 --delay 60 1
word=copy
wait_for 5 clipboard_is primary "$word" \
  || fail "the primary selection holds \"$(clipboard primary)\", not the word \"$word\""
ok "the primary selection holds \"$word\""

say "Copy Message from the context menu of the second bubble"
IFS='|' read -r second second_box <<<"$(item 1)"
read -r x2 y2 w2 h2 <<<"$second_box"
xdotool mousemove --window "$E2E_WID" $((x2 + w2 / 2)) $((y2 + h2 / 2)) click 3
menu=$(wait_other_window 10) || fail "no context menu opened"
ok "a menu window opened ($menu)"
xdotool key m
wait_for 5 clipboard_is clipboard "$second" \
  || fail "the clipboard holds \"$(clipboard clipboard)\", not the second message"
ok "the clipboard holds \"$second\""
wait_window_gone "$menu" 5 || fail "the menu stayed open"

say "the Menu key opens one menu, for the newest message"
xdotool mousemove --window "$E2E_WID" 5 5 key Menu
menu=$(wait_other_window 10) || fail "the Menu key opened no menu"
wait_program_idle 10 || true
expect_eq "$(other_windows | wc -l)" 1 "menus open after the Menu key"
xdotool key m
wait_for 5 clipboard_is clipboard "copy these words" \
  || fail "the clipboard holds \"$(clipboard clipboard)\", not the newest message"
ok "Copy Message copied the newest message"
wait_window_gone "$menu" 5 || fail "the menu stayed open"

e2e_close_app
