#!/usr/bin/env bash
# Builds the project in a clean Debian 12 root that has nothing but qt6-base-dev, cmake and g++
# (made with mmdebstrap from Debian's archive into a folder), as a user of stock Debian would;
# checks that the libraries and the program are built and that the tests, the Designer plugin,
# the fuzz targets and the packages each said in one configure line why they were left out; then
# adds dpkg's tools there, makes the Debian packages, installs them in that root with apt, runs
# the program and builds the example against the installed development package (with its CMake
# package and with pkg-config), and runs lintian on the packages.
#
#   scripts/clean-root-test.sh [FOLDER]     the root is made in FOLDER (default: a temporary
#                                           folder), and removed at the end unless it is given
#
# Needs root (mmdebstrap and chroot), mmdebstrap and lintian (scripts/setup.sh installs them)
# and Debian's archive. It takes a quarter of an hour or so (see README.md).
set -euo pipefail
root_dir=$(cd "$(dirname "$0")/.." && pwd)
say() { echo "-- $*"; }
ok() { echo "ok   $*"; }
fail() { echo "FAIL $*" >&2; exit 1; }

[ "$(id -u)" -eq 0 ] || fail "making a Debian root and working in it with chroot needs root"
command -v mmdebstrap >/dev/null || fail "mmdebstrap is missing (scripts/setup.sh installs it)"
command -v lintian >/dev/null || fail "lintian is missing (scripts/setup.sh installs it)"
keep=0
if [ $# -ge 1 ]; then
  target=$1 keep=1
else
  target=$(mktemp -d /tmp/chat-clean-root.XXXXXX)
fi
mounted=()
cleanup() {
  local status=$?
  for m in "${mounted[@]}"; do umount -l "$m" 2>/dev/null || true; done
  if [ $keep -eq 0 ]; then rm -rf "$target"; fi
  [ $status -eq 0 ] || [ $keep -eq 0 ] || echo "the root: $target (kept)" >&2
  exit $status
}
trap cleanup EXIT
in_root() { chroot "$target" /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
  DEBIAN_FRONTEND=noninteractive /bin/bash -euo pipefail -c "$1"; }
start=$(date +%s)
elapsed() { echo "$(( $(date +%s) - start )) s"; }

say "making a Debian 12 root with qt6-base-dev, cmake and g++ in $target"
rm -rf "$target"
# As `apt install qt6-base-dev cmake g++` would: with the packages they recommend (make, for one).
mmdebstrap --variant=apt --include=qt6-base-dev,cmake,g++ --aptopt='APT::Install-Recommends "true"' \
  --quiet bookworm "$target" \
  "deb http://deb.debian.org/debian bookworm main" "deb http://deb.debian.org/debian bookworm-updates main" \
  "deb http://deb.debian.org/debian-security bookworm-security main"
for m in proc dev; do
  mkdir -p "$target/$m"
  if [ $m = proc ]; then mount -t proc proc "$target/proc"; else mount --rbind /dev "$target/dev"; fi
  mounted=("$target/$m" "${mounted[@]}")
done
cp /etc/resolv.conf "$target/etc/resolv.conf"
ok "the root is made ($(elapsed)); it has $(in_root "dpkg-query -W -f '.' | wc -c") packages"
for p in libgtest-dev qt6-tools-dev qt6-base-private-dev clang dpkg-dev file; do
  ! in_root "dpkg-query -W -f '\${Status}' $p 2>/dev/null | grep -q 'install ok installed'" ||
    fail "the clean root has $p installed"
done
ok "the root has none of libgtest-dev, qt6-tools-dev, qt6-base-private-dev, clang, dpkg-dev, file"

say "copying the source tree (the files git knows, as they are in the work tree)"
mkdir -p "$target/src"
(cd "$root_dir" && git ls-files -z --cached --others --exclude-standard | xargs -0 cp --parents -t "$target/src")

say "cmake -S . -B b && cmake --build b, with nothing but qt6-base-dev, cmake and g++"
in_root "cd /src && cmake -S . -B /b > /configure.log 2>&1 || { cat /configure.log; exit 1; }"
cp "$target/configure.log" "$target/configure-stock.log"
sed -n 's/^-- //p' "$target/configure.log" | grep -E 'not built|not made|not added|cannot build|found with|capacity' | sed 's/^/   /'
for what in "Tests and benchmarks: not built" "Designer plugin: not built" "Debian packages: not made" \
    "Fuzzing: scripts/fuzz.sh cannot build" "API reference: not made"; do
  expect=$(grep -c "^-- $what" "$target/configure.log" || true)
  [ "$expect" = 1 ] || fail "configure said \"$what\" $expect times, not once"
done
ok "configure says once each that the tests, the Designer plugin, the packages, the fuzz targets and the API reference are left out"
! grep -qi 'CMake Error\|CMake Warning' "$target/configure.log" || { cat "$target/configure.log"; fail "configure reported an error or a warning"; }
ok "configure reports no error and no warning"
in_root "cmake --build /b -j\$(nproc) > /build.log 2>&1 || { tail -40 /build.log; exit 1; }"
for f in b/app/chat-demo b/libchattranscript.so.1.0.0; do
  [ -f "$target/$f" ] || fail "the build made no $f"
done
ok "the build made the library and the program ($(elapsed))"
# It runs until its window is closed: still running after 5 s, it is ended by timeout (124).
in_root "status=0; QT_QPA_PLATFORM=offscreen timeout 5 /b/app/chat-demo > /run.log 2>&1 || status=\$?; test \$status -eq 124" ||
  { cat "$target/run.log"; fail "the program built in the clean root ended by itself"; }
ok "the program runs offscreen until it is ended"

say "adding dpkg's tools and making the Debian packages"
# mmdebstrap leaves the root without package lists.
in_root "apt-get update -q > /apt.log 2>&1 || { tail /apt.log; exit 1; }"
in_root "apt-get install -y -q --no-install-recommends dpkg-dev file >> /apt.log 2>&1 || { tail /apt.log; exit 1; }"
in_root "cmake /b > /configure.log 2>&1 && cmake --build /b -j\$(nproc) > /build.log 2>&1 && cd /b && cpack -G DEB -B /packages > /cpack.log 2>&1" ||
  { tail -30 "$target/cpack.log"; fail "making the packages failed"; }
packages=$(cd "$target/packages" && ls *.deb | sort | tr '\n' ' ')
arch=$(in_root "dpkg --print-architecture")
expect="chat-demo_1.0.0-1_$arch.deb libchattranscript-dev_1.0.0-1_$arch.deb libchattranscript1_1.0.0-1_$arch.deb "
[ "$packages" = "$expect" ] || fail "cpack made $packages, not $expect"
ok "cpack made $packages"
depends=$(dpkg-deb -f "$target/packages/libchattranscript1_1.0.0-1_$arch.deb" Depends)
[[ "$depends" != *qt6-base-abi* ]] || fail "the library built without Qt's private headers depends on qt6-base-abi: $depends"
ok "the library, built without Qt's private headers, does not depend on qt6-base-abi ($depends)"

say "lintian"
lintian --display-info --show-overrides "$target"/packages/*.deb 2>&1 | grep -v '^running with root privileges' |
  tee "$target/lintian.log" || true
! grep -q '^[EW]: ' "$target/lintian.log" || fail "lintian reports errors or warnings"
ok "lintian reports no error and no warning"

say "installing the packages in the root with apt"
in_root "apt-get install -y -q --no-install-recommends /packages/*.deb > /apt.log 2>&1 || { tail -30 /apt.log; exit 1; }"
in_root "dpkg-query -W -f '\${Package} \${Version} \${Status}\n' libchattranscript1 libchattranscript-dev chat-demo" | sed 's/^/   /'
in_root "test \"\$(ldconfig -p | grep -c 'libchattranscript.so.1 ')\" -ge 1" || fail "ldconfig does not know the installed library"
ok "the packages are installed, and ldconfig knows the library"
in_root "status=0; QT_QPA_PLATFORM=offscreen timeout 5 chat-demo > /run.log 2>&1 || status=\$?; test \$status -eq 124" ||
  { cat "$target/run.log"; fail "the installed chat-demo ended by itself"; }
ok "the installed chat-demo runs offscreen until it is ended"
in_root "man -w chat-demo >/dev/null 2>&1 || test -f /usr/share/man/man1/chat-demo.1.gz" || fail "the manual page is not installed"

say "building the example against the installed development package"
in_root "cmake -S /src/examples/embed -B /example > /example.log 2>&1 && cmake --build /example >> /example.log 2>&1" ||
  { tail -30 "$target/example.log"; fail "the example does not build against the CMake package"; }
in_root "QT_QPA_PLATFORM=offscreen timeout 60 /example/chat-example --grab /example.png" || fail "the example built with CMake did not run"
ok "the example builds with find_package(ChatTranscript) and runs"
in_root "apt-get install -y -q --no-install-recommends pkgconf > /apt.log 2>&1 || { tail /apt.log; exit 1; }"
in_root "g++ -std=c++20 -fPIC -o /example-pkg /src/examples/embed/main.cpp \$(pkg-config --cflags --libs chattranscript)" ||
  fail "the example does not build with pkg-config's flags"
in_root "QT_QPA_PLATFORM=offscreen timeout 60 /example-pkg --grab /example-pkg.png" || fail "the example built with pkg-config did not run"
multiarch=$(in_root "dpkg-architecture -qDEB_HOST_MULTIARCH")
in_root "ldd /example-pkg > /ldd.txt; lib=\$(sed -n 's/.*libchattranscript[.]so[.]1 => \([^ ]*\).*/\1/p' /ldd.txt);
  test \"\$(readlink -f \"\$lib\")\" = /usr/lib/$multiarch/libchattranscript.so.1.0.0" ||
  fail "the example built with pkg-config does not load the installed library"
ok "the example builds with pkg-config --cflags --libs chattranscript and runs"
say "all checks passed in $(elapsed)"
