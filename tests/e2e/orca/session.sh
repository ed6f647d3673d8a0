# Sourced by an end-to-end test after lib.sh, once e2e_start_session a11y has made its display
# and buses: a screen reader (Orca) whose speech goes to a text file instead of a sound card.
#
#   orca_start_speech   speech-dispatcher on a socket of its own, with one output module that
#                       appends every utterance to $ORCA_SPOKEN, one line each ("time|text")
#   orca_start          Orca with its settings in a folder of the test's own and its debug log in
#                       $ORCA_LOG, which says for every event why it spoke or dropped it
#   orca_stop           ends both, by process id (the test's EXIT trap calls it)
#
# Everything is waited for by what it writes, with generous limits, never by fixed sleeps.

ORCA_HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
ORCA_PIDS=()
ORCA_DIR=""
ORCA_SPOKEN=""
ORCA_LOG=""

orca_prepare() { # orca_prepare FOLDER: a home of the test's own for speech-dispatcher and Orca
  ORCA_DIR=$1
  mkdir -p "$ORCA_DIR/home"
  export HOME="$ORCA_DIR/home" XDG_CONFIG_HOME="$ORCA_DIR/home/.config" \
    XDG_DATA_HOME="$ORCA_DIR/home/.local/share" XDG_CACHE_HOME="$ORCA_DIR/home/.cache"
  ORCA_SPOKEN="$ORCA_DIR/spoken.txt"
  : >"$ORCA_SPOKEN"
}

# speech-dispatcher in the foreground with one output module, a generic one whose command
# writes the text it is given to a file of its own (only the first $DATA is replaced, quoted for
# the shell between single quotes), then appends the whole line to spoken.txt with one write, so
# that an utterance that is stopped (Orca stops speech at each key) leaves a whole line or none.
orca_start_speech() {
  local conf="$ORCA_DIR/speechd"
  mkdir -p "$conf/modules" "$ORCA_DIR/utterances" "$ORCA_DIR/speechd-log"
  cat >"$conf/speechd.conf" <<CONF
LogLevel 3
LogDir "$ORCA_DIR/speechd-log"
SymbolsPreproc "char"
SymbolsPreprocFile "gender-neutral.dic"
SymbolsPreprocFile "font-variants.dic"
SymbolsPreprocFile "symbols.dic"
SymbolsPreprocFile "emojis.dic"
SymbolsPreprocFile "orca.dic"
SymbolsPreprocFile "orca-chars.dic"
AudioOutputMethod "libao"
AddModule "textlog" "sd_generic" "textlog.conf"
DefaultModule textlog
DefaultLanguage "en"
CONF
  cat >"$conf/modules/textlog.conf" <<'CONF'
Debug 0
GenericExecuteSynth "t=$(date +%s.%N); printf %s \'$DATA\' > @DIR@/utterances/$t.txt; printf '%s|' $t > @DIR@/utterances/$t.line; cat @DIR@/utterances/$t.txt >> @DIR@/utterances/$t.line; echo >> @DIR@/utterances/$t.line; cat @DIR@/utterances/$t.line >> @DIR@/spoken.txt"
GenericCmdDependency "sh"
GenericLanguage "en" "en" "utf-8"
AddVoice "en" "MALE1" "en"
CONF
  sed -i "s|@DIR@|$ORCA_DIR|g" "$conf/modules/textlog.conf"
  export SPEECHD_ADDRESS="unix_socket:$ORCA_DIR/speechd.sock"
  speech-dispatcher -s -t 0 -C "$conf" -c unix_socket -S "$ORCA_DIR/speechd.sock" \
    -P "$ORCA_DIR/speechd.pid" >"$ORCA_DIR/speechd.out" 2>&1 &
  ORCA_PIDS+=($!)
  wait_for 30 test -S "$ORCA_DIR/speechd.sock" || fail "speech-dispatcher did not start"
}

# Orca with Orca's own default settings (the desktop layout: Insert is the Orca key, "where
# am I" is KP_Enter), its debug log written line by line (orca_linebuffered.py).
orca_start() {
  ORCA_LOG="$ORCA_DIR/orca-debug.txt"
  mkdir -p "$ORCA_DIR/orca-prefs"
  /usr/bin/python3 "$ORCA_HERE/orca_linebuffered.py" -u "$ORCA_DIR/orca-prefs" --debug-file "$ORCA_LOG" \
    >"$ORCA_DIR/orca.out" 2>&1 &
  ORCA_PIDS+=($!)
  wait_for 120 grep -q "ORCA: Starting registry" "$ORCA_LOG" || fail "Orca did not start"
}

# Ends speech-dispatcher and Orca, newest first; Orca may hang while it says goodbye through
# the bus: 10 s, then SIGKILL. dconf-service, which the session bus started for Orca's
# settings, goes too.
orca_stop() {
  local i pid n dconf
  for ((i=${#ORCA_PIDS[@]}-1; i>=0; i--)); do
    pid=${ORCA_PIDS[i]}
    kill "$pid" 2>/dev/null || true
    n=0
    while kill -0 "$pid" 2>/dev/null && [ $n -lt 100 ]; do sleep 0.1; n=$((n + 1)); done
    kill -0 "$pid" 2>/dev/null && kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null || true
  done
  ORCA_PIDS=()
  if [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] && [ "$DBUS_SESSION_BUS_ADDRESS" != disabled: ]; then
    dconf=$(bus_owner_pid --session ca.desrt.dconf) || true
    [ -n "$dconf" ] && kill "$dconf" 2>/dev/null || true
  fi
  return 0
}

# --- what Orca said -----------------------------------------------------------------------------

orca_mark() { wc -l <"$ORCA_SPOKEN"; } # the number of utterances so far
orca_since() { tail -n +"$(($1 + 1))" "$ORCA_SPOKEN" | cut -d'|' -f2-; } # what was said after MARK
orca_log_size() { stat -c %s "$ORCA_LOG"; }

# orca_quiet [SECONDS]: waits until Orca has logged nothing for a second (it has handled every
# event and said what it had to say), for at most SECONDS (60).
orca_quiet() {
  local deadline=$((SECONDS + ${1:-60})) size last since
  last=$(orca_log_size); since=$EPOCHREALTIME
  while [ $SECONDS -lt $deadline ]; do
    sleep 0.1
    size=$(orca_log_size)
    if [ "$size" != "$last" ]; then
      last=$size; since=$EPOCHREALTIME
    elif [ $(( (${EPOCHREALTIME/[.,]/} - ${since/[.,]/}) / 1000 )) -ge 1000 ]; then
      return 0
    fi
  done
  return 1
}
