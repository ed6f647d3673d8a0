#!/usr/bin/env bash
# Text of other scripts, pasted into the real window: an Arabic message from each participant
# sits on its participant's side, its letters joined (its bubble is not as wide as the same
# letters kept apart), a long Chinese message wraps within half the transcript's width, and a
# message of words and colour emoji shows its emoji in colour, and again once the window is
# resized and its lines are wrapped anew.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_start_session a11y
e2e_start_app
settle start
width=$(transcript_client_width)

arabic="مرحبا بالعالم"
# The same letters with a zero-width non-joiner after each: every letter in its isolated form.
apart=$(/usr/bin/python3 -c 'import sys; print("\u200c".join(sys.argv[1]))' "$arabic")
emoji="Family 👨‍👩‍👧‍👦 flags 🇩🇪🇯🇵 thumbs 👍🏽 keycap 1️⃣ smile 😀 rocket 🚀 heart ❤️ party 🎉 cat 🐱 sun ☀️ done ✅"
chinese="人人生而自由，在尊严和权利上一律平等。他们赋有理性和良心，并应以兄弟关系的精神相对待。人人有资格享有本宣言所载的一切权利和自由，不分种族、肤色、性别、语言、宗教、政治或其他见解。"


clipboard_is() { [ "$(xclip -selection clipboard -o 2>/dev/null)" = "$1" ]; }
focused_on() { a11y focused "$E2E_APP_PID" | grep -q "^text|$1|"; }

# post BOX TEXT NAME: clicks BOX (1 or 2), waits until it has the focus, pastes TEXT (typing
# characters outside the keyboard map loses some), waits until the box has stopped changing,
# presses Enter and waits for the transcript to change.
post() {
  local x y before="$E2E_OUT/before-$3.ppm"
  read -r x y <<<"$(control_point "User$1's Input Box")"
  xdotool mousemove --window "$E2E_WID" "$x" "$y" click 1
  wait_for 10 focused_on "User$1's Input Box" || fail "clicking Edit$1 did not give it the focus"
  printf '%s' "$2" | xclip -quiet -selection clipboard &>/dev/null &
  x_session_pids+=($!)
  wait_for 10 clipboard_is "$2" || fail "the clipboard did not take the text"
  xdotool key ctrl+v
  settle "typed-$3"
  cp "$SHOT" "$before"
  xdotool key Return
  wait_change "$3" "$before"
}

# extent INDEX: "X Y W H" of the bubble of message INDEX (negative from the end), as read
# through the accessibility tree, and its name.
item() { a11y transcript "$E2E_APP_PID" "$1" "$2" | sed -n 2p; }
# read_back COUNT INDEX TEXT WHAT: checks that message INDEX of COUNT reads back as TEXT, and
# sets extent to its "X Y W H".
read_back() {
  local name
  IFS='|' read -r _ _ name _ extent _ <<<"$(item "$1" "$2")"
  expect_eq "$name" "$3" "$4, read back"
}
narrower_than() { [ "$(image_width)" -lt "$1" ]; } # narrower_than WIDTH: of the latest screenshot

say "an Arabic message from each participant"
post 1 "$arabic" arabic-left
post 2 "$arabic" arabic-right
post 1 "$apart" arabic-apart
settle arabic
read_back 6 3 "$arabic" "the first participant's message"
left=$extent
read_back 6 4 "$arabic" "the second participant's message"
right=$extent
IFS='|' read -r _ _ _ _ isolated _ <<<"$(item 6 5)"
read -r lx _ lw _ <<<"$left"
read -r rx _ rw _ <<<"$right"
read -r _ _ iw _ <<<"$isolated"
expect_eq "$lx" 6 "the left Arabic bubble's first column"
expect_eq $((rx + rw)) $((width - 6)) "the right Arabic bubble's end, 6 columns from the transcript's right edge"
expect_eq "$lw" "$rw" "the two Arabic bubbles' widths"
[ "$lw" != "$iw" ] || fail "the joined Arabic is as wide as its letters kept apart ($lw px): not shaped"
ok "joined Arabic is $lw px wide, its letters apart $iw px"
mapfile -t rows < <(bubbles "$(right_column)")
read -r _ _ fill <<<"${rows[-1]}"
expect_eq "$fill" "$GREEN" "the fill of the right Arabic bubble"

say "a long Chinese message"
post 1 "$chinese" chinese
settle chinese
read_back 7 6 "$chinese" "the Chinese message"
read -r cx _ cw ch <<<"$extent"
expect_eq "$cx" 6 "the Chinese bubble's first column"
[ "$cw" -le $((width / 2 - 10 + 8)) ] || fail "the Chinese bubble is $cw px wide, wider than half the transcript"
[ "$ch" -ge $((3 * 13 + 8)) ] || fail "the Chinese bubble is $ch px high: it does not wrap"
ok "the Chinese message wraps: a bubble of $cw x $ch px in a transcript $width px wide"
expect_newest_at_bottom
cp "$SHOT" "$E2E_OUT/scripts.ppm"

say "a message of words and colour emoji, and the window resized"
post 2 "$emoji" emoji
settle emoji
read_back 8 7 "$emoji" "the emoji message"
read -r _ _ _ eh <<<"$extent"
[ "$eh" -ge $((2 * 13 + 8)) ] || fail "the emoji bubble is $eh px high: it does not wrap"
vivid=$(pixels vivid "$SHOT" "$(transcript_geometry)")
# Twelve emoji of about 9 by 9 pixels, a part of each vivid (text alone makes none).
expect_ge "$vivid" 100 "vivid pixels of the emoji"
read -r ww wh <<<"$(image_size)"
xdotool windowsize "$E2E_WID" $((ww - 97)) "$wh"
wait_shot 10 emoji-narrower narrower_than "$ww" || fail "the window did not get narrower than $ww px"
settle emoji-narrower
IFS='|' read -r _ _ _ _ narrower _ <<<"$(item 8 7)"
read -r _ _ _ nh <<<"$narrower"
expect_gt "$nh" "$eh" "the emoji bubble's height once the window is narrower (it was $eh px)"
again=$(pixels vivid "$SHOT" "$(transcript_geometry)")
# The same emoji, wrapped into other lines: as many vivid pixels, give or take an edge.
expect_ge "$again" $((vivid * 9 / 10)) "vivid pixels of the emoji once wrapped anew"
expect_ge $((vivid * 11 / 10)) "$again" "vivid pixels of the emoji once wrapped anew, at the most"
ok "the emoji show in colour before and after the resize: $vivid and $again vivid pixels"
expect_newest_at_bottom

e2e_close_app
