#!/usr/bin/env bash
# What a blind user hears: the program under the screen reader Orca, whose speech goes to a
# file (tests/e2e/orca/session.sh), driven from the keyboard as such a user drives it. Each step
# of the table below is an action and what Orca must say after it: phrases that must all be
# said, in that order; one that must be said exactly once; phrases that must not be said. A step
# ends when its phrases have been said and Orca has then logged nothing for a second, within
# generous limits: nothing here waits a fixed time.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/orca/session.sh"
e2e_init "$@"
for tool in orca speech-dispatcher; do
  command -v "$tool" >/dev/null || e2e_skip "$tool is not installed (scripts/setup.sh installs it)"
done
# Orca is ended first, then what lib.sh started.
trap 'status=$?; orca_stop; (exit $status); e2e_cleanup' EXIT
e2e_start_session a11y
orca_prepare "$E2E_OUT/orca"
orca_start_speech
orca_start
e2e_start_app
orca_quiet 60 || fail "Orca did not settle after the program started"
# The limits: generous on a busy machine, several times longer for a sanitized build.
limit=30
[ "$E2E_SANITIZED" = 1 ] && limit=90

# typed TEXT: types TEXT into the focused box as a person does, and makes sure it arrived (keys
# typed while the reader is busy are now and then lost: the box is then emptied and typed again).
typed() {
  local attempt
  for attempt in 1 2 3; do
    xdotool key ctrl+a BackSpace
    xdotool type --delay 120 "$1"
    if wait_for $limit sh -c "/usr/bin/python3 '$E2E_LIB_DIR/a11y.py' focused-text $E2E_APP_PID | grep -qxF '$1'"; then
      orca_quiet $limit || true
      return 0
    fi
    say "the box holds \"$(a11y focused-text "$E2E_APP_PID" 2>&1)\" instead of \"$1\": typing it again"
  done
  fail "could not type \"$1\" into the focused box"
}

# said_in_order PHRASES: whether the utterances since $mark hold each phrase (";" between them),
# each in an utterance after the one that held the one before.
said_in_order() {
  local IFS=';' phrase rest line=0 found
  local spoken
  spoken=$(orca_since "$mark")
  for phrase in $1; do
    [ -n "$phrase" ] || continue
    found=$(tail -n +"$((line + 1))" <<<"$spoken" | grep -nF -- "$phrase" | sed -n 1p | cut -d: -f1)
    [ -n "$found" ] || return 1
    line=$((line + found - 1))
  done
  return 0
}

# Each row: ACTION|MUST BE SAID, IN ORDER|SAID EXACTLY ONCE|NEVER SAID. ACTION is "key KEYS",
# "type TEXT" (no speech is checked) or "click NAME" (a control, by the name it reads as).
# KP_Enter is Orca's "where am I" in its default (desktop) layout, KP_Add its "say all", which
# reads from the current message on, each message after the one before.
# After a click Orca speaks the focused control or not, whatever the program does: Qt raises the
# focus change a few milliseconds after the press, and when Orca's handler of the press (its
# default script's onMouseButton) finds the control under the pointer focused already, it moves
# its own focus there without a word ("Changing locusOfFocus ... Notify: False" in its log), and
# the focus event it handles next is then for the control it is on. "Where am I" checks that it
# followed.
steps=(
  "key Tab|Number of Messages;text||Transcript"
  "key Tab|Generate push button||"
  "key Tab|User1's Input Box;text||"
  "key KP_Enter|User1's Input Box||Transcript"
  "type Hello from one|||"
  "key Return|Hello from one, first participant|Hello from one|User1's Input Box;List with"
  "key Tab|User2's Input Box;text||"
  "type See you at eight|||"
  "key Return|See you at eight, second participant|See you at eight|User2's Input Box;List with"
  "key shift+Tab|User1's Input Box||"
  "key Tab|User2's Input Box||"
  "click User1's Input Box|||Transcript"
  "key KP_Enter|User1's Input Box||Transcript"
  "click User2's Input Box|||"
  "key KP_Enter|User2's Input Box||"
  "key Tab|Transcript;See you at eight;second participant, 5 of 5||"
  "key KP_Enter|list item;See you at eight;second participant, 5 of 5||"
  "key alt+Up|Hello from one;first participant, 4 of 5||See you at eight"
  "key alt+Up|Gamma;first participant, 3 of 5||"
  "key KP_Enter|list item;Gamma;first participant, 3 of 5||"
  "key alt+Home|Alpha;first participant, 1 of 5||"
  "key KP_Add|Alpha;Beta;Gamma;Hello from one;See you at eight||"
  "key alt+Down|Beta;first participant, 2 of 5||"
  "key alt+End|See you at eight;second participant, 5 of 5||"
  "key Home|Alpha;1 of 5||"
  "key End|See you at eight;5 of 5||"
  "key Tab|Number of Messages||"
  "key ctrl+a BackSpace|||"
  "key Tab|Generate push button||"
  "key space|The transcript has 0 messages.;is not a valid integer value;OK push button||"
  "key Tab|||Message"
  "key KP_Enter|OK push button||"
  "key Return|Generate push button||frame"
  "key shift+Tab|Number of Messages||"
  "type 1000|||"
  "key Tab|Generate push button||"
  "key space|The transcript has 1000 messages.|The transcript has 1000 messages.|participant"
  "key shift+Tab shift+Tab|Transcript;1000 of 1000||"
  "key alt+Up|999 of 1000||1000 of 1000"
  "key KP_Enter|list item;999 of 1000||of 1001"
)

failures=0
for row in "${steps[@]}"; do
  IFS='|' read -r action expected once never <<<"$row"
  mark=$(orca_mark)
  case "$action" in
    key\ *) read -r -a keys <<<"${action#key }"; xdotool key --delay 300 "${keys[@]}" ;;
    type\ *) say "typing \"${action#type }\""; typed "${action#type }"; continue ;;
    click\ *) read -r x y <<<"$(control_point "${action#click }")"
             xdotool mousemove --window "$E2E_WID" "$x" "$y" click 1 ;;
    *) fail "unknown action in the table: $action" ;;
  esac
  if [ -n "$expected" ]; then
    wait_for $limit said_in_order "$expected" || true
  fi
  orca_quiet $limit || say "Orca was still busy $limit s after: $action"
  heard=$(orca_since "$mark" | tr '\n' '/' | sed 's:/$::')
  problems=()
  said_in_order "$expected" || problems+=("not said (in this order): $expected")
  if [ -n "$once" ]; then
    n=$(orca_since "$mark" | grep -cF -- "$once" || true)
    [ "$n" = 1 ] || problems+=("\"$once\" said $n times, not once")
  fi
  if [ -n "$never" ]; then
    IFS=';' read -r -a forbidden <<<"$never"
    for phrase in "${forbidden[@]}"; do
      orca_since "$mark" | grep -qF -- "$phrase" && problems+=("said what it must not: \"$phrase\"")
    done
  fi
  if [ ${#problems[@]} -eq 0 ]; then
    ok "$action: heard \"$heard\""
  else
    failures=$((failures + 1))
    fail_later "$action: heard \"$heard\"; ${problems[*]}"
  fi
done
say "Orca's log: $ORCA_LOG; all it said: $ORCA_SPOKEN"
# Orca goes first: Qt's bridge holds each key until the reader has answered for it, and a key
# still held when the program ends (the Alt of Alt+F4) is never freed, which a sanitized build
# reports as a leak of Qt's.
orca_stop
e2e_close_app
