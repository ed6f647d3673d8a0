# Shared by the install and package tests: reporting, a scratch folder removed at the end
# (kept when a check fails, for a look), and the checks of a transcript's picture.
set -Eeuo pipefail

INSTALL_TESTS_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
SKIP=77

say() { echo "-- $*"; }
ok() { echo "ok   $*"; }
fail() { echo "FAIL $*" >&2; exit 1; }
skip() { say "skipped: $*"; exit $SKIP; }

expect_eq() { # expect_eq ACTUAL EXPECTED DESCRIPTION
  [ "$1" = "$2" ] || fail "$3: expected $2, got ${1:-nothing}"
  ok "$3 ($1)"
}

# A scratch folder of the test's own; a passing or skipped test removes it.
init_scratch() { # init_scratch FOLDER
  SCRATCH=$1
  rm -rf "$SCRATCH"
  mkdir -p "$SCRATCH"
  trap 'status=$?; [ $status -ne 0 ] && [ $status -ne $SKIP ] && echo "its files: $SCRATCH" >&2 || rm -rf "$SCRATCH"; exit $status' EXIT
  trap 'fail "command failed (status $?) at ${BASH_SOURCE[0]##*/} line $LINENO: $BASH_COMMAND"' ERR
}

pixels() { /usr/bin/python3 "$INSTALL_TESTS_DIR/../e2e/pixels.py" "$@"; }
# The width and height a PNG file's header gives, or nothing for a file that is not a PNG.
png_size() { # png_size FILE
  /usr/bin/python3 -c 'import struct, sys
data = open(sys.argv[1], "rb").read(24)
if data[:8] == b"\x89PNG\r\n\x1a\n" and data[12:16] == b"IHDR":
    print("%d %d" % struct.unpack(">II", data[16:24]))' "$1"
}

# Whether PROGRAM loads libchattranscript from the folder DIR (ldd's list is kept in a file: a
# grep -q ending the pipe early would make ldd fail under pipefail).
loads_library() { # loads_library PROGRAM DIR
  ldd "$1" >"$SCRATCH/ldd.txt"
  grep -q "libchattranscript\.so\.[0-9]* => $(readlink -f "$2")/" "$SCRATCH/ldd.txt" ||
    { echo "$1 loads: $(grep chattranscript "$SCRATCH/ldd.txt")" >&2; return 1; }
  ok "$(basename "$1") loads libchattranscript from $2"
}

# What the build was configured with.
cache_value() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; } # cache_value NAME

# Checks a picture of a transcript that fills the image, scroll bar hidden: LEFT bubbles in
# sky blue down the left padding column, RIGHT in green down the right one, none cut off, and
# the newest one's outline ending 7 rows above the bottom edge.
expect_transcript() { # expect_transcript IMAGE LEFT RIGHT
  local image=$1 w h lowest=0 side column expected fill list b top last colour
  read -r w h <<<"$(pixels size "$image")"
  FACE=$(pixels pixel "$image" 2 2)
  export FACE
  for side in left right; do
    if [ $side = left ]; then column=9 expected=$2 fill=A6CAF0; else column=$((w - 10)) expected=$3 fill=C0DCC0; fi
    list=$(pixels bubbles "$image" $column 0 "$h")
    printf '   %s column %s: %s\n' $side $column "$(echo $list)"
    expect_eq "$(printf '%s' "$list" | grep -c . || true)" "$expected" "bubbles in the $side padding column"
    while read -r top last colour; do
      [ -n "$top" ] || continue
      [ "$top" != cut ] && [ "$last" != cut ] || fail "a bubble on the $side is cut off: $top $last"
      expect_eq "$colour" $fill "the fill of the $side bubble on rows $top-$last"
      [ "$last" -gt $lowest ] && lowest=$last
    done <<<"$list"
  done
  expect_eq $lowest $((h - 7)) "the newest bubble's outline ends 7 rows above the bottom edge"
}

# Runs a build of the example (examples/embed) offscreen and checks its picture: two bubbles of
# each participant, the newest at the bottom.
run_example() { # run_example PROGRAM NAME
  local program=$1 shot=$SCRATCH/$2.ppm status=0
  say "running the example offscreen"
  QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} timeout 60 \
    "$program" --grab "$shot" >"$SCRATCH/$2-run.log" 2>&1 || status=$?
  [ $status -eq 0 ] || { cat "$SCRATCH/$2-run.log" >&2; fail "the example ended with status $status"; }
  [ -s "$shot" ] || fail "the example saved no picture"
  expect_eq "$(pixels size "$shot")" "480 320" "the size of the example's window"
  expect_transcript "$shot" 2 2
}

# The shared library of an install under PREFIX (libchattranscript.so in PREFIX/LIBDIR): its
# SONAME is the link name with the project's major version, the link name and the SONAME are
# symbolic links to the file named with the whole version, and it exports the interface alone.
check_shared_library() { # check_shared_library PREFIX LIBDIR VERSION
  local dir=$1/$2 version=$3 soname exported
  soname=$(readelf -d "$dir/libchattranscript.so.$version" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
  expect_eq "$soname" "libchattranscript.so.${version%%.*}" "readelf: the library's SONAME"
  expect_eq "$(readlink "$dir/libchattranscript.so")" "$soname" "the link name's target"
  expect_eq "$(readlink "$dir/$soname")" "libchattranscript.so.$version" "the SONAME's target"
  # Hidden by default: no symbol of the layers below the interface or of the control's own
  # helpers (namespace chat_view, and the helper classes the public header probe names), and the
  # interface's classes.
  # What is exported is named by what comes before a function's parameters (the interface's own
  # functions may take a helper's type, such as SetSelection's chat_view::TextPosition).
  exported=$(nm -DC --defined-only "$dir/libchattranscript.so.$version")
  local internal own names
  names=$(sed 's/(.*//' <<<"$exported")
  internal=$(grep -E '(^|[^A-Za-z_])(platform|text|chat_view)::' <<<"$names" || true)
  [ -z "$internal" ] || fail "the library exports symbols of platform::, text:: or chat_view::: $(head -3 <<<"$internal")"
  own=$(sed -n '/^\/\/ The control.s helpers/,/^$/s/^CHAT_EXPECT_ABSENT(\([A-Za-z]*\))/\1/p' "$SOURCE/tests/header/PublicHeaderProbe.cpp")
  [ "$(wc -w <<<"$own")" -ge 10 ] || fail "found only $(wc -w <<<"$own") helper names in the public header probe"
  internal=$(grep -Ew "$(tr ' \n' '||' <<<"$own" | sed 's/|*$//')" <<<"$names" || true)
  [ -z "$internal" ] || fail "the library exports symbols of the control's helpers: $(head -3 <<<"$internal")"
  grep -q 'TChatControl::staticMetaObject' <<<"$exported" || fail "the library does not export TChatControl"
  ok "the library exports $(wc -l <<<"$exported") symbols: TChatControl's among them, none of platform::, text::, chat_view:: or of $(wc -w <<<"$own") helper classes"
}

# The headers installed under PREFIX/include/ChatTranscript are the interface and nothing more:
# the control's header and those of the controls the Designer plugin offers (the include files
# it names for them), with what they include, none of the platform layer or the text engine; each
# compiles alone against the installed tree, and the public header probe (tests/header) compiles
# against it too, so no Windows-style name and no helper of the control is in the global
# namespace of a program that includes them. Uses SOURCE and CXX.
check_installed_headers() { # check_installed_headers PREFIX LIBDIR
  local root=$1/include/ChatTranscript flags header reached queue included extra
  (cd "$root" && find . -name '*.h' | sed 's|^\./||' | sort) >"$SCRATCH/installed-headers.txt"
  say "installed headers: $(tr '\n' ' ' <"$SCRATCH/installed-headers.txt")"
  ! grep -Eq '^(platform|text)/' "$SCRATCH/installed-headers.txt" ||
    fail "headers of the platform layer or the text engine are installed: $(grep -E '^(platform|text)/' "$SCRATCH/installed-headers.txt" | tr '\n' ' ')"
  ok "no header of platform/ or text/ is installed"
  # What the control's header and the plugin's include files reach through their #include lines.
  queue="chat_view/ChatControl.h $(grep -o 'QStringLiteral("[a-z_]*/[A-Za-z]*\.h")' "$SOURCE/designer/ChatDesignerPlugin.cpp" |
    sed 's/QStringLiteral("\(.*\)")/\1/' | tr '\n' ' ')"
  reached=""
  while [ -n "${queue// /}" ]; do
    read -r header queue <<<"$queue"
    case " $reached " in *" $header "*) continue ;; esac
    [ -f "$root/$header" ] || fail "$header, which the interface needs, is not installed"
    reached="$reached $header"
    included=$(sed -n 's/^#include "\(.*\)".*/\1/p' "$root/$header" | tr '\n' ' ')
    queue="$queue $included"
  done
  extra=$(while read -r header; do case " $reached " in *" $header "*) ;; *) echo "$header" ;; esac; done <"$SCRATCH/installed-headers.txt")
  [ -z "$extra" ] || fail "headers are installed that no public header includes: $(echo $extra)"
  ok "the installed headers are those the control's header and the plugin's controls include, no more ($(wc -l <"$SCRATCH/installed-headers.txt"))"
  command -v pkg-config >/dev/null || { say "pkg-config is missing (Debian package pkgconf): the headers are not compiled"; return 0; }
  flags=$(PKG_CONFIG_PATH=$1/$2/pkgconfig pkg-config --cflags chattranscript)
  # Compiled in the scratch folder, so that nothing of the source tree can be found beside them.
  while read -r header; do
    printf '#include "%s"\n' "$header" >"$SCRATCH/header-alone.cpp"
    # shellcheck disable=SC2086
    "$CXX" -std=c++20 -fPIC -fsyntax-only $flags "$SCRATCH/header-alone.cpp" >"$SCRATCH/header-alone.log" 2>&1 ||
      { cat "$SCRATCH/header-alone.log" >&2; fail "the installed $header does not compile alone"; }
  done <"$SCRATCH/installed-headers.txt"
  ok "each installed header compiles alone against the installed tree"
  cp "$SOURCE/tests/header/PublicHeaderProbe.cpp" "$SCRATCH/probe.cpp"
  # shellcheck disable=SC2086
  "$CXX" -std=c++20 -fPIC -fsyntax-only $flags "$SCRATCH/probe.cpp" >"$SCRATCH/probe.log" 2>&1 ||
    { cat "$SCRATCH/probe.log" >&2; fail "the public header probe finds a platform name or a helper of the control in the global namespace of the installed headers"; }
  ok "the public header probe compiles against the installed headers: $(grep -c '^CHAT_EXPECT_ABSENT(' "$SCRATCH/probe.cpp") names absent from the global namespace"
}

# The Designer plugin PLUGIN links the shared library and exports Qt's plugin entry points and
# nothing of its own or of the library's: no copy of the controls' classes (an unoptimized build
# may also export what Qt's headers define inline, which is Qt's).
check_plugin_links_library() { # check_plugin_links_library PLUGIN
  local plugin=$1 exported own
  readelf -d "$plugin" >"$SCRATCH/plugin.dynamic"
  grep -q 'NEEDED.*\[libchattranscript\.so\.[0-9]*\]' "$SCRATCH/plugin.dynamic" ||
    fail "the Designer plugin does not link libchattranscript: $(grep NEEDED "$SCRATCH/plugin.dynamic" | tr -s ' ')"
  ok "the Designer plugin links the shared library"
  nm -DC --defined-only "$plugin" | awk '$2 ~ /^[TDBVWRiu]$/' | cut -d' ' -f3- |
    grep -Ev '^_(edata|end|_bss_start)$' >"$SCRATCH/plugin.exports" || true
  grep -qx 'qt_plugin_instance' "$SCRATCH/plugin.exports" && grep -qx 'qt_plugin_query_metadata_v2' "$SCRATCH/plugin.exports" ||
    fail "the Designer plugin does not export Qt's plugin entry points: $(cat "$SCRATCH/plugin.exports")"
  own=$(grep -Ev '^qt_plugin_(instance|query_metadata_v2)$' "$SCRATCH/plugin.exports" |
    grep -Ev '^((typeinfo( name)?|vtable) for )?Q[A-Za-z]*(::|$)' || true)
  [ -z "$own" ] || fail "the Designer plugin exports symbols of its own or of the library: $(head -5 <<<"$own")"
  ok "the Designer plugin exports $(wc -l <"$SCRATCH/plugin.exports") symbols: Qt's plugin entry points, nothing of the controls"
}

# Builds the example (examples/embed) against the pkg-config module chattranscript installed
# under PREFIX, with the compiler alone, and runs it.
check_pkg_config_example() { # check_pkg_config_example PREFIX LIBDIR NAME
  local prefix=$1 libdir=$2 program=$SCRATCH/$3 flags
  command -v pkg-config >/dev/null || { say "pkg-config is missing (Debian package pkgconf): not checked"; return 0; }
  export PKG_CONFIG_PATH=$prefix/$libdir/pkgconfig
  expect_eq "$(pkg-config --modversion chattranscript)" "$VERSION" "pkg-config --modversion chattranscript"
  expect_eq "$(readlink -f "$(pkg-config --variable=libdir chattranscript)")" "$(readlink -f "$prefix/$libdir")" \
    "the pkg-config module's libdir"
  flags=$(pkg-config --cflags --libs chattranscript)
  # Qt's headers want position-independent code.
  "$CXX" -std=c++20 -fPIC -o "$program" "$SOURCE/examples/embed/main.cpp" $flags \
    -Wl,-rpath,"$(pkg-config --variable=libdir chattranscript)" >"$program-build.log" 2>&1 ||
    { cat "$program-build.log" >&2; fail "building the example with pkg-config's flags failed"; }
  ok "the example builds with $CXX and pkg-config --cflags --libs chattranscript"
  if [ "$SHARED" = ON ]; then
    loads_library "$program" "$prefix/$libdir" || fail "the example built with pkg-config does not load the installed library"
    ok "it loads the installed shared library"
  fi
  unset PKG_CONFIG_PATH
  run_example "$program" "$3"
}

# Builds the example (examples/embed) against the package installed under PREFIX, whose CMake
# files are in PREFIX/LIBDIR/cmake/ChatTranscript, runs it offscreen and checks its picture: two
# bubbles of each participant, the newest at the bottom. Uses CMAKE, SOURCE, CXX and BUILD_TYPE.
check_example() { # check_example PREFIX LIBDIR FOLDER-NAME
  local prefix=$1 libdir=$2 example=$SCRATCH/$3
  "$CMAKE" -S "$SOURCE/examples/embed" -B "$example" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_CXX_COMPILER="$CXX" -DCMAKE_BUILD_TYPE="$BUILD_TYPE" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF \
    >"$example-configure.log" 2>&1 || { cat "$example-configure.log" >&2; fail "configuring the example failed"; }
  expect_eq "$(sed -n 's/^ChatTranscript_DIR:PATH=//p' "$example/CMakeCache.txt")" \
    "$prefix/$libdir/cmake/ChatTranscript" "the package the example found"
  "$CMAKE" --build "$example" -j2 >"$example-build.log" 2>&1 ||
    { tail -30 "$example-build.log" >&2; fail "building the example failed"; }
  ok "the example builds against the package"
  if [ "$SHARED" = ON ]; then
    loads_library "$example/chat-example" "$prefix/$libdir" || fail "the example does not load the installed library"
    ok "it loads the installed shared library"
  fi
  run_example "$example/chat-example" "$3"
}

# Builds tests/install/uiloader against the package under PREFIX and runs it: QUiLoader makes a
# form's TChatControl through the Designer plugin in PLUGINS/designer, and qobject_cast finds it.
check_uiloader() { # check_uiloader PREFIX PLUGINS NAME
  local prefix=$1 plugins=$2 folder=$SCRATCH/$3 status=0
  "$CMAKE" -S "$INSTALL_TESTS_DIR/uiloader" -B "$folder" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_CXX_COMPILER="$CXX" -DCMAKE_BUILD_TYPE="$BUILD_TYPE" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF \
    >"$folder-configure.log" 2>&1 || { cat "$folder-configure.log" >&2; fail "configuring the QUiLoader check failed"; }
  "$CMAKE" --build "$folder" -j2 >"$folder-build.log" 2>&1 ||
    { tail -30 "$folder-build.log" >&2; fail "building the QUiLoader check failed"; }
  QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} timeout 60 \
    "$folder/chat-uiloader-check" "$plugins" || status=$?
  [ $status -eq 0 ] || fail "the QUiLoader check ended with status $status"
}
