#!/usr/bin/env bash
# Qt Designer with the project's plugin opens app/ChatWindow.ui with the real controls: the
# transcript draws the form's three messages as sky-blue bubbles, no warning box comes up, and
# a click on the transcript shows its own properties (Color1, Color2 as colours, Strings,
# Participants) in the property editor, read through the accessibility tree.
#
# Arguments: DESIGNER SANITIZED OUTPUT_FOLDER PLUGIN_FOLDER FORM. PLUGIN_FOLDER holds designer/
# with the plugin; Designer finds it through QT_PLUGIN_PATH. The last picture of the window is
# kept as OUTPUT_FOLDER.png.
source "$(dirname "$0")/lib.sh"
e2e_init "$1" "$2" "$3"
plugins=$4 form=$5
picture="$E2E_OUT.png"
rm -f "$picture"
[ "$E2E_SANITIZED" = 1 ] && e2e_skip "Designer itself is built without the sanitizers and cannot load a sanitized plugin"
[ -f "$form" ] || fail "no form $form"

# A screen wide enough for Designer's docks and the 635-pixel form between them.
E2E_SCREEN=1600x1000
e2e_start_session a11y
# Designer keeps its settings in the home folder: a fresh one for each run.
home="$E2E_OUT/home"
mkdir -p "$home"
HOME=$home XDG_CONFIG_HOME=$home/.config QT_PLUGIN_PATH=$plugins "$E2E_APP" "$form" >"$E2E_OUT/program.log" 2>&1 &
E2E_APP_PID=$!
say "started Designer, process $E2E_APP_PID"
E2E_WID=$(timeout "$(scaled 60)" xdotool search --sync --onlyvisible --all --pid "$E2E_APP_PID" --name '^Qt Designer$' 2>/dev/null | sed -n 1p) || true
[ -n "$E2E_WID" ] || fail "Designer's main window did not appear"

# The transcript's bubbles in $SHOT: a line "BOUNDS LEFT TOP BOTTOM" of the sky-blue area, then the
# bubbles down a column of their padding, "TOP LAST FILL" a line (see pixels.py).
form_bubbles() {
  /usr/bin/python3 - "$SHOT" "$E2E_LIB_DIR" <<'PY'
import sys
sys.path.insert(0, sys.argv[2])
import pixels
image = pixels.Image(sys.argv[1])
sky = pixels.parse_colour("A6CAF0")
def first_sky(row):  # the first pixel of the colour in a row of RGB bytes, or None
    i = row.find(sky)
    while i >= 0 and i % 3:
        i = row.find(sky, i + 1)
    return None if i < 0 else i // 3
xs, ys = [], []
for y in range(image.height):
    x = first_sky(image.row(y, 0, image.width))
    if x is not None:
        ys.append(y)
        xs.append(x)
if not ys:
    sys.exit(1)
left, top, bottom = min(xs), min(ys), max(ys)
face = image.at(left - 3, top)
print("BOUNDS", left, top, bottom)
for first, last, fill in pixels.bubbles(image, left + 2, top - 4, bottom + 4, face):
    print(first, last, pixels.hex_colour(fill) if fill else "none")
PY
}
three_bubbles() { [ "$(form_bubbles | grep -c A6CAF0)" = 3 ]; }
wait_shot 60 designer three_bubbles || fail "the form's transcript did not show three sky-blue bubbles"
settle designer "$(image_width)x$(image_height)+0+0"
cp "$SHOT" "$E2E_OUT/form.ppm"

mapfile -t found < <(form_bubbles)
read -r _ left top bottom <<<"${found[0]}"
bubbles=("${found[@]:1}")
say "bubbles in column $((left + 2)): $(printf '%s; ' "${bubbles[@]}")"
expect_eq "${#bubbles[@]}" 3 "bubbles in the form's transcript"
for b in "${bubbles[@]}"; do
  read -r first last fill <<<"$b"
  [ "$first" != cut ] && [ "$last" != cut ] || fail "a bubble is cut off: $b"
  expect_eq "$fill" A6CAF0 "the fill of the bubble on rows $first-$last"
done
for i in 1 2; do
  read -r _ above _ <<<"${bubbles[i - 1]}"
  read -r below _ _ <<<"${bubbles[i]}"
  expect_eq $((below - above - 1)) 2 "the rows of face between bubbles $i and $((i + 1))"
done
expect_eq "$(other_windows | wc -l)" 0 "windows of Designer besides its main window (a warning box would be one)"

# A click on the transcript, above its bubbles, selects it; the property editor then lists its
# class's properties with their values.
a11y wait-app "$E2E_APP_PID" >/dev/null || fail "Designer did not appear in the accessibility tree"
xdotool mousemove --window "$E2E_WID" $((left + 100)) $((top - 30)) click 1
properties() { /usr/bin/python3 "$E2E_LIB_DIR/designer_properties.py" "$E2E_APP_PID"; }
selected() { properties | grep -qx 'objectName|ChatControl1'; }
wait_for 20 selected || fail "clicking the transcript did not select ChatControl1 in the property editor"
rows=$(properties)
ok "the property editor shows ChatControl1"
grep -qx 'TChatControl|' <<<"$rows" || fail "the property editor has no TChatControl group (rows: $(echo $rows))"
ok "the property editor has a group of TChatControl's own properties"
# Colours as the colour editor shows them: red, green, blue and alpha.
expect_eq "$(grep '^Color1|' <<<"$rows")" "Color1|[166, 202, 240] (255)" "Color1 in the property editor (sky blue)"
expect_eq "$(grep '^Color2|' <<<"$rows")" "Color2|[192, 220, 192] (255)" "Color2 in the property editor (money green)"
expect_eq "$(grep '^Strings|' <<<"$rows")" "Strings|Alpha; Beta; Gamma" "Strings in the property editor"
expect_eq "$(grep '^Participants|' <<<"$rows")" "Participants|000" "Participants in the property editor (all three the first's)"
expect_eq "$(grep '^Align|' <<<"$rows")" "Align|alClient" "Align in the property editor"

shot designer-selected
convert "$SHOT" "$picture"
say "the window's picture: $picture"
e2e_close_app
