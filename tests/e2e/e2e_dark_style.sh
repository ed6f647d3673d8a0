#!/usr/bin/env bash
# The program in a dark scheme, as a user gets it from Qt's own options: the Fusion style and a
# style sheet of dark backgrounds and light text. The transcript's background is the style
# sheet's, the bubbles keep their colours, and their text is dark where the light text of the
# scheme would not be readable over them, on the left and on the right.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
DARK=303030
printf 'QWidget { background-color: #%s; color: #f0f0f0; }\n' "$DARK" >"$E2E_OUT/dark.qss"
E2E_APP_ARGS=(-style Fusion -stylesheet "$E2E_OUT/dark.qss")
e2e_start_session
e2e_start_app
settle start
expect_eq "$FACE" "$DARK" "the transcript's background (the style sheet's)"

# A message from the second participant, posted from Edit2 (the right input box).
xdotool mousemove --window "$E2E_WID" $(($(image_width) - 60)) $(($(image_height) - 18)) click 1
xdotool type --delay 40 'Evening, everyone'
xdotool key Return
wait_shot 20 posted transcript_has_colour "$GREEN" || fail "the posted message did not appear on the right"
settle posted

# The text inside each bubble, read from its interior: ink darker than the fill, not lighter.
check_text() { # check_text SIDE COLUMN FILL X0
  local side=$1 column=$2 fill=$3 x0=$4 top last bubble_fill count darkest
  read -r top last bubble_fill <<<"$(bubbles "$column" | tail -1)"
  [ "$top" != cut ] && [ "$last" != cut ] || fail "the newest bubble on the $side is cut off"
  expect_eq "$bubble_fill" "$fill" "the fill of the newest bubble on the $side"
  read -r count darkest <<<"$(ink "24x$((last - top - 3))+$x0+$((top + 2))")"
  expect_ge "$count" 20 "ink pixels in the newest bubble on the $side"
  # Black text over the light fill reaches a channel below 40; the scheme's #f0f0f0 would have
  # left every ink pixel lighter than the fill's darkest channel.
  [ "$darkest" -lt 40 ] || fail "the darkest ink channel in the newest bubble on the $side is $darkest: the text is not dark"
  ok "the darkest ink channel in the newest bubble on the $side, below 40: dark text ($darkest)"
}
check_text left "$(left_column)" "$SKY" 8
check_text right "$(right_column)" "$GREEN" $(($(transcript_client_width) - 10 - 24))

# Nothing but the background around the bubbles: the margin left of them.
expect_eq "$(count_other_than "$DARK" "5x$(($(transcript_bottom) - TOP_PANEL))+0+$TOP_PANEL")" 0 \
  "pixels other than the background in the transcript's left margin"
e2e_close_app
