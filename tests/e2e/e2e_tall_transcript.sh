#!/usr/bin/env bash
# A transcript taller than 2^31 pixels: the newest message still shows at the bottom when it is
# posted, End, dragging the thumb to the bottom and the wheel still reach it, and Home the first
# one. The wall is reached without filling memory and with few characters: the screen and the
# window are made tall, the transcript's font is made large with Qt's own -stylesheet option
# (each line is about 700 pixels high), and three posts of about 1,100,000 line breaks each,
# pasted into an input box through the accessibility interface, make the transcript more than
# 2^31 pixels tall. The style sheet also lifts the input box's limit (its MaxLength property).
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
E2E_SCREEN=1024x1024

printf 'TChatControl { font-size: 600px; } TEdit { qproperty-MaxLength: 0; }\n' >"$E2E_OUT/tall.qss"
E2E_APP_ARGS=(-stylesheet "$E2E_OUT/tall.qss")
e2e_start_session a11y
e2e_start_app
settle start
say "making the window 900 pixels high, room for one line of the transcript's font"
xdotool windowsize "$E2E_WID" 635 900
tall_enough() { [ "$(image_height)" -ge 800 ]; }
wait_shot 10 start-tall tall_enough || fail "the window did not get taller than 800 pixels"
settle start-tall
read -r W H <<<"$(image_size)"
bottom=$(transcript_bottom)
view=$(transcript_geometry)
# The line height, from the start picture: "Gamma", one line, is the lowest bubble on the left;
# its outline is the line and 4 rows of padding above and below it.
read -r top last _ <<<"$(last_bubble left)"
[ "$top" != cut ] || fail "the start picture does not show all of the last bubble"
line_height=$((last - top + 1 - 8))
# Three posts for 5 % more than 2^31 pixels; each post stays below 2^30.
posts=3
breaks=${E2E_TALL_BREAKS:-$(( (2147483648 * 105 / 100) / (posts * line_height) + 1 ))}
[ $((breaks * line_height)) -lt 1073741824 ] || fail "a post of $breaks lines of $line_height rows is too tall"
say "lines are $line_height rows high: $posts posts of $breaks line breaks make $((posts * breaks * line_height)) rows"
head -c "$breaks" /dev/zero | tr '\0' '\n' >"$E2E_OUT/breaks.txt"
looks_like() { same_region "$1" "$view" "$SHOT" "$view"; } # looks_like REFERENCE: $SHOT's transcript is REFERENCE's

say "posting $posts messages of $breaks line breaks from Edit1"
read -r x y <<<"$(control_point "User1's Input Box")"
xdotool mousemove --window "$E2E_WID" "$x" "$y" click 1
for ((i = 1; i <= posts; i++)); do
  cp "$SHOT" "$E2E_OUT/before-post-$i.ppm"
  started=$SECONDS
  length=$(a11y paste "$E2E_APP_PID" "$E2E_OUT/breaks.txt") || fail "could not paste into Edit1"
  pasted=$((SECONDS - started))
  expect_eq "$length" "$breaks" "characters in Edit1 after pasting"
  xdotool key Return
  # From the second post on, the bottom of the view shows the bottom of a bubble of line breaks
  # as before: the accessibility tree says when the message is in the transcript.
  a11y transcript "$E2E_APP_PID" $((3 + i)) >/dev/null || fail "post $i did not reach the transcript"
  arrived=$((SECONDS - started))
  wait_program_idle 90 || fail "the program was still busy $(scaled 90) seconds after post $i"
  say "post $i: pasted after $pasted s, in the transcript after $arrived s, the program idle after $((SECONDS - started)) s"
  settle "posted-$i"
done
rm -f "$E2E_OUT/breaks.txt"

say "posting a short message from Edit2: it shows at the bottom"
read -r x y <<<"$(control_point "User2's Input Box")"
xdotool mousemove --window "$E2E_WID" "$x" "$y" click 1
cp "$SHOT" "$E2E_OUT/before-newest.ppm"
xdotool type --delay 20 z
xdotool key Return
newest_on_the_right() { [ "$(last_bubble right | cut -d' ' -f3)" = "$GREEN" ]; }
wait_shot 30 newest newest_on_the_right || fail "the message posted from Edit2 did not show"
wait_program_idle 30 || fail "the program was still busy $(scaled 30) seconds after the post"
settle newest
cp "$SHOT" "$E2E_OUT/newest-reference.ppm"
read -r _ last fill <<<"$(last_bubble right)"
expect_eq "$fill" "$GREEN" "the fill of the newest bubble, on the right"
expect_newest_at_bottom

say "Home shows the first message, End the newest"
read -r middle_x middle_y <<<"$(transcript_point)"
xdotool mousemove --window "$E2E_WID" "$middle_x" "$middle_y" click 1
xdotool key Home
wait_shot 20 home differs "$E2E_OUT/newest-reference.ppm" "$view" || fail "Home changed nothing"
settle home
read -r top _ fill <<<"$(bubbles "$(left_column)" | sed -n 1p)"
expect_eq "$fill $top" "$SKY $((TOP_PANEL + 6))" "the first bubble's fill and first row after Home"
cp "$SHOT" "$E2E_OUT/home-reference.ppm"
xdotool key End
wait_shot 20 end looks_like "$E2E_OUT/newest-reference.ppm" ||
  fail "End did not bring back the picture of the newest message"
ok "End shows the newest message as it was posted"

say "the wheel moves the view by 120 rows at the bottom of the transcript"
cp "$SHOT" "$E2E_OUT/before-wheel.ppm"
xdotool mousemove --window "$E2E_WID" "$middle_x" "$middle_y" click 4
wait_shifted wheel "$E2E_OUT/before-wheel.ppm" -120 "one notch away from the user"

say "dragging the thumb from the top to the bottom of the bar"
xdotool key Home
wait_shot 20 home-again looks_like "$E2E_OUT/home-reference.ppm" || fail "Home did not go back to the top"
# The transcript's client width, from the face colour of its top margin above the first bubble
# (the bubbles are wider than the view).
client=$(pixels client-width "$SHOT" $((TOP_PANEL + 2)))
bar_x=$(( (client + W) / 2 ))
# The thumb is at the top of the bar, below its arrow, which is as high as the bar is wide:
# grab it 8 rows below the arrow and drag it past the end of the bar.
grab_y=$((TOP_PANEL + (W - client) + 8))
xdotool mousemove --window "$E2E_WID" "$bar_x" "$grab_y" mousedown 1 \
  mousemove --window "$E2E_WID" "$bar_x" $((TOP_PANEL + 60)) \
  mousemove --window "$E2E_WID" "$bar_x" $((bottom + 40)) mouseup 1
wait_shot 20 dragged looks_like "$E2E_OUT/newest-reference.ppm" ||
  fail "the thumb dragged to the bottom did not show the newest message"
ok "the thumb at the bottom shows the newest message"

e2e_close_app
