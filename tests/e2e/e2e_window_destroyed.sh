#!/usr/bin/env bash
# Another client destroying the main window (xdotool windowclose calls XDestroyWindow on it)
# ends the program as closing the window does: with status 0, within a bounded time, and without
# X errors about the window that is gone. Once with the window alone, once with an error box
# open over it, whose loop must end too.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_start_session

# destroy_and_expect_end WHAT: destroys the main window and checks that the program ends with
# status 0 within 60 s (scaled) and printed no X error.
destroy_and_expect_end() {
  local pid=$E2E_APP_PID status=0 deadline=$((SECONDS + $(scaled 60)))
  say "destroying the main window $E2E_WID ($1)"
  xdotool windowclose "$E2E_WID"
  while kill -0 "$pid" 2>/dev/null && [ $SECONDS -lt $deadline ]; do sleep 0.05; done
  kill -0 "$pid" 2>/dev/null && fail "the program still runs $(scaled 60) s after its window was destroyed ($1)"
  wait "$pid" || status=$?
  E2E_APP_PID=""
  [ $status -eq 0 ] || fail "the program ended with status $status after its window was destroyed ($1; its output: $E2E_OUT/program.log)"
  ok "destroying the window ends the program with status 0 ($1)"
  if grep -i 'xcb error\|BadWindow\|BadDrawable' "$E2E_OUT/program.log" >&2; then
    fail "the program printed X errors after its window was destroyed ($1)"
  fi
  ok "no X error was printed ($1)"
}

e2e_start_app
settle start
destroy_and_expect_end "the window alone"

e2e_start_app
settle start-again
say "Generate with an empty count, for an error box"
xdotool mousemove --window "$E2E_WID" 168 21 click 1 key ctrl+a Delete
xdotool mousemove --window "$E2E_WID" 244 22 click 1
status=0
box=$(wait_other_window 30) || status=$?
[ $status -eq 2 ] && fail_ended "instead of showing an error box"
[ -n "$box" ] || fail "no error box appeared"
ok "an error box is open ($box)"
destroy_and_expect_end "an error box open"
