#!/usr/bin/env bash
# Makes the Debian packages with CPack, checks their fields and files and runs lintian on them,
# unpacks them into a throw-away root (dpkg -x), checks the desktop entry, the icons, the manual
# page and the AppStream metainfo there, and runs the program from that root offscreen; then
# builds the example against the development package unpacked there, with its CMake package and
# with its pkg-config module, and runs it. (scripts/clean-root-test.sh installs the packages with
# apt into a clean Debian root.)
#
# Arguments: CPACK CMAKE BUILD_DIR SOURCE_DIR CXX_COMPILER BUILD_TYPE SCRATCH_DIR
source "$(dirname "$0")/common.sh"
cpack=$1 CMAKE=$2 build=$3 SOURCE=$4 CXX=$5 BUILD_TYPE=$6
init_scratch "$7"
packages=$SCRATCH/packages root=$SCRATCH/root
libdir=$(cache_value CMAKE_INSTALL_LIBDIR)
[ -n "$libdir" ] || fail "the build's CMakeCache.txt names no CMAKE_INSTALL_LIBDIR"
SHARED=$(cache_value BUILD_SHARED_LIBS)
VERSION=$(sed -n 's/^set(PACKAGE_VERSION "\(.*\)")/\1/p' "$build/ChatTranscriptConfigVersion.cmake")
[ -n "$VERSION" ] || fail "the build has no ChatTranscriptConfigVersion.cmake with a version"
[ "$SHARED" = ON ] || skip "the packages of a build with static libraries are not checked"
major=${VERSION%%.*} debian_version=$VERSION-1

say "making the Debian packages"
"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$packages" >"$SCRATCH/cpack.log" 2>&1 ||
  { tail -30 "$SCRATCH/cpack.log" >&2; fail "cpack failed"; }
arch=$(dpkg --print-architecture)
runtime=$packages/chat-demo_${debian_version}_$arch.deb
library=$packages/libchattranscript${major}_${debian_version}_$arch.deb
dev=$packages/libchattranscript-dev_${debian_version}_$arch.deb
for p in "$runtime" "$library" "$dev"; do
  [ -f "$p" ] || fail "cpack made no $(basename "$p") (it made: $(ls "$packages"))"
done
ok "cpack made $(basename "$library"), $(basename "$dev") and $(basename "$runtime")"
# The fonts the program's text is drawn with: those that the project's setup installs.
recommends=$(dpkg-deb -f "$runtime" Recommends)
for font in $(grep -o '\bfonts-[a-z0-9-]*' "$SOURCE/scripts/setup.sh" | sort -u); do
  [[ ", $recommends," == *", $font,"* ]] || fail "chat-demo does not recommend $font, which scripts/setup.sh installs (it recommends: $recommends)"
done
ok "chat-demo recommends the fonts that scripts/setup.sh installs ($recommends)"

# The program's and the plugin's dependencies come from dpkg-shlibdeps: the Qt libraries they
# link and the C and C++ run-time libraries, each with a least version; the library package at
# this very version.
control_field() { dpkg-deb -f "$1" "$2"; } # control_field PACKAGE FIELD
for p in "$runtime" "$library"; do
  depends=$(control_field "$p" Depends)
  say "$(control_field "$p" Package) depends on: $depends"
  for lib in libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6 libc6; do
    [[ ", $depends" == *", $lib (>= "* ]] || fail "$(control_field "$p" Package) does not depend on $lib with a version"
  done
  ok "$(control_field "$p" Package)'s dependencies name the Qt, C++ and C libraries with versions"
  expect_eq "$(control_field "$p" Architecture)" "$arch" "$(control_field "$p" Package)'s architecture"
done
for p in "$runtime" "$dev"; do
  [[ ", $(control_field "$p" Depends)," == *", libchattranscript$major (= $debian_version),"* ]] ||
    fail "$(control_field "$p" Package) does not depend on libchattranscript$major (= $debian_version): $(control_field "$p" Depends)"
  ok "$(control_field "$p" Package) depends on libchattranscript$major (= $debian_version)"
done
grep -q "qt6-base-dev" <<<"$(control_field "$dev" Depends)" || fail "libchattranscript-dev does not depend on qt6-base-dev"
ok "libchattranscript-dev depends on qt6-base-dev"
# A library built with Qt's private headers works with that Qt release alone: it depends on what
# the Qt core library it was built against provides for that.
abi=$(dpkg-query -W -f '${Provides}' libqt6core6 | tr ',' '\n' | grep -o 'qt6-base-abi (= [^)]*)' || true)
[ -n "$abi" ] || fail "libqt6core6 provides no qt6-base-abi"
if [ "$(cache_value CHAT_UNICODE_TOOLS_REACHABLE)" = 1 ] || [ "$(cache_value CHAT_LINE_CONTROL_HISTORY_REACHABLE)" = 1 ]; then
  [[ "$(control_field "$library" Depends)" == *"$abi"* ]] || fail "the library uses Qt's private headers but does not depend on $abi"
  ok "the library, built with Qt's private headers, depends on $abi"
else
  [[ "$(control_field "$library" Depends)" != *qt6-base-abi* ]] || fail "the library does not use Qt's private headers but depends on qt6-base-abi"
  ok "the library, built without Qt's private headers, does not depend on qt6-base-abi"
fi
# The shlibs file names the library package; dpkg's trigger runs ldconfig.
expect_eq "$(dpkg-deb -I "$library" shlibs)" "libchattranscript $major libchattranscript$major (>= $debian_version)" "the library's shlibs"
expect_eq "$(dpkg-deb -I "$library" triggers)" "activate-noawait ldconfig" "the library's triggers"

contents() { dpkg-deb -c "$1" | awk '$1 !~ /^d/ {print $6}' | sort | tr '\n' ' '; }
files=$(contents "$runtime")
icons=""
for size in 128 16 256 32 48 64; do icons+="./usr/share/icons/hicolor/${size}x$size/apps/chat-demo.png "; done
doc() { echo "./usr/share/doc/$1/changelog.Debian.gz ./usr/share/doc/$1/copyright "; }
expect_eq "$files" "./usr/bin/chat-demo ./usr/share/applications/chat-demo.desktop $(doc chat-demo)${icons}./usr/share/icons/hicolor/scalable/apps/chat-demo.svg ./usr/share/lintian/overrides/chat-demo ./usr/share/man/man1/chat-demo.1.gz ./usr/share/metainfo/org.example.chat_demo.metainfo.xml " \
  "the files of chat-demo"
expect_eq "$(contents "$library")" "./usr/$libdir/libchattranscript.so.$major ./usr/$libdir/libchattranscript.so.$VERSION $(doc libchattranscript$major)./usr/share/lintian/overrides/libchattranscript$major " \
  "the files of libchattranscript$major"
# Listed once and searched from a string: grep -q leaving a pipe early would fail the pipeline.
dev_files=$(dpkg-deb -c "$dev" | awk '{print $6}')
for f in ./usr/include/ChatTranscript/chat_view/ChatControl.h ./usr/$libdir/cmake/ChatTranscript/ChatTranscriptConfig.cmake \
    ./usr/$libdir/libchattranscript.so ./usr/$libdir/pkgconfig/chattranscript.pc $(doc libchattranscript-dev); do
  grep -qx "$f" <<<"$dev_files" || fail "libchattranscript-dev has no $f"
done
ok "libchattranscript-dev holds the headers, the link name, the CMake package, the pkg-config module, its copyright and changelog"
# The API reference, where the build has Doxygen: the control's page among its pages, and no
# script beside them or named by them.
if grep -q '^DOXYGEN_EXECUTABLE:FILEPATH=/' "$build/CMakeCache.txt"; then
  html=./usr/share/doc/libchattranscript-dev/html
  for f in $html/index.html $html/classTChatControl.html $html/doxygen.css ./usr/share/doc-base/libchattranscript-dev; do
    grep -qx "$f" <<<"$dev_files" || fail "libchattranscript-dev has no $f"
  done
  ! grep -q '\.js$' <<<"$dev_files" || fail "libchattranscript-dev holds scripts: $(grep '\.js$' <<<"$dev_files" | head -3)"
  mkdir -p "$SCRATCH/dev"
  dpkg-deb -x "$dev" "$SCRATCH/dev"
  ! grep -rl '<script' "$SCRATCH/dev/${html#./}" >/dev/null || fail "pages of the API reference use scripts: $(grep -rl '<script' "$SCRATCH/dev/${html#./}" | head -3)"
  grep -q 'MessageAt' "$SCRATCH/dev/${html#./}/classTChatControl.html" || fail "the control's page does not document MessageAt"
  ok "libchattranscript-dev holds the API reference ($(grep -c "^$html/.*\.html$" <<<"$dev_files") pages), with no scripts"
fi
if [ -f "$build/plugins/designer/libchattranscriptplugin.so" ]; then
  grep -qx './usr/lib/[^/]*/qt6/plugins/designer/libchattranscriptplugin.so' <<<"$dev_files" ||
    fail "libchattranscript-dev does not hold the Designer plugin in Qt's plugin folder"
  ok "libchattranscript-dev holds the Designer plugin in Qt's plugin folder"
fi

say "lintian"
lintian --display-info --show-overrides "$library" "$dev" "$runtime" 2>&1 |
  grep -v '^running with root privileges' | tee "$SCRATCH/lintian.log" || true
! grep -q '^[EW]: ' "$SCRATCH/lintian.log" || fail "lintian reports errors or warnings"
ok "lintian reports no error and no warning (overridden, as packaging/lintian-overrides says: $(grep -c '^O: ' "$SCRATCH/lintian.log" || true))"

say "unpacking libchattranscript$major and chat-demo into $root"
dpkg -x "$library" "$root"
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
# The PNG icons are the SVG icon drawn at their sizes (packaging/icons, made by scripts/icons.sh):
# each is what rsvg-convert draws of the packaged SVG now, to the pixel, so an SVG changed
# without drawing the PNGs again fails here.
for size in 16 32 48 64 128 256; do
  png=$root/usr/share/icons/hicolor/${size}x$size/apps/$(field Icon).png
  expect_eq "$(png_size "$png")" "$size $size" "the size of the PNG icon in ${size}x$size"
  rsvg-convert -w $size -h $size "$icon" -o "$SCRATCH/icon-$size.png"
  expect_eq "$(compare -metric AE "$png" "$SCRATCH/icon-$size.png" null: 2>&1 || true)" 0 \
    "pixels of the $size-pixel PNG icon unlike the SVG drawn at that size"
done
convert "$root/usr/share/icons/hicolor/64x64/apps/$(field Icon).png" -background '#FFFFFF' -flatten -depth 8 "ppm:$SCRATCH/icon-png.ppm"
for colour in A6CAF0 C0DCC0; do
  n=$(pixels count "$SCRATCH/icon-png.ppm" 64x64+0+0 $colour)
  [ "$n" -ge 400 ] || fail "the 64-pixel PNG icon has only $n pixels of #$colour"
  ok "the 64-pixel PNG icon has $n pixels of #$colour"
done

# The manual page reads as one, and the AppStream metainfo is valid and names the entry.
man_page=$root/usr/share/man/man1/chat-demo.1.gz
expect_eq "$(lexgrog "$man_page" 2>/dev/null | sed 's/^[^:]*: //')" '"chat-demo - a transcript of speech bubbles between two participants"' "the manual page's name line"
metainfo=$root/usr/share/metainfo/org.example.chat_demo.metainfo.xml
appstreamcli validate --no-net "$metainfo" >"$SCRATCH/appstream.log" 2>&1 ||
  { cat "$SCRATCH/appstream.log" >&2; fail "appstreamcli validate rejects the metainfo"; }
grep -q '<launchable type="desktop-id">chat-demo.desktop</launchable>' "$metainfo" || fail "the metainfo does not name the desktop entry"
ok "appstreamcli validate accepts the metainfo, which names the desktop entry"

program=$root/usr/bin/chat-demo
# The unpacked library is found where the packages put it.
export LD_LIBRARY_PATH=$root/usr/$libdir
loads_library "$program" "$root/usr/$libdir" || fail "the packaged program does not load the packaged library"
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

say "unpacking libchattranscript-dev into $root and building the example against it"
dpkg -x "$dev" "$root"
check_example "$root/usr" "$libdir" example
check_pkg_config_example "$root/usr" "$libdir" example-pkg-config
say "all checks passed"
