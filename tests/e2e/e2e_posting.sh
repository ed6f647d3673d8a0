#!/usr/bin/env bash
# Posting messages: Enter in Edit2 adds a green bubble on the right, Enter in Edit1 a sky-blue
# one on the left, each at the bottom of the transcript; the box empties (its hint shows again)
# and keeps the focus.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_start_session a11y
e2e_start_app
settle start
cp "$SHOT" "$E2E_OUT/hints.ppm"
bottom=$(transcript_bottom)
edit1=$(control_interior "User1's Input Box")
edit2=$(control_interior "User2's Input Box")

# post BOX TEXT NAME: clicks BOX (1 or 2) unless it has the focus already, types TEXT, checks
# that it shows in black, presses Enter and waits for the transcript to change.
post() {
  local box=$1 text=$2 name=$3 interior x y before="$E2E_OUT/before-$3.ppm"
  [ "$box" = 1 ] && interior=$edit1 || interior=$edit2
  if [ "${4:-}" != focused ]; then
    read -r x y <<<"$(control_point "User${box}'s Input Box")"
    xdotool mousemove --window "$E2E_WID" "$x" "$y" click 1
  fi
  type_and_wait "$text" "typed-$name" "$interior"
  read -r _ darkest <<<"$(ink "$interior")"
  [ "$darkest" -lt 64 ] || fail "the text typed into Edit$box is not black (darkest channel $darkest)"
  ok "\"$text\" shows in Edit$box"
  cp "$SHOT" "$before"
  xdotool key Return
  wait_change "$name" "$before"
}

# expect_emptied BOX: the box shows its hint again, as at start.
expect_emptied() {
  local interior
  [ "$1" = 1 ] && interior=$edit1 || interior=$edit2
  expect_eq "$(differing_pixels "$SHOT" "$interior" "$E2E_OUT/hints.ppm" "$interior")" 0 \
    "pixels of Edit$1 unlike its hint at start (Enter empties the box)"
}

say "typing hello into Edit2 and pressing Enter"
post 2 hello hello
read -r _ last fill <<<"$(last_bubble right)"
expect_eq "$fill" "$GREEN" "the fill of the newest bubble on the right"
expect_eq "$last" $((bottom - 7)) "its outline's last row, 7 rows above the transcript's bottom edge"
expect_eq "$(bubbles "$(left_column)" | wc -l)" 3 "sky-blue bubbles still on the left"
expect_emptied 2

say "typing more without clicking: Edit2 kept the focus"
cp "$SHOT" "$E2E_OUT/after-hello.ppm"
post 2 more more focused
expect_eq "$(differing_pixels "$E2E_OUT/typed-more.ppm" "$(view_geometry)" "$E2E_OUT/after-hello.ppm" "$(view_geometry)")" 0 \
  "pixels of the transcript that typing into Edit2 changed"
mapfile -t right < <(bubbles "$(right_column)")
expect_eq "${#right[@]}" 2 "green bubbles on the right"
read -r _ last fill <<<"${right[1]}"
expect_eq "$fill $last" "$GREEN $((bottom - 7))" "the second green bubble's fill and last row"
expect_emptied 2

say "typing hi into Edit1 and pressing Enter"
post 1 hi hi
read -r _ last fill <<<"$(last_bubble left)"
expect_eq "$fill" "$SKY" "the fill of the newest bubble on the left"
expect_eq "$last" $((bottom - 7)) "its outline's last row, 7 rows above the transcript's bottom edge"
expect_eq "$(bubbles "$(left_column)" | wc -l)" 4 "sky-blue bubbles on the left"
expect_emptied 1

e2e_close_app
