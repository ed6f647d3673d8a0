#!/usr/bin/env bash
# The picture at start-up: the caption and size of the window, the three sky-blue bubbles of the
# stored transcript stacked at its bottom, no scroll bar, and the hints in both input boxes.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_start_session a11y
e2e_start_app
settle start

expect_eq "$(xdotool getwindowname "$E2E_WID")" "Form4" "the window's caption"
expect_eq "$(image_width)x$(image_height)" "635x300" "the client area's size"
eval "$(xdotool getwindowgeometry --shell "$E2E_WID")"
expect_eq "${WIDTH}x${HEIGHT}" "635x300" "the client size the window system reports"

bottom=$(transcript_bottom)
say "the transcript spans rows $TOP_PANEL to $((bottom - 1)); the face colour is #$FACE"

# Where each bubble sits to the pixel is the widget tests' business; the picture on the real
# display shows three whole sky-blue bubbles on the left, the newest at the bottom.
mapfile -t left < <(bubbles "$(left_column)")
printf '   bubble in column %s: %s\n' "$(left_column)" "${left[@]}"
expect_eq "${#left[@]}" 3 "bubbles on the left"
for b in "${left[@]}"; do
  read -r top last fill <<<"$b"
  [ "$top" != cut ] && [ "$last" != cut ] || fail "a bubble is cut off: $b"
  expect_eq "$fill" "$SKY" "the fill of the bubble on rows $top-$last"
done
expect_eq "$(bubbles "$(right_column)" | wc -l)" 0 "bubbles on the right"
expect_newest_at_bottom
read -r first_top _ _ <<<"${left[0]}"
expect_eq "$(count_other_than "$FACE" "$(image_width)x$((first_top - TOP_PANEL))+0+$TOP_PANEL")" 0 \
  "pixels other than the face above the first bubble (the short transcript is pinned to the bottom)"

expect_eq "$(count_other_than "$FACE" "20x$((bottom - TOP_PANEL))+$(($(image_width) - 20))+$TOP_PANEL")" 0 \
  "pixels other than the face in the transcript's 20 rightmost columns (no scroll bar)"

read -r count darkest <<<"$(ink "$(control_interior "User1's Input Box")")"
expect_ge "$count" 20 "ink pixels in Edit1 (its hint)"
expect_ge "$darkest" 64 "the darkest ink in Edit1, grey rather than black"
read -r count darkest <<<"$(ink "$(control_interior "User2's Input Box")")"
expect_ge "$count" 20 "ink pixels in Edit2 (its hint)"
expect_ge "$darkest" 64 "the darkest ink in Edit2, grey rather than black"

e2e_close_app
