#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ (every library instrumented, with
# AddressSanitizer and UndefinedBehaviorSanitizer) and runs each for a bounded time, failing on
# any finding.
#
#   scripts/fuzz.sh                    each target for 15 s
#   scripts/fuzz.sh --time 3600        each target for an hour
#   scripts/fuzz.sh --time 3600 transcript    one target (draw_text, str_to_int, transcript)
#   scripts/fuzz.sh --time 3600 -- -rss_limit_mb=8192 -jobs=2   libFuzzer options after --
#
# Each target first replays the inputs of faults found and mended before, in
# tests/fuzz/regressions/<target>/ (each must pass), then starts from its seed corpus in
# tests/fuzz/corpus/<target>/ and keeps what it finds new in build-fuzz/corpus/<target>/ for the
# next run. A finding is written to
# build-fuzz/findings/<target>-crash-... (or -leak-, -timeout-, -oom-); replay it with
# build-fuzz/tests/fuzz/fuzz_<target> <file>.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-fuzz"
seconds=15
targets=()
options=()
while [ $# -gt 0 ]; do
  case "$1" in
    --time) seconds=$2; shift 2 ;;
    --) shift; options=("$@"); break ;;
    *) targets+=("$1"); shift ;;
  esac
done
[ ${#targets[@]} -gt 0 ] || targets=(draw_text str_to_int transcript)

command -v clang++ >/dev/null ||
  { echo "fuzz.sh: the fuzz targets need clang (Debian packages clang and libclang-rt-14-dev; scripts/setup.sh installs them)" >&2; exit 1; }
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCHAT_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target $(printf 'fuzz_%s ' "${targets[@]}")

mkdir -p "$build/findings"
failed=0
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  regressions="$root/tests/fuzz/regressions/$target"
  if [ -d "$regressions" ]; then
    echo "== replay the $target inputs of mended faults"
    if ! (cd "$build" && QT_QPA_PLATFORM=offscreen "$build/tests/fuzz/fuzz_$target" -runs=0 "$regressions" \
          > "$build/findings/$target-regressions.log" 2>&1); then
      echo "fuzz_$target fails on an input of a mended fault (log: $build/findings/$target-regressions.log):"
      grep -E '^(Transcript|DrawTextW|StrToInt|SUMMARY|==[0-9]+==ERROR)|^text|^operations' \
        "$build/findings/$target-regressions.log" | head -20 || true
      failed=1
      continue
    fi
  fi
  echo "== fuzz $target for ${seconds} s"
  # The fonts are this tree's own configuration, set by the target unless FONTCONFIG_FILE
  # names another; Qt's caches grow, so the memory limit leaves them room.
  if ! (cd "$build" && QT_QPA_PLATFORM=offscreen \
        "$build/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=4096 \
          -print_final_stats=1 -artifact_prefix="$build/findings/$target-" ${options[@]+"${options[@]}"} \
          "$corpus" "$root/tests/fuzz/corpus/$target" > "$build/findings/$target.log" 2>&1); then
    echo "fuzz_$target found a fault (log: $build/findings/$target.log):"
    grep -E '^(Transcript|DrawTextW|StrToInt|SUMMARY|==[0-9]+==ERROR)|^text|^operations|Test unit written' \
      "$build/findings/$target.log" | head -20 || true
    failed=1
  else
    grep -E '^stat::number_of_executed_units|^Done' "$build/findings/$target.log" | tail -1 || true
  fi
done
exit $failed
