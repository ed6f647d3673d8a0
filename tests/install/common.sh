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
  # Hidden by default: no symbol of the layer below the interface, and the interface's classes.
  exported=$(nm -DC --defined-only "$dir/libchattranscript.so.$version")
  ! grep -q 'platform::' <<<"$exported" || fail "the library exports symbols of platform::: $(grep -m3 'platform::' <<<"$exported")"
  grep -q 'TChatControl::staticMetaObject' <<<"$exported" || fail "the library does not export TChatControl"
  ok "the library exports $(wc -l <<<"$exported") symbols: TChatControl's among them, none of platform::"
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
