#!/usr/bin/env bash
# Resizing the window through the window manager: the program paints at each new size with its
# bubbles at the bottom of the transcript, and the window does not get narrower than its
# minimum width of 380 pixels, frame included. Where the panels and input boxes go at each size
# is for the form's widget tests.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_start_session
e2e_start_app

# The window is repainted at WIDTH by HEIGHT when a screenshot has that size, the transcript's
# right end shows the face and its bubbles are back.
painted_at() { # painted_at WIDTH HEIGHT
  [ "$(image_size)" = "$1 $2" ] && [ "$(pixel $(($1 - 2)) $((TOP_PANEL + 2)))" = "$FACE" ] &&
    transcript_has_colour $SKY
}

resize_to() { # resize_to WIDTH HEIGHT NAME: asks for a client size and waits for the new picture
  say "resizing the window to $1x$2"
  xdotool windowsize "$E2E_WID" "$1" "$2"
  wait_shot 10 "$3" painted_at "$1" "$2" || fail "the window was not repainted at $1x$2"
  settle "$3" "$1x$2+0+0"
}

check_layout() { # check_layout WIDTH HEIGHT
  say "the picture at $1x$2"
  expect_eq "$(bubbles "$(left_column)" | grep -c " $SKY\$")" 3 "sky-blue bubbles on the left"
  expect_newest_at_bottom
}

shot start
check_layout 635 300

resize_to 900 300 wide
check_layout 900 300

resize_to 900 400 tall
check_layout 900 400

# The window manager keeps the window at its minimum size; it may refuse the request outright,
# so the request is not waited for (xdotool's --sync would wait for ever), only the window's
# new width.
say "asking for a width of 200"
xdotool windowsize "$E2E_WID" 200 300
narrow_enough() { eval "$(xdotool getwindowgeometry --shell "$E2E_WID")"; [ "$WIDTH" -lt 900 ]; }
wait_for 10 narrow_enough || fail "the window did not get narrower at all"
eval "$(xdotool getwindowgeometry --shell "$E2E_WID")"
read -r frame_left frame_right _ <<<"$(xprop -id "$E2E_WID" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,/ /g')"
say "client ${WIDTH}x${HEIGHT}, frame ${frame_left:-0} pixels left and ${frame_right:-0} right"
expect_ge $((WIDTH + ${frame_left:-0} + ${frame_right:-0})) 380 "the window's outer width after asking for 200"
wait_shot 10 narrow painted_at "$WIDTH" "$HEIGHT" || fail "the window was not repainted at ${WIDTH}x$HEIGHT"
settle narrow "${WIDTH}x$HEIGHT+0+0"
check_layout "$WIDTH" "$HEIGHT"

e2e_close_app
