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

# Builds the example (examples/embed) against the package installed under PREFIX, whose CMake
# files are in PREFIX/LIBDIR/cmake/ChatTranscript, runs it offscreen and checks its picture: two
# bubbles of each participant, the newest at the bottom. Uses CMAKE, SOURCE, CXX and BUILD_TYPE.
check_example() { # check_example PREFIX LIBDIR FOLDER-NAME
  local prefix=$1 libdir=$2 example=$SCRATCH/$3 shot=$SCRATCH/$3.ppm status=0
  "$CMAKE" -S "$SOURCE/examples/embed" -B "$example" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_CXX_COMPILER="$CXX" -DCMAKE_BUILD_TYPE="$BUILD_TYPE" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF \
    >"$example-configure.log" 2>&1 || { cat "$example-configure.log" >&2; fail "configuring the example failed"; }
  expect_eq "$(sed -n 's/^ChatTranscript_DIR:PATH=//p' "$example/CMakeCache.txt")" \
    "$prefix/$libdir/cmake/ChatTranscript" "the package the example found"
  "$CMAKE" --build "$example" -j2 >"$example-build.log" 2>&1 ||
    { tail -30 "$example-build.log" >&2; fail "building the example failed"; }
  ok "the example builds against the package"

  say "running the example offscreen"
  QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} timeout 60 \
    "$example/chat-example" --grab "$shot" >"$example-run.log" 2>&1 || status=$?
  [ $status -eq 0 ] || { cat "$example-run.log" >&2; fail "the example ended with status $status"; }
  [ -s "$shot" ] || fail "the example saved no picture"
  expect_eq "$(pixels size "$shot")" "480 320" "the size of the example's window"
  expect_transcript "$shot" 2 2
}
