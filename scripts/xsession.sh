# Sourced by scripts that need an X display of their own: start_x_session starts Xvfb on a free
# display with a window manager and exports DISPLAY; stop_x_session ends what it started.
# Everything is waited for by what it shows, never by fixed sleeps.

x_session_pids=()
x_session_dir=""

# wait_for SECONDS COMMAND...: polls COMMAND every 50 ms until it succeeds, for SECONDS at most
# times E2E_SLOW, how many times slower than a quiet machine this run may be (1 when unset).
wait_for() {
  local deadline=$((SECONDS + $1 * ${E2E_SLOW:-1})); shift
  until "$@" >/dev/null 2>&1; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.05
  done
}

start_x_session() { # start_x_session [WIDTHxHEIGHT]
  local size=${1:-1024x768}
  x_session_dir=$(mktemp -d)
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$x_session_dir/display" \
    >"$x_session_dir/xvfb.log" 2>&1 &
  x_session_pids+=($!)
  wait_for 10 test -s "$x_session_dir/display" || { echo "Xvfb did not start" >&2; return 1; }
  export DISPLAY=":$(head -1 "$x_session_dir/display")"
  export XDG_RUNTIME_DIR="$x_session_dir/runtime"
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
  export DBUS_SESSION_BUS_ADDRESS=disabled:
  openbox >"$x_session_dir/openbox.log" 2>&1 &
  x_session_pids+=($!)
  wait_for 10 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' \
    || { echo "the window manager did not start" >&2; return 1; }
}

stop_x_session() {
  local pid
  for ((i=${#x_session_pids[@]}-1; i>=0; i--)); do
    pid=${x_session_pids[i]}
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  x_session_pids=()
  [ -n "$x_session_dir" ] && rm -rf "$x_session_dir"
  x_session_dir=""
}
