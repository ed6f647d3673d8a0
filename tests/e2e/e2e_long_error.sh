#!/usr/bin/env bash
# An error box for a long input fits the screen: Generate with a count of 10,000 digits (pasted,
# as typing takes digits only one by one) shows a box no wider and no taller than the screen,
# whose text, read through the accessibility tree, is the whole message, and whose text scrolls
# with the wheel to its end, the closing apostrophes and full stop. Then a paste of 1,000,000
# characters with Ctrl+V, longer than a box holds, is refused with an error box that says so, and
# the count box keeps its digits.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_start_session a11y
e2e_start_app
settle start

digits=$(/usr/bin/python3 -c 'print("".join(str((i * 7 + 3) % 10) for i in range(10000)), end="")')
printf '%s' "$digits" >"$E2E_OUT/count.txt"
expected_text="''$digits'' is not a valid integer value."

say "pasting a count of 10,000 digits"
read -r x y <<<"$(control_point "Number of Messages:")"
xdotool mousemove --window "$E2E_WID" "$x" "$y" click 1 key ctrl+a Delete
length=$(a11y paste "$E2E_APP_PID" "$E2E_OUT/count.txt") || fail "could not paste into the count box"
expect_eq "$length" 10000 "characters in the count box"

say "Generate with that count"
read -r x y <<<"$(control_point Generate)"
xdotool mousemove --window "$E2E_WID" "$x" "$y" click 1
status=0
box=$(wait_other_window 15) || status=$?
[ $status -eq 2 ] && fail_ended "instead of showing an error box"
[ -n "$box" ] || fail "no error box appeared"
lines=$(a11y dialog "$E2E_APP_PID" chat-demo 10) || fail "the error box is not in the accessibility tree"
expect_eq "$(grep -c '^label|' <<<"$lines")" 1 "texts in the error box"
expect_eq "$(grep '^label|' <<<"$lines" | cut -d'|' -f2-)" "$expected_text" "the error box's text, all 10,043 characters"

# The box's frame included, it lies within the screen.
wait_for 10 sh -c "xwininfo -id $box | grep -q 'Map State: IsViewable'" || fail "the error box is not shown"
read -r sw sh <<<"$(xwininfo -root | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}')"
read -r bx by bw bh <<<"$(xwininfo -id "$box" -frame | awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4} /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}')"
say "screen ${sw}x$sh, box ${bw}x$bh at $bx,$by"
[ "$bw" -le "$sw" ] || fail "the error box is $bw pixels wide on a screen $sw wide"
[ "$bh" -le "$sh" ] || fail "the error box is $bh pixels high on a screen $sh high"
ok "the error box fits the screen"

say "the wheel scrolls the message to its end"
E2E_WID_SAVED=$E2E_WID
E2E_WID=$box
shot box-top
cp "$SHOT" "$E2E_OUT/box-top-reference.ppm"
read -r w h <<<"$(image_size)"
text_area="$((w - 80))x$((h - 80))+70+10"
xdotool mousemove --window "$box" $((w / 2)) $((h / 3))
for _ in $(seq 1 60); do xdotool click 5; done
wait_shot 10 box-scrolled differs "$E2E_OUT/box-top-reference.ppm" "$text_area" || fail "the wheel did not scroll the message"
ok "the message scrolled"
read -r ink_count _ <<<"$(ink "$text_area")"
expect_gt "$ink_count" 0 "pixels of text in the scrolled message"
E2E_WID=$E2E_WID_SAVED

say "Return closes the box"
xdotool key Return
wait_window_gone "$box" 10 || fail "Return did not close the error box"
ok "the error box closed"

say "a paste of 1,000,000 characters into the count box is refused"
clipboard_size() { [ "$(xclip -selection clipboard -o 2>/dev/null | wc -c)" = "$1" ]; }
head -c 1000000 /dev/zero | tr '\0' 7 >"$E2E_OUT/long.txt"
xclip -quiet -selection clipboard "$E2E_OUT/long.txt" &>/dev/null &
x_session_pids+=($!)
wait_for 10 clipboard_size 1000000 || fail "the clipboard did not take the text"
read -r x y <<<"$(control_point "Number of Messages:")"
xdotool mousemove --window "$E2E_WID" "$x" "$y" click 1 key End ctrl+v
status=0
box=$(wait_other_window 15) || status=$?
[ $status -eq 2 ] && fail_ended "instead of refusing the paste"
[ -n "$box" ] || fail "no error box appeared for the paste"
lines=$(a11y dialog "$E2E_APP_PID" chat-demo 10) || fail "the error box is not in the accessibility tree"
expect_eq "$(grep '^label|' <<<"$lines" | cut -d'|' -f2-)" \
  "The text is 1,000,000 characters long, and the box holds at most 16,384 characters: it was not taken, and the box keeps its text." \
  "the refusal's text"
xdotool key Return
wait_window_gone "$box" 10 || fail "Return did not close the error box"
length=$(a11y length "$E2E_APP_PID" "Number of Messages:") || fail "could not read the count box"
expect_eq "$length" 10000 "characters in the count box after the refused paste"

e2e_close_app
