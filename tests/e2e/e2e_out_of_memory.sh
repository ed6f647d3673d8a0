#!/usr/bin/env bash
# Running out of memory: under an address-space limit, Generate with a count of two thousand
# million fills the memory; the program must say "Out of memory." in its error box and stay
# usable. AddressSanitizer reserves far more address space than any such limit allows, so a
# sanitized build skips this test.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
[ "$E2E_SANITIZED" = 1 ] && e2e_skip "a sanitized program cannot run under an address-space limit"

# The program takes about 400 MB of address space at start. With a limit of 1 GiB the rest fills
# within 5 to 30 seconds (growing slows down near the limit, where each generous allocation
# fails and an exact one is tried); 2 GiB takes well over a minute.
limit=${E2E_MEMORY_LIMIT:-1073741824}
e2e_start_session a11y
say "starting the program with its address space limited to $limit bytes"
e2e_start_app prlimit --as="$limit"
settle start
bottom=$(transcript_bottom)

# Where to click and where typed digits show: the controls' places in the accessibility tree.
read -r count_x count_y <<<"$(control_point "Number of Messages:")"
read -r generate_x generate_y <<<"$(control_point Generate)"
read -r edit1_x edit1_y <<<"$(control_point "User1's Input Box")"
edit1=$(control_interior "User1's Input Box")

xdotool mousemove --window "$E2E_WID" "$count_x" "$count_y" click 1 key ctrl+a
type_and_wait 2000000000 count "$(control_interior "Number of Messages:")"
say "Generate with the count 2000000000"
started=$SECONDS
xdotool mousemove --window "$E2E_WID" "$generate_x" "$generate_y" click 1
status=0
box=$(wait_other_window 45) || status=$?
[ $status -eq 2 ] && fail_ended "while generating"
[ -n "$box" ] || fail "no error box within 45 seconds of Generate"
say "the error box came up after $((SECONDS - started)) seconds"
lines=$(a11y dialog "$E2E_APP_PID" chat-demo 15) || {
  kill -0 "$E2E_APP_PID" 2>/dev/null || fail_ended "while showing its error box"
  fail "the error box is not in the accessibility tree"
}
sed 's/^/   /' <<<"$lines"
expect_eq "$(xdotool getwindowname "$box")" "chat-demo" "the error box's title"
expect_eq "$(grep '^label|' <<<"$lines" | sed -n 1p | cut -d'|' -f2-)" "Out of memory." "the error box's text"

say "Return closes the box"
xdotool key Return
wait_window_gone "$box" 15 || fail "Return did not close the error box"
ok "the error box closed"

say "the window works on: posting a message"
xdotool mousemove --window "$E2E_WID" "$edit1_x" "$edit1_y" click 1
settle before-post
cp "$SHOT" "$E2E_OUT/before-post-reference.ppm"
xdotool type --delay 20 ok
xdotool key Return
wait_shot 20 posted differs "$E2E_OUT/before-post-reference.ppm" "$(view_geometry)" ||
  fail "posting a message changed nothing in the transcript"
settle posted
kill -0 "$E2E_APP_PID" 2>/dev/null || fail_ended "after the message was posted"
expect_no_error_box() {
  local other text
  other=$(other_windows | sed -n 1p)
  [ -z "$other" ] && return 0
  text=$(a11y dialog "$E2E_APP_PID" chat-demo 5 | grep '^label|' | cut -d'|' -f2- | tr '\n' ' ') || true
  fail "posting a message brought up another box: \"$(xdotool getwindowname "$other")\" saying \"${text% }\""
}
expect_no_error_box
read -r _ last fill <<<"$(last_bubble left)"
expect_eq "$fill $last" "$SKY $((bottom - 7))" "the posted bubble's fill and last row"
expect_eq "$(differing_pixels "$SHOT" "$edit1" "$E2E_OUT/start.ppm" "$edit1")" 0 \
  "pixels of Edit1 unlike its hint at start (Enter emptied the box)"
expect_no_error_box

e2e_close_app
