#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite: once in a normal build, then
# again built with AddressSanitizer and UndefinedBehaviorSanitizer, failing on any report.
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
