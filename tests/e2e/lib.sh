# Shared helpers for the end-to-end tests. Each test script sources this file and calls
#
#     e2e_init "$@"        # arguments: PROGRAM SANITIZED [OUTPUT_FOLDER]
#
# then starts a virtual display (e2e_start_session), the program (e2e_start_app), drives it
# with xdotool and checks what it shows in screenshots. Every wait is on something the program
# shows (a pixel, a window, an accessible object) or on the program being idle (settle); the
# only sleeps are the short intervals between two looks. A wait gives up after as many seconds
# as it is given times E2E_SLOW, how many times slower than a quiet machine running a normal
# build this run may be (see e2e_slowness): a limit only ends a test that has already failed,
# and a slow machine must not end one that has not. Tests whose session has the
# accessibility bus click controls and the transcript where the accessibility tree places them
# (control_point, transcript_point). An EXIT trap ends everything the test started, by process
# id. The tests check what only the real program on a real display shows: real input, focus,
# the wheel, error boxes, the exit status, the picture at start; where each bubble lands to the
# pixel is pinned by the widget tests (tests/widget), which these do not measure again.
#
# Coordinates are client-relative: `import -window $E2E_WID` captures the client area, and
# `xdotool mousemove --window $E2E_WID X Y` moves to a point in it. Screenshots are binary PPM
# files, which pixels.py reads quickly; a failing test converts them to PNG.

set -Eeuo pipefail

E2E_LIB_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=../../scripts/xsession.sh
source "$E2E_LIB_DIR/../../scripts/xsession.sh"

# The colours of the bubbles (their outlines are black).
SKY=A6CAF0      # participant 0, on the left
GREEN=C0DCC0    # participant 1, on the right

# The main window's layout: the top panel is 41 pixels high, the bottom panel 36, and the
# transcript fills what is between them. The controls are found through the accessibility tree
# (control_extent).
TOP_PANEL=41
BOTTOM_PANEL=36

E2E_APP_PID=""
E2E_WID=""
E2E_A11Y=0
SHOT=""

# --- set-up and tear-down ----------------------------------------------------------------------

e2e_init() { # e2e_init PROGRAM SANITIZED [OUTPUT_FOLDER]
  E2E_NAME=$(basename "$0" .sh)
  E2E_APP=${1:?the program to test is the first argument}
  case "${2:-0}" in
    1|ON|on|TRUE|true|YES|yes) E2E_SANITIZED=1 ;;
    *) E2E_SANITIZED=0 ;;
  esac
  E2E_OUT=${3:-$PWD/$E2E_NAME}
  [ -x "$E2E_APP" ] || { echo "FAIL $E2E_APP is not an executable program" >&2; exit 1; }
  [ -n "${E2E_BUILD_SLOWNESS:-}" ] || { [ "$E2E_SANITIZED" = 1 ] && E2E_BUILD_SLOWNESS=4 || E2E_BUILD_SLOWNESS=1; }
  E2E_SLOW=${E2E_SLOW:-$(e2e_slowness)}
  export E2E_SLOW
  rm -rf "$E2E_OUT"
  mkdir -p "$E2E_OUT"
  trap e2e_cleanup EXIT
  trap 'fail "command failed (status $?) at ${BASH_SOURCE[0]##*/} line $LINENO: $BASH_COMMAND"' ERR
  # A sanitizer report ends the program with a failure status, which e2e_close_app checks.
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
  say "$E2E_NAME: testing $E2E_APP (sanitized build: $([ "$E2E_SANITIZED" = 1 ] && echo yes || echo no); waits allow $E2E_SLOW times their time on a quiet machine)"
}

# How many times slower than a normal build on a quiet machine this run may be: the build's
# factor (E2E_BUILD_SLOWNESS: 1, or 4 for a build with the sanitizers, whose program runs
# several times slower; a test under valgrind gives its own) times the machine's, the load
# average of the last minute per processor this test may use, at least 1 and at most 8. On a
# machine with 2 processors and a load of 10 a sanitized build waits up to 20 times as long.
# E2E_SLOW set in the environment is taken as it is.
e2e_slowness() {
  local build=$E2E_BUILD_SLOWNESS cores load machine
  cores=$(nproc 2>/dev/null || echo 1)
  read -r load _ </proc/loadavg || load=0
  load=${load%%.*}
  machine=$(( (load + cores - 1) / cores ))
  [ "$machine" -ge 1 ] || machine=1
  [ "$machine" -le 8 ] || machine=8
  echo $((build * machine))
}

# scaled SECONDS: SECONDS on a quiet machine, in this run's time.
scaled() { echo $(($1 * E2E_SLOW)); }

# Ends what the test started, newest first: the program, the accessibility registry, then the
# bus launcher, the session bus, the window manager and the display, which stop_x_session ends
# by their ids. A passing test leaves no screenshots behind.
e2e_cleanup() {
  local status=$?
  trap - ERR
  if [ -n "$E2E_APP_PID" ] && kill -0 "$E2E_APP_PID" 2>/dev/null; then
    kill "$E2E_APP_PID" 2>/dev/null || true
    wait "$E2E_APP_PID" 2>/dev/null || true
  fi
  E2E_APP_PID=""
  [ "$E2E_A11Y" = 1 ] && e2e_stop_a11y_registry
  stop_x_session
  if [ $status -eq 0 ] && [ ${#E2E_LATER_FAILURES[@]} -gt 0 ]; then
    echo "FAIL ${#E2E_LATER_FAILURES[@]} check(s) failed:" >&2
    printf '  %s\n' "${E2E_LATER_FAILURES[@]}" >&2
    e2e_list_screenshots
    status=1
  fi
  if [ $status -eq 0 ]; then
    rm -rf "$E2E_OUT"
    say "$E2E_NAME: all checks passed"
  elif [ $status -eq $E2E_SKIP ]; then
    rm -rf "$E2E_OUT"
  fi
  exit $status
}

# The status that tells ctest a test was skipped (SKIP_RETURN_CODE in CMakeLists.txt).
E2E_SKIP=77
e2e_skip() { # e2e_skip REASON
  say "skipped: $*"
  exit $E2E_SKIP
}

# e2e_start_session [a11y]: a virtual display with a window manager and, with "a11y", a
# private session bus with the accessibility bus started on it before the program, so that the
# program's accessibility bridge finds it at start.
e2e_start_session() {
  # Now and then the window manager cannot connect to a display that has just come up while
  # the machine is busy; a second display is then tried.
  local attempt
  for attempt in 1 2 3; do
    start_x_session "${E2E_SCREEN:-1024x768}" && break
    stop_x_session
    [ $attempt -lt 3 ] || fail "the virtual display did not start"
    say "trying another virtual display"
  done
  if [ "${1:-}" = a11y ]; then
    E2E_A11Y=1
    local addr="$x_session_dir/bus-address" launcher
    dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$addr" \
      >"$x_session_dir/dbus.log" 2>&1 &
    x_session_pids+=($!)
    wait_for 10 test -s "$addr" || fail "the session bus did not start"
    DBUS_SESSION_BUS_ADDRESS=$(head -1 "$addr")
    export DBUS_SESSION_BUS_ADDRESS
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
      >/dev/null || fail "the accessibility bus did not start"
    # The session bus started the bus launcher; it is ended before the session bus.
    launcher=$(bus_owner_pid --session org.a11y.Bus)
    [ -n "$launcher" ] && x_session_pids+=("$launcher")
  fi
  return 0
}

bus_owner_pid() { # bus_owner_pid BUS-OPTION NAME: the process id of the owner of a bus name
  dbus-send "$1" --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.GetConnectionUnixProcessID "string:$2" 2>/dev/null | awk '/uint32/ {print $2}'
}

# The registry daemon runs on the accessibility bus; it is ended by its id before its bus.
e2e_stop_a11y_registry() {
  local a11y_addr pid
  a11y_addr=$(dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.a11y.Bus.GetAddress 2>/dev/null | awk -F'"' '/string/ {print $2}') || true
  [ -n "$a11y_addr" ] || return 0
  pid=$(bus_owner_pid --bus="$a11y_addr" org.a11y.atspi.Registry) || true
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
}

# e2e_start_app [WRAPPER...]: starts the program (through WRAPPER, e.g. prlimit, which must
# exec it so that the process id is the program's) with the arguments in the array
# E2E_APP_ARGS, finds its main window and waits for the first paint of the transcript, which at
# start holds three sky-blue bubbles.
E2E_APP_ARGS=()
e2e_start_app() {
  "$@" "$E2E_APP" "${E2E_APP_ARGS[@]}" >"$E2E_OUT/program.log" 2>&1 &
  E2E_APP_PID=$!
  say "started the program, process $E2E_APP_PID"
  E2E_WID=$(timeout "$(scaled 60)" xdotool search --sync --onlyvisible --pid "$E2E_APP_PID" 2>/dev/null | sed -n 1p) || true
  [ -n "$E2E_WID" ] || fail "no visible window of process $E2E_APP_PID appeared"
  wait_shot 20 start transcript_has_colour $SKY || fail "the transcript did not paint its bubbles"
  # The window's face colour, read from the transcript's left margin, where nothing is painted.
  FACE=$(pixel 2 $((TOP_PANEL + 2)))
  export FACE
  if [ "$E2E_A11Y" = 1 ]; then
    a11y wait-app "$E2E_APP_PID" >/dev/null || fail "the program did not appear in the accessibility tree"
  fi
  return 0
}

# Closes the main window as a user does (Alt+F4 through the window manager) and checks that
# the program ends with status 0, which under the sanitizers also means that none reported.
# On a busy machine the window manager may not have taken the window's activation when the
# keys arrive and let them pass: a window still open 15 s (scaled) after the keys is activated
# and asked again, as a user would press the keys again.
e2e_close_app() {
  local pid=$E2E_APP_PID status=0 attempt deadline
  for attempt in 1 2; do
    xdotool windowactivate --sync "$E2E_WID" >/dev/null 2>&1 || true
    xdotool key alt+F4
    deadline=$((SECONDS + $(scaled 15)))
    while kill -0 "$pid" 2>/dev/null && [ $SECONDS -lt $deadline ]; do sleep 0.05; done
    kill -0 "$pid" 2>/dev/null || break
    [ $attempt = 1 ] && say "the window is still open $(scaled 15) s after Alt+F4: activating it and pressing Alt+F4 again"
  done
  kill -0 "$pid" 2>/dev/null && fail "the program did not end after its window was closed"
  wait "$pid" || status=$?
  E2E_APP_PID=""
  [ $status -eq 0 ] || fail "the program ended with status $status after its window was closed (its output: $E2E_OUT/program.log)"
  ok "closing the window ends the program with status 0"
}

# --- reporting ---------------------------------------------------------------------------------

say() { echo "-- $*"; }
ok() { echo "ok   $*"; }

# Prints the failure, takes a screenshot of the whole screen and of the window, lists this
# run's screenshots and ends the test with status 1.
fail() {
  trap - ERR
  echo "FAIL $*" >&2
  # In a command substitution the message is all; the test's own shell then fails in turn.
  [ "$BASHPID" = "$$" ] || exit 1
  # import asks for a window to be clicked when it cannot find the one it was given, so the
  # window is taken only while the program runs, and under a time limit all the same.
  if [ -n "${DISPLAY:-}" ]; then
    timeout 10 import -window root "$E2E_OUT/failure-screen.png" 2>/dev/null || true
    if [ -n "$E2E_WID" ] && [ -n "$E2E_APP_PID" ] && kill -0 "$E2E_APP_PID" 2>/dev/null; then
      timeout 10 import -window "$E2E_WID" "$E2E_OUT/failure-window.png" 2>/dev/null || true
    fi
  fi
  e2e_list_screenshots
  [ -s "$E2E_OUT/program.log" ] && { echo "the program's output:" >&2; tail -20 "$E2E_OUT/program.log" | sed 's/^/  /' >&2; }
  exit 1
}

# Converts this run's screenshots to PNG, for viewing, and lists them.
e2e_list_screenshots() {
  local f
  for f in "$E2E_OUT"/*.ppm; do
    [ -e "$f" ] && convert "$f" "${f%.ppm}.png" 2>/dev/null && rm -f "$f"
  done
  echo "screenshots of this run:" >&2
  for f in "$E2E_OUT"/*.png; do
    [ -e "$f" ] && echo "  $f" >&2
  done
  return 0
}

# Records a failure and lets the test go on, so that the checks after it still report; the
# test fails at its end.
E2E_LATER_FAILURES=()
fail_later() {
  echo "FAIL $* (the test goes on)" >&2
  E2E_LATER_FAILURES+=("$*")
  [ -n "$SHOT" ] && [ -e "$SHOT" ] && cp "$SHOT" "${SHOT%.ppm}-failed.ppm"
  return 0
}

expect_eq() { # expect_eq ACTUAL EXPECTED DESCRIPTION
  [ "$1" = "$2" ] || fail "$3: expected $2, got ${1:-nothing}"
  ok "$3 ($1)"
}

expect_ge() { # expect_ge ACTUAL MINIMUM DESCRIPTION
  [ -n "$1" ] && [ "$1" -ge "$2" ] || fail "$3: expected at least $2, got ${1:-nothing}"
  ok "$3 ($1)"
}

expect_gt() { # expect_gt ACTUAL LIMIT DESCRIPTION
  [ -n "$1" ] && [ "$1" -gt "$2" ] || fail "$3: expected more than $2, got ${1:-nothing}"
  ok "$3 ($1)"
}

# --- screenshots and pixels --------------------------------------------------------------------

pixels() { /usr/bin/python3 "$E2E_LIB_DIR/pixels.py" "$@"; }

shot() { # shot NAME: a screenshot of the window's client area into $E2E_OUT/NAME.ppm, kept in SHOT
  SHOT="$E2E_OUT/$1.ppm"
  timeout "$(scaled 10)" import -window "$E2E_WID" -depth 8 "ppm:$SHOT"
}

# wait_shot SECONDS NAME PREDICATE ARGS...: takes screenshots NAME until PREDICATE ARGS succeeds
# for the latest one (PREDICATE reads $SHOT), for SECONDS scaled.
wait_shot() {
  local deadline=$((SECONDS + $(scaled "$1"))) name=$2; shift 2
  while true; do
    shot "$name" 2>/dev/null || true
    [ -s "$SHOT" ] && "$@" 2>/dev/null && return 0
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.05
  done
}

image_size() { # [IMAGE]: "W H", read from the PPM header without starting a process
  local magic size
  { read -r magic; read -r size; } <"${1:-$SHOT}" || true
  [ "$magic" = P6 ] || { echo "${1:-$SHOT} is not a binary PPM file" >&2; return 1; }
  echo "$size"
}
image_width() { local size; size=$(image_size "${1:-$SHOT}") && echo "${size% *}"; }
image_height() { local size; size=$(image_size "${1:-$SHOT}") && echo "${size#* }"; }
pixel() { pixels pixel "${3:-$SHOT}" "$1" "$2"; }             # pixel X Y [IMAGE]: RRGGBB

# The transcript's rectangle, scroll bar included, as WxH+X+Y, and the first row below it.
transcript_geometry() { # [IMAGE]
  local w h
  read -r w h <<<"$(image_size "${1:-$SHOT}")"
  echo "${w}x$((h - TOP_PANEL - BOTTOM_PANEL))+0+$TOP_PANEL"
}
transcript_bottom() { echo $(($(image_height "${1:-$SHOT}") - BOTTOM_PANEL)); }

count_colour() { pixels count "${3:-$SHOT}" "$2" "$1"; }       # count_colour RRGGBB RECT [IMAGE]
count_other_than() { pixels count-other "${3:-$SHOT}" "$2" "$1"; } # count_other_than RRGGBB RECT [IMAGE]
has_colour() { [ "$(count_colour "$@")" -gt 0 ]; }
transcript_has_colour() { has_colour "$1" "$(transcript_geometry)"; } # transcript_has_colour RRGGBB

# differing_pixels IMAGE1 RECT1 IMAGE2 RECT2: how many pixels differ between two rectangles of
# the same size.
differing_pixels() { pixels diff "$1" "$2" "$3" "$4"; }
same_region() { [ "$(differing_pixels "$@")" = 0 ]; }
differs() { ! same_region "$1" "$2" "$SHOT" "$2"; } # differs REFERENCE RECT: $SHOT is unlike it

# bubbles X [IMAGE]: the bubbles that column X of the transcript crosses, one a line, as
# "TOP LAST FILL": the outline's first and last rows and the fill colour, "cut" for a row that
# an edge of the transcript cuts off. Use a column in a bubble's padding, 3 pixels in from its
# outline, where there is neither text nor a rounded corner.
bubbles() {
  local img=${2:-$SHOT}
  pixels bubbles "$img" "$1" "$TOP_PANEL" "$(transcript_bottom "$img")"
}

# outline_columns Y [IMAGE]: in row Y, "FIRST LAST" columns of each bubble outline, a line.
# Use a row in the padding above a text, 3 rows below the outline's top.
outline_columns() { pixels outlines "${2:-$SHOT}" "$1"; }

# The width of the transcript's client area: its width less the scroll bar's, found by walking
# left from the window's right edge along the transcript's middle row to the face colour.
transcript_client_width() { # [IMAGE]
  local img=${1:-$SHOT}
  pixels client-width "$img" $(( (TOP_PANEL + $(transcript_bottom "$img")) / 2 ))
}

# The transcript's client area as WxH+X+Y: the part that scrolls, without the scroll bar. A
# test whose window keeps its size and scroll bar can fix it in E2E_VIEW, which saves a look.
E2E_VIEW=""
view_geometry() { # [IMAGE]
  local img=${1:-$SHOT}
  [ -n "$E2E_VIEW" ] && { echo "$E2E_VIEW"; return 0; }
  echo "$(transcript_client_width "$img")x$(($(transcript_bottom "$img") - TOP_PANEL))+0+$TOP_PANEL"
}

# ink RECT [IMAGE]: "COUNT DARKEST" for a box's interior: how many pixels differ from its most
# common colour, and the darkest channel value among them (0-255). Hint texts are grey (about
# 127 at their darkest), typed text is black.
ink() { pixels ink "${2:-$SHOT}" "$1"; }

# The CPU time the program has used, in clock ticks: user and system time, fields 14 and 15
# of /proc/PID/stat (counted after the command name, which may hold spaces).
cpu_ticks() { # cpu_ticks PID
  local stat rest
  read -r stat <"/proc/$1/stat" || return 1
  rest=${stat##*) }
  # shellcheck disable=SC2086 # the fields are split on purpose
  set -- $rest
  echo $((${12} + ${13}))
}

# The processor time, in clock ticks, that an idle program may use in half a second: a caret
# blink costs up to a tick in a normal build; a sanitized build, idle but for its blinks, was
# seen using about four, so it may use twice its slowness (8, a sixth of one processor, where a
# busy program uses all it gets).
idle_ticks() {
  local ticks=$((E2E_BUILD_SLOWNESS > 1 ? 2 * E2E_BUILD_SLOWNESS : 1))
  echo $((ticks < 8 ? ticks : 8))
}

# Waits until the program is idle: its CPU time grows by at most idle_ticks (a caret blink)
# over half a second, looked at every 50 ms, for 30 s scaled at most. Two equal screenshots
# can fall between the two paints of one change; a program that has used no time for half a
# second has none pending.
wait_idle() { # wait_idle [PID]
  local pid=${1:-$E2E_APP_PID} deadline=$((SECONDS + $(scaled 30))) base now quiet_since allowed
  allowed=$(idle_ticks)
  [ -n "$pid" ] || fail "wait_idle: no program is running"
  base=$(cpu_ticks "$pid") || fail "the program (process $pid) is gone"
  quiet_since=$EPOCHREALTIME
  while true; do
    sleep 0.05
    now=$(cpu_ticks "$pid") || fail "the program (process $pid) is gone"
    if [ $((now - base)) -gt "$allowed" ]; then
      base=$now
      quiet_since=$EPOCHREALTIME
    elif [ $(( (${EPOCHREALTIME/[.,]/} - ${quiet_since/[.,]/}) / 1000 )) -ge 500 ]; then
      return 0
    fi
    [ $SECONDS -lt $deadline ] || fail "the program (process $pid) did not become idle"
  done
}

# Waits until the program is idle, then takes the screenshot NAME. RECT, the part of the
# picture that matters to the caller, is not needed: an idle program paints nothing more.
settle() { # settle NAME [RECT]
  wait_idle
  shot "$1"
}

# wait_change NAME REFERENCE [RECT]: waits until RECT (the transcript by default) differs from
# REFERENCE, then until it settles; the settled screenshot is NAME.
wait_change() {
  local name=$1 reference=$2 rect=${3:-}
  [ -n "$rect" ] || rect=$(transcript_geometry "$reference")
  wait_shot 20 "$name" differs "$reference" "$rect" || fail "the picture did not change ($name)"
  settle "$name" "$rect"
}

# shift_difference BEFORE AFTER ROWS: how many pixels of the transcript's client area in AFTER
# differ from BEFORE's content moved up by ROWS (down when ROWS is negative), over the rows that
# both pictures show.
shift_difference() {
  local before=$1 after=$2 rows=$3 view w h
  view=$(view_geometry "$before")
  w=${view%%x*} h=${view#*x} h=${h%%+*}
  local d=${rows#-} overlap=$((h - ${rows#-}))
  [ $overlap -gt 0 ] || fail "cannot compare pictures moved by $rows rows in a view $h rows high"
  if [ "$rows" -ge 0 ]; then
    differing_pixels "$after" "${w}x$overlap+0+$TOP_PANEL" "$before" "${w}x$overlap+0+$((TOP_PANEL + d))"
  else
    differing_pixels "$after" "${w}x$overlap+0+$((TOP_PANEL + d))" "$before" "${w}x$overlap+0+$TOP_PANEL"
  fi
}
is_shifted() { [ "$(shift_difference "$1" "$SHOT" "$2")" = 0 ]; } # is_shifted BEFORE ROWS

expect_shifted() { # expect_shifted BEFORE AFTER ROWS DESCRIPTION
  local way="up by $3"
  [ "$3" -lt 0 ] && way="down by ${3#-}"
  expect_eq "$(shift_difference "$1" "$2" "$3")" 0 "$4: pixels unlike the earlier picture moved $way rows"
}

# wait_shifted NAME BEFORE ROWS DESCRIPTION: waits for the picture to show BEFORE moved up by
# ROWS and checks it; a picture that never gets there fails with the last difference.
wait_shifted() {
  wait_shot 10 "$1" is_shifted "$2" "$3" || true
  expect_shifted "$2" "$SHOT" "$3" "$4"
}

# --- windows -----------------------------------------------------------------------------------

# The program's visible windows other than the main window, one id a line.
other_windows() {
  xdotool search --onlyvisible --pid "$E2E_APP_PID" 2>/dev/null | grep -vx "$E2E_WID" || true
}

wait_other_window() { # wait_other_window SECONDS: prints the id of a second visible window
  local deadline=$((SECONDS + $(scaled "$1"))) w
  while true; do
    w=$(other_windows | sed -n 1p)
    [ -n "$w" ] && { echo "$w"; return 0; }
    kill -0 "$E2E_APP_PID" 2>/dev/null || return 2
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.05
  done
}

# fail_ended WHEN: the program has ended on its own; fails with its exit status or signal.
fail_ended() {
  local status=0 how
  wait "$E2E_APP_PID" || status=$?
  E2E_APP_PID=""
  how="status $status"
  [ $status -gt 128 ] && how="signal SIG$(kill -l $((status - 128)))"
  fail "the program ended $1 ($how; its output: $E2E_OUT/program.log)"
}

wait_window_gone() { # wait_window_gone ID SECONDS
  local deadline=$((SECONDS + $(scaled "$2")))
  while xdotool search --onlyvisible --pid "$E2E_APP_PID" 2>/dev/null | grep -qx "$1"; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.05
  done
}

# The accessibility client, run by the system interpreter, which has pyatspi.
a11y() { /usr/bin/python3 "$E2E_LIB_DIR/a11y.py" "$@"; }

# control_extent NAME: "X Y W H" of the main window's text box or button that reads as NAME
# (its caption, label or hint), in client coordinates, from the accessibility tree; needs a
# session started with a11y.
control_extent() {
  local lines extent
  lines=$(a11y controls "$E2E_APP_PID") || fail "the window's controls are not in the accessibility tree"
  extent=$(awk -F'|' -v name="$1" '$2 == name { print $4; exit }' <<<"$lines")
  [ -n "$extent" ] || fail "no control reads as \"$1\""
  echo "$extent"
}
control_point() { # control_point NAME: "X Y", the centre of that control, to click
  local x y w h
  read -r x y w h <<<"$(control_extent "$1")"
  echo "$((x + w / 2)) $((y + h / 2))"
}
# control_interior NAME: the interior of that text box as WxH+X+Y, for ink: 3 pixels in from
# its frame, leaving out the first 8 columns, where the caret blinks.
control_interior() {
  local x y w h
  read -r x y w h <<<"$(control_extent "$1")"
  echo "$((w - 11))x$((h - 6))+$((x + 8))+$((y + 3))"
}

# transcript_point [IMAGE]: "X Y", the middle of the transcript, well clear of its scroll bar,
# to click or to turn the wheel over; read from the accessibility tree in a session that has
# it, and otherwise from the screenshot.
transcript_point() {
  local img=${1:-$SHOT} line extent x y w h view
  if [ "$E2E_A11Y" = 1 ]; then
    line=$(a11y transcript "$E2E_APP_PID" - | sed -n 1p) || fail "the transcript is not in the accessibility tree"
    IFS='|' read -r _ _ _ extent <<<"$line"
    read -r x y w h <<<"$extent"
    echo "$((x + w / 2)) $((y + h / 2))"
  else
    view=$(view_geometry "$img")
    w=${view%%x*} h=${view#*x} h=${h%%+*}
    echo "$((w / 2)) $((TOP_PANEL + h / 2))"
  fi
}

# --- the transcript ----------------------------------------------------------------------------

# The padding columns of the left (participant 0) and right (participant 1) bubbles.
left_column() { echo 9; }
right_column() { echo $(($(transcript_client_width "${1:-$SHOT}") - 10)); }

# The bubble whose outline ends lowest in the left or right padding column, "TOP LAST FILL".
last_bubble() { # last_bubble left|right [IMAGE]
  local img=${2:-$SHOT}
  bubbles "$("$1"_column "$img")" "$img" | sed -n '$p'
}

# Checks that the newest bubble is at the bottom: in one of the two padding columns a bubble's
# outline ends 7 rows above the transcript's bottom edge, and no bubble is cut off below it.
expect_newest_at_bottom() { # expect_newest_at_bottom [IMAGE]
  local img=${1:-$SHOT} bottom left right lowest
  bottom=$(transcript_bottom "$img")
  left=$(last_bubble left "$img" | cut -d' ' -f2)
  right=$(last_bubble right "$img" | cut -d' ' -f2)
  if [ "$left" = cut ] || [ "$right" = cut ]; then fail "a bubble is cut off by the transcript's bottom edge"; fi
  lowest=${left:-0}
  if [ -n "$right" ] && [ "$right" -gt "$lowest" ]; then lowest=$right; fi
  expect_eq "$lowest" $((bottom - 7)) "the newest bubble's outline ends 7 rows above the transcript's bottom edge (row $bottom)"
}

# wait_program_idle SECONDS: waits until the program uses no processor time: its user and system
# time (fields 14 and 15 of /proc/PID/stat) grow by at most idle_ticks over half a second, for
# SECONDS scaled at most. A program busy with a long layout pass paints nothing meanwhile, so
# that two equal screenshots do not show that it is done.
wait_program_idle() {
  local deadline=$((SECONDS + $(scaled "$1"))) stat before now quiet=0 allowed
  allowed=$(idle_ticks)
  stat=$(cut -d' ' -f14,15 "/proc/$E2E_APP_PID/stat" 2>/dev/null) || return 1
  before=$(( ${stat% *} + ${stat#* } ))
  while [ $SECONDS -lt $deadline ]; do
    sleep 0.05
    stat=$(cut -d' ' -f14,15 "/proc/$E2E_APP_PID/stat" 2>/dev/null) || return 1
    now=$(( ${stat% *} + ${stat#* } ))
    if [ $((now - before)) -le "$allowed" ]; then
      quiet=$((quiet + 1))
      [ $quiet -ge 10 ] && return 0
    else
      quiet=0
      before=$now
    fi
  done
  return 1
}

# Types into the focused control and waits until RECT of the window shows it.
type_and_wait() { # type_and_wait TEXT NAME RECT
  local before="$E2E_OUT/.before-type.ppm"
  shot "$2"; cp "$SHOT" "$before"
  xdotool type --delay 20 "$1"
  wait_shot 10 "$2" differs "$before" "$3" || fail "typing \"$1\" changed nothing in $3"
  rm -f "$before"
}

# --- posting messages (sessions started with a11y) ---------------------------------------------

clipboard_is() { [ "$(xclip -selection clipboard -o 2>/dev/null)" = "$1" ]; }
focused_on() { a11y focused "$E2E_APP_PID" | grep -q "^text|$1|"; }

# post BOX TEXT NAME: clicks BOX (1 or 2), waits until it has the focus, pastes TEXT (typing
# characters outside the keyboard map loses some), waits until the box has stopped changing,
# presses Enter and waits for the transcript to change.
post() {
  local x y before="$E2E_OUT/before-$3.ppm"
  read -r x y <<<"$(control_point "User$1's Input Box")"
  xdotool mousemove --window "$E2E_WID" "$x" "$y" click 1
  wait_for 10 focused_on "User$1's Input Box" || fail "clicking Edit$1 did not give it the focus"
  printf '%s' "$2" | xclip -quiet -selection clipboard &>/dev/null &
  x_session_pids+=($!)
  wait_for 10 clipboard_is "$2" || fail "the clipboard did not take the text"
  xdotool key ctrl+v
  settle "typed-$3"
  cp "$SHOT" "$before"
  xdotool key Return
  wait_change "$3" "$before"
}

# item COUNT INDEX: the accessible item of message INDEX (negative from the end) of a transcript
# of COUNT messages, with its name and the "X Y W H" of its bubble.
item() { a11y transcript "$E2E_APP_PID" "$1" "$2" | sed -n 2p; }
# read_back COUNT INDEX TEXT WHAT: checks that message INDEX of COUNT reads back as TEXT, and
# sets extent to its "X Y W H".
read_back() {
  local name
  IFS='|' read -r _ _ name _ extent _ <<<"$(item "$1" "$2")"
  expect_eq "$name" "$3" "$4, read back"
}
