#!/usr/bin/env bash
# Scrolling a long transcript: Generate fills it with 1000 messages and brings up the scroll
# bar; then Home, End, Page Up, Page Down, Up, Down, the wheel (only while the transcript has
# the focus), dragging the scroll bar's thumb and clicking its arrows. Each movement is checked
# by comparing the picture with the one before it moved by the expected number of rows. Where
# to click is read from the accessibility tree.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_start_session a11y
e2e_start_app
settle start
read -r W H <<<"$(image_size)"
bottom=$(transcript_bottom)
view_height=$((bottom - TOP_PANEL))

say "clicking Generate with the count 1000"
read -r x y <<<"$(control_point Generate)"
xdotool mousemove --window "$E2E_WID" "$x" "$y" click 1
a11y transcript "$E2E_APP_PID" 1000 >/dev/null || fail "the transcript did not get 1000 items after Generate"
wait_shot 20 generated differs "$E2E_OUT/start.ppm" "$(transcript_geometry)" || fail "Generate changed nothing"
# The scroll bar's appearance owes the transcript another layout, so wait for the last picture.
settle generated
client_width=$(transcript_client_width)
say "the transcript's client area is ${client_width}x$view_height; the scroll bar takes $((W - client_width)) columns"
expect_ge "$((W - client_width))" 8 "the width of the scroll bar that 1000 messages bring up"
expect_newest_at_bottom
cp "$SHOT" "$E2E_OUT/bottom.ppm"
view=$(view_geometry)
# The window keeps its size and the scroll bar stays from here on.
E2E_VIEW=$view

# Where the wheel is turned and the transcript clicked: its middle.
read -r middle_x middle_y <<<"$(transcript_point)"
# item_states INDEX: the states of the transcript's item INDEX that the accessibility tree
# reports ("showing visible" while it is in view).
item_states() { a11y transcript "$E2E_APP_PID" 1000 "$1" | sed -n 2p | cut -d'|' -f6; }
expect_eq "$(item_states 0)" "" "the states of the first message at the bottom of 1000"

# Clicking the transcript gives it the focus; the keys below reach it only if it has it.
xdotool mousemove --window "$E2E_WID" "$middle_x" "$middle_y" click 1
say "Home"
xdotool key Home
wait_change home "$E2E_OUT/bottom.ppm" "$view"
# Home also makes the first message the current one, which has the focus with the transcript.
expect_eq "$(item_states 0)" "showing visible focused" "the states of the first message after Home"
cp "$SHOT" "$E2E_OUT/top.ppm"

say "End"
xdotool key End
wait_change end "$E2E_OUT/top.ppm" "$view"
expect_eq "$(differing_pixels "$SHOT" "$view" "$E2E_OUT/bottom.ppm" "$view")" 0 \
  "pixels unlike the picture right after Generate (End is back at the bottom)"

say "Home, then Down and Up"
xdotool key Home
wait_change top "$E2E_OUT/end.ppm" "$view"
xdotool key Down
wait_shifted down "$E2E_OUT/top.ppm" 1 "Down moves the content up by one row"
xdotool key Up
wait_shifted up "$E2E_OUT/down.ppm" -1 "Up moves it back down by one row"

# A page is the whole client height, so the pictures before and after a page have no rows in
# common: step 20 rows back with Up to make them overlap.
say "Page Down from the top, then 20 times Up"
xdotool key Next
wait_change page-down "$E2E_OUT/up.ppm" "$view"
xdotool key --delay 5 --repeat 20 Up
wait_shifted page-down-back "$E2E_OUT/page-down.ppm" -20 "20 times Up after Page Down"
expect_shifted "$E2E_OUT/up.ppm" "$SHOT" $((view_height - 20)) "Page Down moves the content up by the client height ($view_height)"

say "End, Page Up, then 20 times Down"
xdotool key End
wait_change end "$E2E_OUT/page-down-back.ppm" "$view"
xdotool key Prior
wait_change page-up "$E2E_OUT/end.ppm" "$view"
xdotool key --delay 5 --repeat 20 Down
wait_shifted page-up-back "$E2E_OUT/page-up.ppm" 20 "20 times Down after Page Up"
expect_shifted "$E2E_OUT/end.ppm" "$SHOT" $((20 - view_height)) "Page Up moves the content down by the client height ($view_height)"

say "the wheel over the transcript, which has the focus"
xdotool mousemove --window "$E2E_WID" "$middle_x" "$middle_y" click 4
wait_shifted wheel-away "$E2E_OUT/page-up-back.ppm" -120 "one notch away from the user moves the content down by 120 rows"
xdotool click 5
wait_shifted wheel-toward "$E2E_OUT/wheel-away.ppm" 120 "one notch towards the user moves it up by 120 rows"

say "the wheel over the transcript while Edit1 has the focus"
read -r x y <<<"$(control_point "User1's Input Box")"
xdotool mousemove --window "$E2E_WID" "$x" "$y" click 1
settle focus-edit1
cp "$SHOT" "$E2E_OUT/before-wheel.ppm"
xdotool mousemove --window "$E2E_WID" "$middle_x" "$middle_y" click 4 click 4 click 5 click 4
# Keys and wheel events are handled in order: once the typed letter shows in Edit1, the wheel
# has been handled too.
xdotool mousemove --window "$E2E_WID" "$x" "$y"
type_and_wait x typed-x "$(control_interior "User1's Input Box")"
expect_eq "$(differing_pixels "$SHOT" "$view" "$E2E_OUT/before-wheel.ppm" "$view")" 0 \
  "pixels of the transcript that the wheel changed while Edit1 had the focus"
xdotool key BackSpace

# The thumb must be clear of the arrow buttons to be told apart from them: go half-way down.
say "dragging the scroll bar's thumb"
xdotool mousemove --window "$E2E_WID" "$middle_x" "$middle_y" click 1 key Home key --delay 5 --repeat 50 Next
thumb_x=$((W - 3))
has_thumb() { [ -n "$(pixels thumb "$SHOT" "$thumb_x" "$TOP_PANEL" "$bottom")" ]; }
wait_shot 10 middle has_thumb || fail "no thumb between two stretches of track in column $thumb_x"
settle middle "$view"
read -r thumb_first thumb_last <<<"$(pixels thumb "$SHOT" "$thumb_x" "$TOP_PANEL" "$bottom" | sed -n 1p)"
say "the thumb spans rows $thumb_first-$thumb_last"
grab_x=$(( (client_width + W) / 2 )) grab_y=$(( (thumb_first + thumb_last) / 2 ))
cp "$SHOT" "$E2E_OUT/before-drag.ppm"
xdotool mousemove --window "$E2E_WID" "$grab_x" "$grab_y" mousedown 1
xdotool mousemove --window "$E2E_WID" "$grab_x" $((grab_y - 30))
wait_change dragging "$E2E_OUT/before-drag.ppm" "$view"
ok "the content moved while the button was still held"
read -r moved_first _ <<<"$(pixels thumb "$SHOT" "$thumb_x" "$TOP_PANEL" "$bottom" | sed -n 1p)"
[ -n "$moved_first" ] && [ "$moved_first" -lt "$thumb_first" ] || fail "the thumb did not follow the mouse up (rows ${moved_first:-none} against $thumb_first)"
ok "the thumb followed the mouse up (first row $thumb_first -> $moved_first)"
xdotool mouseup 1
settle released "$view"
expect_eq "$(differing_pixels "$SHOT" "$view" "$E2E_OUT/dragging.ppm" "$view")" 0 \
  "pixels that changed when the button was released"

say "clicking the scroll bar's arrows"
arrow_x=$(( (client_width + W) / 2 ))
xdotool mousemove --window "$E2E_WID" "$arrow_x" $((bottom - 5)) click 1
wait_shifted arrow-down "$E2E_OUT/released.ppm" 1 "the down arrow moves the content up by one row"
xdotool mousemove --window "$E2E_WID" "$arrow_x" $((TOP_PANEL + 4)) click 1
wait_shifted arrow-up "$E2E_OUT/arrow-down.ppm" -1 "the up arrow moves it back down by one row"

# Each generated message goes to a random side: over four screenfuls (some thirty bubbles) both
# sides show up all but certainly.
sky=0 green=0
for picture in top page-down middle bottom; do
  sky=$((sky + $(count_colour $SKY "$view" "$E2E_OUT/$picture.ppm")))
  green=$((green + $(count_colour $GREEN "$view" "$E2E_OUT/$picture.ppm")))
done
expect_gt "$sky" 0 "sky-blue pixels in four screenfuls of generated messages"
expect_gt "$green" 0 "green pixels in four screenfuls of generated messages"

e2e_close_app
