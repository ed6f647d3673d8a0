#!/usr/bin/env bash
# What a screen reader reads: the transcript is a list named "Transcript" with one item per
# message, named by its text and described by its participant and place, placed on its bubble;
# the scroll bar follows the list (its next sibling, not one of its items), with its value; a
# posted message is the list's new last item, and a listening reader hears it added; each
# message flows to the next one; a Generate of 1000 is not announced message by message, and its
# oldest messages are off screen. The input boxes are named by their hints, the count box by its
# label, the button by its caption.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_start_session a11y
e2e_start_app
settle start
read -r W H <<<"$(image_size)"

# A reader listening for children-changed events of the program, in the background; the
# events it hears go to $events. It is the interpreter itself, so that its id ends it, and it is
# ended with the session if the test fails first.
events="$E2E_OUT/events.txt"
listener=""
start_listener() {
  /usr/bin/python3 "$E2E_LIB_DIR/a11y.py" listen "$E2E_APP_PID" object:children-changed 30 \
    >"$events" 2>"$E2E_OUT/listener.log" &
  listener=$!
  x_session_pids+=("$listener")
  wait_for 15 grep -qx ready "$events" || fail "the listener did not start"
}
stop_listener() {
  kill "$listener" 2>/dev/null || true
  wait "$listener" 2>/dev/null || true
}

say "the window's controls"
controls=$(a11y controls "$E2E_APP_PID") || fail "the window's controls are not in the accessibility tree"
sed 's/^/   /' <<<"$controls"
for expected in "text|User1's Input Box" "text|User2's Input Box" "text|Number of Messages:" "push button|Generate"; do
  if grep -q "^$expected|" <<<"$controls"; then ok "a control reads as \"$expected\""; else fail "no control reads as \"$expected\""; fi
done

say "the transcript at start"
lines=$(a11y transcript "$E2E_APP_PID" 3 0 1 2) || fail "the transcript with its three messages is not in the accessibility tree"
sed 's/^/   /' <<<"$lines"
IFS='|' read -r role name count geometry <<<"$(sed -n 1p <<<"$lines")"
expect_eq "$role|$name|$count" "list|Transcript|3" "the transcript's role, name and number of items"
expect_eq "$geometry" "0 $TOP_PANEL $W $((H - TOP_PANEL - BOTTOM_PANEL))" "the transcript's extent in the window"
expect_eq "$(sed -n '2,4p' <<<"$lines" | cut -d'|' -f3,4 | tr '\n' ';')" \
  "Alpha|first participant, 1 of 3;Beta|first participant, 2 of 3;Gamma|first participant, 3 of 3;" "the items' names and descriptions"

# The extent of the newest bubble on one side, as "X Y W H" in the window, from the screenshot.
bubble_extent() { # bubble_extent left|right
  local top last first_col last_col
  read -r top last _ <<<"$(last_bubble "$1")"
  if [ "$1" = left ]; then
    read -r first_col last_col <<<"$(outline_columns $((top + 3)) | sed -n 1p)"
  else
    read -r first_col last_col <<<"$(outline_columns $((top + 3)) | sed -n '$p')"
  fi
  echo "$first_col $top $((last_col - first_col + 1)) $((last - top + 1))"
}
IFS='|' read -r _ _ _ _ extent states <<<"$(sed -n 4p <<<"$lines")"
expect_eq "$extent" "$(bubble_extent left)" "the extent of the item Gamma: its painted bubble"
# The transcript has the focus at start: its newest message is its current item.
expect_eq "$states" "showing visible focused" "the states of the newest item in view"
expect_eq "$(sed -n 3p <<<"$lines" | cut -d'|' -f6)" "showing visible" "the states of an older item in view"

say "posting a message from Edit2, with a reader listening for new children"
read -r x y <<<"$(control_point "User2's Input Box")"
xdotool mousemove --window "$E2E_WID" "$x" "$y" click 1
type_and_wait "See you at eight" typed "$(control_interior "User2's Input Box")"
start_listener
cp "$SHOT" "$E2E_OUT/before-post.ppm"
xdotool key Return
wait_change posted "$E2E_OUT/before-post.ppm"
wait_for 10 grep -q "children-changed:add" "$events" || true
stop_listener
sed 's/^/   /' "$events"
expect_eq "$(grep -c "children-changed:add" "$events")" 1 "children-added events the reader heard"
expect_eq "$(grep "children-changed:add" "$events" | cut -d'|' -f3,4)" "See you at eight|Transcript" \
  "the new child it names, and the list it was added to"
lines=$(a11y transcript "$E2E_APP_PID" 4 -1) || fail "the transcript did not get a fourth item"
sed 's/^/   /' <<<"$lines"
IFS='|' read -r _ index name description extent states <<<"$(sed -n 2p <<<"$lines")"
expect_eq "$index|$name|$description" "3|See you at eight|second participant, 4 of 4" "the last item after posting"
expect_eq "$extent" "$(bubble_extent right)" "its extent: the new green bubble"
expect_eq "$states" "showing visible" "its states"
# A reader that reads on from a message goes to the next one and back, through the relations
# "flows to" and "flows from", to the newest.
flows=$(a11y flow "$E2E_APP_PID" 0 1 -1) || fail "the transcript's reading flow: $flows"
expect_eq "$(tr '\n' ' ' <<<"$flows")" "flow|0|-|Beta flow|1|Alpha|Gamma flow|3|Gamma|- " \
  "the reading flow of the first, the second and the newest message"

say "Generate 1000, with the reader listening"
start_listener
read -r x y <<<"$(control_point Generate)"
xdotool mousemove --window "$E2E_WID" "$x" "$y" click 1
lines=$(a11y transcript "$E2E_APP_PID" 1000 0 -1) || fail "the transcript did not get 1000 items after Generate"
settle generated
stop_listener
# The list's change is a model reset, which the bridge of this Qt version does not pass on;
# what matters is that no message is announced one by one.
expect_eq "$(grep -c '|Transcript$' "$events" || true)" 0 "children-changed events of the transcript the reader heard during a Generate of 1000"
sed 's/^/   /' <<<"$lines"
IFS='|' read -r _ _ name _ extent states <<<"$(sed -n 2p <<<"$lines")"
[ -n "$name" ] || fail "the first generated message has no name"
read -r _ _ width height <<<"$extent"
expect_eq "$width x $height|$states" "0 x 0|" "the first of 1000 messages, out of view: an empty extent, neither showing nor visible"
IFS='|' read -r _ _ name _ extent states <<<"$(sed -n 3p <<<"$lines")"
[ -n "$name" ] || fail "the last generated message has no name"
wait_shot 10 generated transcript_has_colour $SKY || true
settle generated
last=$(last_bubble left | cut -d' ' -f2)
[ "$(last_bubble right | cut -d' ' -f2)" -gt "${last:-0}" ] && side=right || side=left
lines=$(a11y transcript "$E2E_APP_PID" 1000 -1)
IFS='|' read -r _ _ _ _ extent states <<<"$(sed -n 2p <<<"$lines")"
expect_eq "$extent" "$(bubble_extent $side)" "the extent of the last of 1000 messages: the newest bubble ($side)"
expect_eq "$states" "showing visible" "its states"
# The scroll bar follows the list in the tree, at the bottom of its range.
bar=$(a11y scroll-bar "$E2E_APP_PID") || fail "the transcript's scroll bar is not in the accessibility tree"
IFS='|' read -r _ value minimum maximum <<<"$bar"
expect_eq "$minimum" 0 "the scroll bar's minimum"
expect_gt "$maximum" 0 "the scroll bar's maximum with 1000 messages"
# The bar's range ends a unit past the last position (ScrollBarScale gives it the content's
# height as its maximum): at the newest message the value is within one unit of the maximum.
expect_ge "$value" $((maximum - 1)) "the scroll bar's value at the newest message"
read -r x y <<<"$(transcript_point)"
xdotool mousemove --window "$E2E_WID" "$x" "$y" click 1 key Home
wait_for 20 sh -c "/usr/bin/python3 '$E2E_LIB_DIR/a11y.py' scroll-bar $E2E_APP_PID | grep -qx 'scroll bar|0|0|$maximum'" \
  || fail "the scroll bar's value after Home is not 0: $(a11y scroll-bar "$E2E_APP_PID")"
ok "the scroll bar's value after Home is 0"

e2e_close_app
