#!/usr/bin/env bash
# A long URL pasted into the real window, by either participant: it is broken into lines that
# fit the window (after its "/" and "-"), so that the whole bubble, both edges of its outline
# included, is inside the transcript's client area, where it can be read.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

url="https://downloads.example.org/releases/2024/stable"
while [ ${#url} -lt 300 ]; do url="$url/packages-for-every-architecture-and-release"; done
url="$url/index.html"

e2e_start_session a11y
e2e_start_app
settle start

count=3 # the messages the program starts with
for box in 1 2; do
  say "a long URL from participant $box"
  post "$box" "$url" "url-$box"
  count=$((count + 1))
  read_back $count -1 "$url" "the URL of participant $box"
  read -r x y w h <<<"$extent"
  width=$(transcript_client_width)
  expect_ge "$x" 0 "the left edge of the URL's bubble of participant $box, in the window"
  expect_ge "$((width - x - w))" 0 "the room right of the URL's bubble of participant $box"
  # Both edges of the outline show in the bubble's middle row, within the client area.
  row=$((y + h / 2))
  found=no
  grep -qx "$x $((x + w - 1))" <<<"$(outline_columns "$row")" && found=yes
  expect_eq "$found" yes "both edges of the outline of participant $box's bubble in row $row"
  expect_gt "$h" 40 "the height of the URL's bubble of participant $box: more than one line"
  cp "$SHOT" "$E2E_OUT/wide-url-$box.ppm"
done
e2e_close_app
