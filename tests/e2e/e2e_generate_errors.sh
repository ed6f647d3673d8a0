#!/usr/bin/env bash
# Generate with an empty count: the transcript is emptied and an error box titled after the
# program says that '' is not a valid integer value; Return or OK closes it and the window
# works on. The box's text is read through the accessibility tree.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_start_session a11y
e2e_start_app
settle start
bottom=$(transcript_bottom)
# Where to click: the centres of the Generate button and of the count box, from the window.
read -r generate_x generate_y <<<"$(control_point Generate)"
read -r count_x count_y <<<"$(control_point "Number of Messages:")"
read -r edit1_x edit1_y <<<"$(control_point "User1's Input Box")"
expected_text="'''' is not a valid integer value."
count_box=$(control_interior "Number of Messages:")

transcript_empty() {
  local view
  view=$(transcript_geometry)
  [ "$(count_colour $SKY "$view")" = 0 ] && [ "$(count_colour $GREEN "$view")" = 0 ]
}
count_box_empty() { [ "$(ink "$count_box" | cut -d' ' -f1)" = 0 ]; }

# generate_with_error NAME: clicks Generate, waits for the error box and checks its title and
# text, and leaves the box's id in BOX and its OK button's centre (screen coordinates) in OK_X, OK_Y.
generate_with_error() {
  xdotool mousemove --window "$E2E_WID" "$generate_x" "$generate_y" click 1
  local status=0
  BOX=$(wait_other_window 15) || status=$?
  [ $status -eq 2 ] && fail_ended "instead of showing an error box"
  [ -n "$BOX" ] || fail "no error box appeared"
  expect_eq "$(xdotool getwindowname "$BOX")" "chat-demo" "the error box's title"
  local lines
  lines=$(a11y dialog "$E2E_APP_PID" chat-demo 10) || fail "the error box is not in the accessibility tree"
  sed 's/^/   /' <<<"$lines"
  expect_eq "$(grep '^label|' <<<"$lines" | sed -n 1p | cut -d'|' -f2-)" "$expected_text" "the error box's text"
  local button
  button=$(grep '^button|OK|' <<<"$lines" | sed -n 1p | cut -d'|' -f3)
  [ -n "$button" ] || fail "the error box has no OK button"
  read -r bx by bw bh <<<"$button"
  OK_X=$((bx + bw / 2)) OK_Y=$((by + bh / 2))
}

say "emptying the count box: select all, then Delete"
xdotool mousemove --window "$E2E_WID" "$count_x" "$count_y" click 1 key ctrl+a Delete
if wait_shot 5 count-empty count_box_empty; then
  ok "Delete empties the count box"
else
  fail_later "Delete did not delete the selected count"
  xdotool key ctrl+a BackSpace
  wait_shot 10 count-empty count_box_empty || fail "the count box did not empty with BackSpace either"
  ok "BackSpace empties the count box"
fi

say "Generate with the empty count"
generate_with_error
# The box sits over the transcript; move it aside to see all of the transcript.
xdotool windowmove "$BOX" 0 620
wait_shot 10 error-shown transcript_empty || fail "the transcript still shows bubbles behind the error box"
ok "the transcript is empty behind the error box"

say "Return closes the box"
xdotool key Return
wait_window_gone "$BOX" 10 || fail "Return did not close the error box"
ok "the error box closed"
settle closed
transcript_empty || fail "the transcript shows bubbles after the error box closed"
ok "the transcript is still empty"

say "Generate with the empty count again; clicking OK closes the box"
generate_with_error
xdotool mousemove "$OK_X" "$OK_Y" click 1
wait_window_gone "$BOX" 10 || fail "clicking OK did not close the error box"
ok "the error box closed"

say "the window works on: posting a message"
xdotool mousemove --window "$E2E_WID" "$edit1_x" "$edit1_y" click 1
settle focus-edit1
cp "$SHOT" "$E2E_OUT/before-post.ppm"
xdotool type --delay 20 after
xdotool key Return
wait_change posted "$E2E_OUT/before-post.ppm"
mapfile -t left < <(bubbles "$(left_column)")
expect_eq "${#left[@]}" 1 "bubbles on the left"
expect_eq "$(bubbles "$(right_column)" | wc -l)" 0 "bubbles on the right"
read -r _ last fill <<<"${left[0]}"
expect_eq "$fill $last" "$SKY $((bottom - 7))" "the posted bubble's fill and last row"

say "the window works on: Generate with the count 3"
cp "$SHOT" "$E2E_OUT/before-generate.ppm"
xdotool mousemove --window "$E2E_WID" "$count_x" "$count_y" click 1 key ctrl+a
xdotool type 3
xdotool mousemove --window "$E2E_WID" "$generate_x" "$generate_y" click 1
wait_change generated "$E2E_OUT/before-generate.ppm"
expect_eq $(( $(bubbles "$(left_column)" | wc -l) + $(bubbles "$(right_column)" | wc -l) )) 3 "bubbles after Generate with the count 3"
expect_newest_at_bottom
[ -z "$(other_windows)" ] || fail "an error box came up for the count 3"

e2e_close_app
