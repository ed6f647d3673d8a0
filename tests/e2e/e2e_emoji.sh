#!/usr/bin/env bash
# Common emoji pasted into the real window, as chat users write them, each in a message of its
# own: every one shows in colour inside its bubble, whichever text font also has its first
# character (a smiling face, a hot beverage, a red heart written with its emoji selector) and
# whatever it is made of (a skin tone, a flag joined from two emoji, a keycap). A hot beverage
# asked for as text (U+FE0E) stays black and white.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

emoji=(
  "grinning face|$(printf '\U0001F600')"
  "red heart|$(printf '\u2764\uFE0F')"
  "thumbs up, medium skin tone|$(printf '\U0001F44D\U0001F3FD')"
  "rainbow flag|$(printf '\U0001F3F3\uFE0F\u200D\U0001F308')"
  "keycap one|$(printf '1\uFE0F\u20E3')"
  "hot beverage|$(printf '\u2615')"
)
text_coffee=$(printf 'tea \u2615\uFE0E')

# interior X Y W H: a bubble's inside, 2 pixels in from its outline, as WxH+X+Y.
interior() { echo "$(($3 - 4))x$(($4 - 4))+$(($1 + 2))+$(($2 + 2))"; }

e2e_start_session a11y
e2e_start_app
settle start

count=3 # the messages the program starts with
for entry in "${emoji[@]}"; do
  name=${entry%%|*} text=${entry#*|}
  say "$name"
  post 1 "$text" "emoji-$count"
  count=$((count + 1))
  read_back $count -1 "$text" "the $name message"
  expect_ge "$(pixels foreign "$SHOT" "$(interior $extent)")" 6 \
    "pixels in the bubble of the $name of a colour other than the bubble's and its text's"
done
cp "$SHOT" "$E2E_OUT/emoji.ppm"

say "a hot beverage asked for as text"
post 2 "$text_coffee" text-coffee
count=$((count + 1))
read_back $count -1 "$text_coffee" "the message of tea"
expect_eq "$(pixels foreign "$SHOT" "$(interior $extent)")" 0 \
  "pixels in the bubble of the text-style hot beverage of a colour other than the bubble's and its text's"
e2e_close_app
