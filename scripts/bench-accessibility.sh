#!/usr/bin/env bash
# Runs the benchmark's accessibility rows (chat-bench --accessibility) on a virtual display with
# a private session bus and the accessibility bus on it, and ends all of them afterwards.
#   scripts/bench-accessibility.sh [--count N]      (default 1,000,000 messages)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bench="$root/build/bench/chat-bench"
[ -x "$bench" ] || { echo "build first: $bench is missing" >&2; exit 1; }
source "$root/scripts/xsession.sh"

bus_owner_pid() { # bus_owner_pid BUS-OPTION NAME
  dbus-send "$1" --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.GetConnectionUnixProcessID "string:$2" 2>/dev/null | awk '/uint32/ {print $2}'
}

cleanup() {
  local a11y_addr pid
  a11y_addr=$(dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.a11y.Bus.GetAddress 2>/dev/null | awk -F'"' '/string/ {print $2}') || true
  if [ -n "$a11y_addr" ]; then
    pid=$(bus_owner_pid --bus="$a11y_addr" org.a11y.atspi.Registry) || true
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  fi
  stop_x_session
}
trap cleanup EXIT

start_x_session 1024x768
addr="$x_session_dir/bus-address"
dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$addr" >"$x_session_dir/dbus.log" 2>&1 &
x_session_pids+=($!)
wait_for 10 test -s "$addr" || { echo "the session bus did not start" >&2; exit 1; }
DBUS_SESSION_BUS_ADDRESS=$(head -1 "$addr")
export DBUS_SESSION_BUS_ADDRESS
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null \
  || { echo "the accessibility bus did not start" >&2; exit 1; }
launcher=$(bus_owner_pid --session org.a11y.Bus)
[ -n "$launcher" ] && x_session_pids+=("$launcher")
"$bench" --accessibility "$@"
