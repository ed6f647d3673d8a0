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
