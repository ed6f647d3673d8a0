#!/usr/bin/env bash
# Installs the build into a fresh prefix, checks what is there, then builds the example program
# (examples/embed, a project of its own) against the installed ChatTranscript package, runs it
# offscreen and checks its window shows the transcript's bubbles.
#
# Arguments: CMAKE BUILD_DIR SOURCE_DIR CXX_COMPILER BUILD_TYPE SCRATCH_DIR
source "$(dirname "$0")/common.sh"
CMAKE=$1 build=$2 SOURCE=$3 CXX=$4 BUILD_TYPE=$5
init_scratch "$6"
prefix=$SCRATCH/prefix
# The libraries' folder under the prefix, as the build was configured (Debian's multiarch
# lib/x86_64-linux-gnu), whether the library is shared, and the project's version.
libdir=$(cache_value CMAKE_INSTALL_LIBDIR)
[ -n "$libdir" ] || fail "the build's CMakeCache.txt names no CMAKE_INSTALL_LIBDIR"
SHARED=$(cache_value BUILD_SHARED_LIBS)
VERSION=$(sed -n 's/^set(PACKAGE_VERSION "\(.*\)")/\1/p' "$build/ChatTranscriptConfigVersion.cmake")
[ -n "$VERSION" ] || fail "the build has no ChatTranscriptConfigVersion.cmake with a version"

say "installing $build into $prefix"
"$CMAKE" --install "$build" --prefix "$prefix" >"$SCRATCH/install.log"
if [ "$SHARED" = ON ]; then
  libraries="$libdir/libchattranscript.so.$VERSION"
else
  libraries="$libdir/libchattranscript-chatview.a $libdir/libchattranscript-toolkit.a $libdir/libchattranscript-platform.a $libdir/libchattranscript-text.a $libdir/libchattranscript-common.a"
fi
for f in include/ChatTranscript/chat_view/ChatControl.h include/ChatTranscript/toolkit/TCustomControl.h \
    include/ChatTranscript/toolkit/Export.h \
    $libdir/cmake/ChatTranscript/ChatTranscriptConfig.cmake $libdir/cmake/ChatTranscript/ChatTranscriptConfigVersion.cmake \
    $libdir/pkgconfig/chattranscript.pc $libraries bin/chat-demo share/applications/chat-demo.desktop \
    share/icons/hicolor/scalable/apps/chat-demo.svg share/man/man1/chat-demo.1.gz \
    share/metainfo/org.example.chat_demo.metainfo.xml; do
  [ -f "$prefix/$f" ] || fail "the install has no $f"
done
[ -x "$prefix/bin/chat-demo" ] || fail "bin/chat-demo is not executable"
ok "the headers, libraries, package files, program, manual page, desktop entry, icon and metainfo are installed"
for size in 16 32 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x$size/apps/chat-demo.png
  [ -f "$icon" ] || fail "the install has no $size-pixel PNG icon"
  expect_eq "$(png_size "$icon")" "$size $size" "the size of the icon in ${size}x$size"
done
if [ "$SHARED" = ON ]; then
  check_shared_library "$prefix" "$libdir" "$VERSION"
  readelf -d "$prefix/bin/chat-demo" >"$SCRATCH/chat-demo.dynamic"
  grep -q 'NEEDED.*\[libchattranscript\.so\.' "$SCRATCH/chat-demo.dynamic" || fail "chat-demo does not link the shared library"
  ok "chat-demo links the shared library"
fi
plugin=""
if [ -f "$build/plugins/designer/libchattranscriptplugin.so" ]; then
  plugin=$(cd "$prefix" && find . -path '*/qt6/plugins/designer/libchattranscriptplugin.so' | sed 's|^\./||')
  [ -n "$plugin" ] || fail "the Designer plugin is not installed into a Qt plugin folder under the prefix"
  ok "the Designer plugin is installed as $plugin"
  [ "$SHARED" != ON ] || check_plugin_links_library "$prefix/$plugin"
fi

# Every header the installed headers include by a repository path is installed too.
include_root=$prefix/include/ChatTranscript
missing=$(cd "$include_root" && grep -ho '^#include "[^"]*"' -r . | sed 's/#include "\(.*\)"/\1/' | sort -u |
  while read -r h; do [ -f "$h" ] || echo "$h"; done)
[ -z "$missing" ] || fail "installed headers include headers that are not installed: $(echo $missing)"
ok "every header the installed headers include is installed ($(find "$include_root" -name '*.h' | wc -l) headers)"
check_installed_headers "$prefix" "$libdir"

# The package refers to the prefix alone, not to the source or build folders.
if grep -rlF -e "$SOURCE" -e "$build" "$prefix/$libdir/cmake/ChatTranscript"; then
  fail "the installed package files name the source or build folder"
fi
ok "the installed package files name neither the source nor the build folder"

say "building the example against the installed CMake package"
check_example "$prefix" "$libdir" example
say "building the example against the installed pkg-config module"
check_pkg_config_example "$prefix" "$libdir" example-pkg-config
if [ -n "$plugin" ] && [ "$SHARED" = ON ] && [ "${CHAT_QUILOADER_CHECK:-}" = 1 ]; then
  say "loading a form with QUiLoader and the installed Designer plugin"
  check_uiloader "$prefix" "$prefix/${plugin%/designer/*}" uiloader
fi
say "all checks passed"
