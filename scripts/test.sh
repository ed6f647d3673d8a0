#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite: once in a normal build, then
# again built with AddressSanitizer and UndefinedBehaviorSanitizer, failing on any report; then
# runs each fuzz target for a bounded time (scripts/fuzz.sh), failing on any finding.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"

echo "== build"
"$root/scripts/build.sh" build
echo "== tests"
(cd "$root/build" && ctest --output-on-failure -j2 --timeout 900)

echo "== build with sanitizers"
"$root/scripts/build.sh" build-asan -DCHAT_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
echo "== tests with sanitizers"
(cd "$root/build-asan" && ctest --output-on-failure -j2 --timeout 1800)

echo "== fuzzing"
"$root/scripts/fuzz.sh" --time 15
