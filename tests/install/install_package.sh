#!/usr/bin/env bash
# Makes the Debian packages with CPack, checks their fields and files, unpacks them into a
# throw-away root (dpkg -x), checks the desktop entry and the icon there, and runs the program
# from that root offscreen; then builds the example against the development package unpacked
# there and runs it.
#
# Arguments: CPACK CMAKE BUILD_DIR SOURCE_DIR CXX_COMPILER BUILD_TYPE SCRATCH_DIR
source "$(dirname "$0")/common.sh"
cpack=$1 CMAKE=$2 build=$3 SOURCE=$4 CXX=$5 BUILD_TYPE=$6
init_scratch "$7"
packages=$SCRATCH/packages root=$SCRATCH/root
libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$build/CMakeCache.txt")
[ -n "$libdir" ] || fail "the build's CMakeCache.txt names no CMAKE_INSTALL_LIBDIR"

say "making the Debian packages"
"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$packages" >"$SCRATCH/cpack.log" 2>&1 ||
  { tail -30 "$SCRATCH/cpack.log" >&2; fail "cpack failed"; }
runtime=$(ls "$packages"/chat-demo_*_*.deb 2>/dev/null | head -1)
dev=$(ls "$packages"/chat-transcript-dev_*_*.deb 2>/dev/null | head -1)
[ -n "$runtime" ] || fail "cpack made no package chat-demo (it made: $(ls "$packages"))"
[ -n "$dev" ] || fail "cpack made no package chat-transcript-dev (it made: $(ls "$packages"))"
ok "cpack made $(basename "$runtime") and $(basename "$dev")"

# The program's dependencies come from dpkg-shlibdeps: the Qt libraries it links and the C and
# C++ run-time libraries, each with a least version.
depends=$(dpkg-deb -f "$runtime" Depends)
say "chat-demo depends on: $depends"
for lib in libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6 libc6; do
  [[ ", $depends" == *", $lib (>= "* ]] || fail "chat-demo does not depend on $lib with a version"
done
ok "chat-demo's dependencies name the Qt, C++ and C libraries with versions"
# The fonts the program's text is drawn with: those that the project's setup installs.
recommends=$(dpkg-deb -f "$runtime" Recommends)
for font in $(grep -o '\bfonts-[a-z0-9-]*' "$SOURCE/scripts/setup.sh" | sort -u); do
  [[ ", $recommends," == *", $font,"* ]] || fail "chat-demo does not recommend $font, which scripts/setup.sh installs (it recommends: $recommends)"
done
ok "chat-demo recommends the fonts that scripts/setup.sh installs ($recommends)"
expect_eq "$(dpkg-deb -f "$runtime" Architecture)" "$(dpkg --print-architecture)" "chat-demo's architecture"
grep -q "qt6-base-dev" <<<"$(dpkg-deb -f "$dev" Depends)" || fail "chat-transcript-dev does not depend on qt6-base-dev"
ok "chat-transcript-dev depends on qt6-base-dev"

files=$(dpkg-deb -c "$runtime" | awk '$1 !~ /^d/ {print $6}' | sort | tr '\n' ' ')
expect_eq "$files" "./usr/bin/chat-demo ./usr/share/applications/chat-demo.desktop ./usr/share/icons/hicolor/scalable/apps/chat-demo.svg " \
  "the files of chat-demo"
for f in ./usr/include/ChatTranscript/chat_view/ChatControl.h ./usr/$libdir/cmake/ChatTranscript/ChatTranscriptConfig.cmake \
    ./usr/$libdir/libchattranscript-chatview.a; do
  dpkg-deb -c "$dev" | awk '{print $6}' | grep -qx "$f" || fail "chat-transcript-dev has no $f"
done
ok "chat-transcript-dev holds the headers, the libraries and the CMake package"
if [ -f "$build/plugins/designer/libchattranscriptplugin.so" ]; then
  dpkg-deb -c "$dev" | awk '{print $6}' | grep -qx './usr/lib/[^/]*/qt6/plugins/designer/libchattranscriptplugin.so' ||
    fail "chat-transcript-dev does not hold the Designer plugin in Qt's plugin folder"
  ok "chat-transcript-dev holds the Designer plugin in Qt's plugin folder"
fi

say "unpacking chat-demo into $root"
dpkg -x "$runtime" "$root"
entry=$root/usr/share/applications/chat-demo.desktop
desktop-file-validate "$entry" || fail "desktop-file-validate found faults in the desktop entry"
ok "desktop-file-validate finds no fault in the desktop entry"
field() { sed -n "s/^$1=//p" "$entry" | head -1; }
for key in Name Comment Icon Categories; do
  [ -n "$(field $key)" ] || fail "the desktop entry has no $key"
done
ok "the desktop entry has a name, comment, icon and categories ($(field Categories))"
[ -x "$root/usr/bin/$(field Exec | cut -d' ' -f1)" ] || fail "the entry's Exec ($(field Exec)) is not a program in usr/bin"
ok "the entry's Exec is the packaged program"
icon=$root/usr/share/icons/hicolor/scalable/apps/$(field Icon).svg
[ -f "$icon" ] || fail "the entry's Icon ($(field Icon)) is not in the hicolor theme's scalable icons"
ok "the entry's Icon is the packaged SVG icon"

# The icon draws: rendered at 64 pixels it shows a sky-blue and a green bubble.
rsvg-convert -w 64 -h 64 -b '#FFFFFF' "$icon" -o "$SCRATCH/icon.png" || fail "the icon does not render"
convert "$SCRATCH/icon.png" -depth 8 "ppm:$SCRATCH/icon.ppm"
for colour in A6CAF0 C0DCC0; do
  n=$(pixels count "$SCRATCH/icon.ppm" 64x64+0+0 $colour)
  [ "$n" -ge 400 ] || fail "the icon rendered at 64 pixels has only $n pixels of #$colour"
  ok "the icon rendered at 64 pixels has $n pixels of #$colour"
done

program=$root/usr/bin/chat-demo
not_found=$(ldd "$program" | grep "not found" || true)
[ -z "$not_found" ] || fail "the packaged program's libraries are missing: $not_found"
ok "every library the packaged program needs is found"

# The program runs until its window is closed; offscreen nobody closes it, so it must still be
# running after a few seconds, and ends when told to.
say "running $program offscreen"
status=0
QT_QPA_PLATFORM=offscreen timeout 5 "$program" >"$SCRATCH/program.log" 2>&1 || status=$?
[ $status -eq 124 ] || { cat "$SCRATCH/program.log" >&2; fail "the packaged program ended by itself with status $status"; }
ok "the packaged program runs offscreen until it is ended"

say "unpacking chat-transcript-dev into $root and building the example against it"
dpkg -x "$dev" "$root"
check_example "$root/usr" "$libdir" example
say "all checks passed"
