#!/usr/bin/env bash
# The window's icon, as the window system has it (_NET_WM_ICON): the six sizes the packages
# install, 16 to 256 pixels, each showing the icon's sky-blue and green bubbles, so that a
# taskbar or window switcher shows the program's icon and not a generic one.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_start_session
e2e_start_app
settle start

# _NET_WM_ICON is a list of 32-bit numbers: width, height, then width x height ARGB pixels, for
# each size in turn (xprop would cut it short at its default length).
xprop -id "$E2E_WID" -notype -len 4000000 -f _NET_WM_ICON 32c _NET_WM_ICON >"$E2E_OUT/icon.txt" ||
  fail "xprop could not read the window's _NET_WM_ICON"
icons=$(/usr/bin/python3 - "$E2E_OUT/icon.txt" <<'PY'
import re, sys
text = open(sys.argv[1]).read()
numbers = [int(n) for n in re.findall(r"\d+", text.split("=", 1)[1])] if "=" in text else []
i = 0
while i + 2 <= len(numbers):
    w, h = numbers[i], numbers[i + 1]
    pixels = numbers[i + 2:i + 2 + w * h]
    if w <= 0 or h <= 0 or len(pixels) != w * h:
        print("malformed")
        break
    # Opaque pixels of the bubbles' fills, sky blue #A6CAF0 and green #C0DCC0.
    sky = sum(1 for p in pixels if p == 0xFFA6CAF0)
    green = sum(1 for p in pixels if p == 0xFFC0DCC0)
    print(w, h, sky, green)
    i += 2 + w * h
PY
)
[ -n "$icons" ] || fail "the window has no icon (_NET_WM_ICON is empty)"
! grep -q malformed <<<"$icons" || fail "the window's _NET_WM_ICON is malformed"
expect_eq "$(awk '{print $1 "x" $2}' <<<"$icons" | sort -n | tr '\n' ' ')" "16x16 32x32 48x48 64x64 128x128 256x256 " \
  "the sizes of the window's icon"
while read -r w h sky green; do
  # The bubbles cover about a sixth of the icon each; at 16 pixels their edges are blended.
  expect_ge "$sky" $((w * h / 32)) "sky-blue pixels of the ${w}-pixel icon"
  expect_ge "$green" $((w * h / 32)) "green pixels of the ${w}-pixel icon"
done <<<"$icons"
e2e_close_app
