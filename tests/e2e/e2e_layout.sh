#!/usr/bin/env bash
# Resizing the window: Edit2 keeps 10 pixels from the right edge, Edit1 stays at the left, the
# bottom panel follows the bottom edge, the bubbles stay at the bottom of the transcript, and
# the window does not get narrower than its minimum width of 380 pixels, frame included.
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
  timeout 5 xdotool windowsize --sync "$E2E_WID" "$1" "$2" || true
  wait_shot 10 "$3" painted_at "$1" "$2" || fail "the window was not repainted at $1x$2"
  settle "$3" "$1x$2+0+0"
}

# The input boxes' frames in a row just inside their top edges: runs of pixels unlike the face,
# longer than the panel's one-pixel bevel at either end.
edit_frames() { pixels runs "$SHOT" $(($(image_height) - BOTTOM_PANEL + 8)) | awk '$2 - $1 > 2'; }

check_layout() { # check_layout WIDTH HEIGHT
  local w=$1 h=$2 frames
  mapfile -t frames < <(edit_frames)
  expect_eq "${#frames[@]}" 2 "input boxes found in row $((h - BOTTOM_PANEL + 8))"
  expect_eq "${frames[0]}" "8 $((8 + EDIT_WIDTH - 1))" "Edit1's first and last columns at width $w"
  expect_eq "${frames[1]}" "$((w - 10 - EDIT_WIDTH)) $((w - 11))" "Edit2's first and last columns at width $w (10 pixels from the right edge)"
  expect_newest_at_bottom
  local first
  first=$(last_bubble left | cut -d' ' -f1)
  expect_eq "$(outline_columns $((first + 3)) | sed -n 1p | cut -d' ' -f1)" 6 "the first column of the last bubble's outline"
  expect_eq "$(count_other_than "$FACE" "20x$((h - TOP_PANEL - BOTTOM_PANEL))+$((w - 20))+$TOP_PANEL")" 0 \
    "pixels other than the face in the transcript's 20 rightmost columns (no scroll bar)"
}

shot start
check_layout 635 300

resize_to 900 300 wide
check_layout 900 300

resize_to 900 400 tall
check_layout 900 400

# The window manager keeps the window at its minimum size; it may refuse the request outright,
# in which case xdotool would wait for ever, hence the timeout.
say "asking for a width of 200"
timeout 5 xdotool windowsize --sync "$E2E_WID" 200 300 || true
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
