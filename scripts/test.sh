#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite: once in a normal build, with
# the API reference made from the headers' comments (a Doxygen warning fails it); the
# text engine's tests again where Qt's private Unicode tools are not used, as on a system
# without qt6-base-private-dev; the whole suite again built with AddressSanitizer and
# UndefinedBehaviorSanitizer, failing on any report; then runs each fuzz target for a bounded
# time (scripts/fuzz.sh), failing on any finding.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"

# Two test processes at a time, what a two-core machine runs well (one on a single core): the
# end-to-end tests take turns (they share the lock e2e_display) and allow in their waits for
# the build and for whatever else keeps the machine busy (tests/e2e/lib.sh); each has a limit
# of its own (tests/e2e/CMakeLists.txt), as the unit and widget suites do (tests/CMakeLists.txt);
# a test without one is ended after 15 minutes, 60 with the sanitizers, a limit that only a
# hang reaches.
jobs=2
[ "$(nproc)" -ge 2 ] || jobs=1

echo "== build"
"$root/scripts/build.sh" build
echo "== tests"
(cd "$root/build" && ctest --output-on-failure -j"$jobs" --timeout 900)

echo "== API reference (Doxygen; any warning fails)"
cmake --build "$root/build" --target doc

echo "== text engine tests without Qt's private Unicode tools (the public boundary finder alone)"
cmake -S "$root" -B "$root/build-public" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCHAT_UNICODE_TOOLS_REACHABLE=OFF >/dev/null
cmake --build "$root/build-public" -j"$(nproc)" --target unit_text unit_platform
(cd "$root/build-public" && ctest -R "unit_(text|platform)" --output-on-failure --timeout 900)

echo "== build with sanitizers"
"$root/scripts/build.sh" build-asan -DCHAT_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
echo "== tests with sanitizers"
(cd "$root/build-asan" && ctest --output-on-failure -j"$jobs" --timeout 3600)

echo "== fuzzing"
"$root/scripts/fuzz.sh" --time 15
