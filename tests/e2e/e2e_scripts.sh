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
