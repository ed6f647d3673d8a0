#!/usr/bin/env bash
# Scripts that need fonts of their own, pasted into the real window: a Tamil, a Khmer, a Bengali,
# a Myanmar, a Tibetan and an Ethiopic message each show letters, not boxes. A message of
# characters that no font has shows what boxes look like in this window: every column of ink
# crosses either a box's top and bottom edges or one of its sides, two patterns over and over,
# wherever each box starts. Letters make many patterns, and few of their columns are like a
# box's. Then the program starts again with a font configuration under which fontconfig gives
# "Tahoma" another face than DejaVu Sans, as it gives Noto Sans once Debian's Latin Noto fonts
# are installed: a Latin message's bubble is as wide and as high as before.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

# The first words of the Universal Declaration of Human Rights.
scripts=(
  "Tamil|மனிதப் பிறவியினர் சகலரும் சுதந்திரமாகவே"
  "Khmer|មនុស្សទាំងអស់ កើតមកមានសេរីភាព និងសមភាព"
  "Bengali|সমস্ত মানুষ স্বাধীনভাবে সমান মর্যাদা"
  "Myanmar|လူတိုင်းသည် တူညီ လွတ်လပ်သော ဂုဏ်သိက္ခာ"
  "Tibetan|འགྲོ་བ་མིའི་རིགས་རྒྱུད་ཡོངས་ལ་སྐྱེས་ཙམ་ཉིད་ནས"
  "Ethiopic|የሰው ልጅ ሁሉ ሲወለድ ነጻና በክብርና በመብትም"
)
# U+10FFFF is a noncharacter: no font has a glyph for it.
boxes=$(/usr/bin/python3 -c 'print("\U0010ffff" * 8)')
latin="All human beings are born free and equal in dignity and rights."

# A font configuration without a font for a script would make this test fail for want of fonts,
# not for what the program does with them.
for entry in Tamil:ta Khmer:km Bengali:bn Myanmar:my Tibetan:bo Ethiopic:am; do
  [ -n "$(fc-list ":lang=${entry#*:}" family)" ] ||
    e2e_skip "no font for ${entry%:*} in the font configuration ${FONTCONFIG_FILE:-of the system} (scripts/setup.sh installs one)"
done

# interior X Y W H: a bubble's inside, 2 pixels in from its outline (clear of its rounded
# corners), as WxH+X+Y.
interior() { echo "$(($3 - 4))x$(($4 - 4))+$(($1 + 2))+$(($2 + 2))"; }

e2e_start_session a11y
e2e_start_app
settle start

say "characters that no font has: boxes"
post 2 "$boxes" boxes
count=4 # the three messages the program starts with, and this one
read_back $count -1 "$boxes" "the message of boxes"
box_rect=$(interior $extent)
box_shot=$E2E_OUT/boxes-reference.ppm
cp "$SHOT" "$box_shot"
# Each column of a string of boxes crosses either its top and bottom edges or a side.
read -r inked distinct _ <<<"$(pixels columns "$box_shot" "$box_rect")"
expect_ge "$inked" 32 "columns with ink in the bubble of eight characters that no font has"
[ "$distinct" -le 3 ] || fail "the columns of the boxes make $distinct patterns of ink, more than 3"
ok "the columns of the boxes make $distinct patterns of ink"

for entry in "${scripts[@]}"; do
  name=${entry%%|*} text=${entry#*|}
  say "the $name message"
  post 1 "$text" "$name"
  count=$((count + 1))
  read_back $count -1 "$text" "the $name message"
  read -r inked distinct alike <<<"$(pixels columns "$SHOT" "$(interior $extent)" "$box_shot" "$box_rect")"
  # Letters make many patterns, and few of their columns look like a box's.
  expect_ge "$distinct" 20 "patterns of ink in the columns of the $name bubble"
  [ $((4 * alike)) -le "$inked" ] || fail "$alike of the $inked columns with ink of the $name bubble look like a box's"
  ok "$alike of the $inked columns with ink of the $name bubble look like a box's"
done
cp "$SHOT" "$E2E_OUT/scripts.ppm"

say "a Latin message, of one size whatever face fontconfig would give \"Tahoma\""
post 2 "$latin" latin
count=$((count + 1))
read_back $count -1 "$latin" "the Latin message"
read -r _ _ width height <<<"$extent"
ok "the Latin bubble is $width x $height px"
e2e_close_app

# The project's configuration with another font preferred to DejaVu Sans for "Tahoma", in the
# way Debian's rules prefer Noto Sans: "Tahoma" is a sans-serif family, and Noto Sans leads the
# fonts preferred for sans-serif.
other_face="Noto Sans CJK JP"
config="$E2E_OUT/other-tahoma.conf"
sed "s|<include |<alias><family>Tahoma</family><default><family>sans-serif</family></default></alias>\n  <alias><family>sans-serif</family><prefer><family>$other_face</family></prefer></alias>\n  &|" \
  "${FONTCONFIG_FILE:?the test needs its font configuration}" >"$config"
expect_eq "$(FONTCONFIG_FILE=$config fc-match -f '%{family[0]}' Tahoma)" "$other_face" \
  "the face fontconfig gives \"Tahoma\" under the changed configuration"
FONTCONFIG_FILE=$config e2e_start_app
settle restarted
post 2 "$latin" latin-again
read_back 4 -1 "$latin" "the Latin message under the changed configuration"
read -r _ _ w h <<<"$extent"
expect_eq "$w x $h" "$width x $height" "the Latin bubble's size under the changed configuration (the program keeps DejaVu Sans)"
e2e_close_app
