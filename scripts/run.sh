#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program. Without a display it starts the
# program on a virtual one, saves a screenshot of its window, prints where, and ends it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" build
app="$root/build/app/chat-demo"

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$app"
fi

source "$root/scripts/xsession.sh"
trap stop_x_session EXIT
start_x_session
"$app" &
app_pid=$!
x_session_pids+=($app_pid)
wid=$(timeout 20 xdotool search --sync --onlyvisible --pid "$app_pid" | head -1)
shot="$root/build/chat-demo-screenshot.png"
# The window is ready when its transcript shows a bubble's sky blue.
ready() { import -window "$wid" "$shot" && convert "$shot" -depth 8 txt:- | grep -qi '#A6CAF0'; }
wait_for 20 ready || true
echo "No display: the program ran on a virtual one. Screenshot of its window: $shot"
