#!/usr/bin/env bash
# The keyboard focus: it starts on the transcript; Tab goes on to the count box, Generate,
# Edit1, Edit2 and back to the transcript, Shift+Tab goes back; clicking the transcript gives it
# the focus. Which control has the focus is read through the accessibility tree.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_start_session a11y
e2e_start_app

# The focused control, named as in these tests, from what the accessibility tree says of it.
focused_control() {
  local line role name description size
  line=$(a11y focused "$E2E_APP_PID" 2>/dev/null) || { echo none; return 0; }
  IFS='|' read -r role name description size <<<"$line"
  case "$role|$name|$description" in
    "text|Number of Messages:|"*) echo "count box" ;;
    "push button|Generate|"*) echo Generate ;;
    "text|User1's Input Box|"*) echo Edit1 ;;
    "text|User2's Input Box|"*) echo Edit2 ;;
    "list|Transcript|"*)
      # The transcript is the focusable list as wide as the window, between the panels.
      if [ "$size" = "$(image_width)x$(($(image_height) - TOP_PANEL - BOTTOM_PANEL))" ]; then
        echo transcript
      else
        echo "$line"
      fi ;;
  esac
}

expect_focus() { # expect_focus CONTROL DESCRIPTION: waits for the focus to get there
  local deadline=$((SECONDS + $(scaled 10))) now
  while now=$(focused_control); [ "$now" != "$1" ] && [ $SECONDS -lt $deadline ]; do sleep 0.05; done
  expect_eq "$now" "$1" "$2"
}

expect_focus transcript "the focus at start"
for control in "count box" Generate Edit1 Edit2 transcript; do
  xdotool key Tab
  expect_focus "$control" "the focus after Tab"
done
xdotool key shift+Tab
expect_focus Edit2 "the focus after Shift+Tab"
xdotool key shift+Tab
expect_focus Edit1 "the focus after another Shift+Tab"

read -r x y <<<"$(transcript_point)"
xdotool mousemove --window "$E2E_WID" "$x" "$y" click 1
expect_focus transcript "the focus after clicking the transcript"
read -r x y <<<"$(control_point "User2's Input Box")"
xdotool mousemove --window "$E2E_WID" "$x" "$y" click 1
expect_focus Edit2 "the focus after clicking Edit2"

e2e_close_app
