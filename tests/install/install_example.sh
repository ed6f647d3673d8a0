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
# The libraries' folder under the prefix, as the build was configured (lib, or Debian's
# lib/x86_64-linux-gnu for the prefix /usr).
libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$build/CMakeCache.txt")
[ -n "$libdir" ] || fail "the build's CMakeCache.txt names no CMAKE_INSTALL_LIBDIR"

say "installing $build into $prefix"
"$CMAKE" --install "$build" --prefix "$prefix" >"$SCRATCH/install.log"
for f in include/ChatTranscript/chat_view/ChatControl.h include/ChatTranscript/toolkit/TCustomControl.h \
    include/ChatTranscript/platform/DrawText.h include/ChatTranscript/text/TextEngine.h include/ChatTranscript/common/QuillonCommon.h \
    $libdir/cmake/ChatTranscript/ChatTranscriptConfig.cmake $libdir/cmake/ChatTranscript/ChatTranscriptConfigVersion.cmake \
    $libdir/libchattranscript-chatview.a $libdir/libchattranscript-toolkit.a $libdir/libchattranscript-platform.a \
    $libdir/libchattranscript-text.a $libdir/libchattranscript-common.a bin/chat-demo share/applications/chat-demo.desktop \
    share/icons/hicolor/scalable/apps/chat-demo.svg; do
  [ -f "$prefix/$f" ] || fail "the install has no $f"
done
[ -x "$prefix/bin/chat-demo" ] || fail "bin/chat-demo is not executable"
ok "the headers, libraries, package files, program, desktop entry and icon are installed"
if [ -f "$build/plugins/designer/libchattranscriptplugin.so" ]; then
  plugin=$(cd "$prefix" && find . -path '*/qt6/plugins/designer/libchattranscriptplugin.so' | sed 's|^\./||')
  [ -n "$plugin" ] || fail "the Designer plugin is not installed into a Qt plugin folder under the prefix"
  ok "the Designer plugin is installed as $plugin"
fi

# Every header the installed headers include by a repository path is installed too.
include_root=$prefix/include/ChatTranscript
missing=$(cd "$include_root" && grep -ho '^#include "[^"]*"' -r . | sed 's/#include "\(.*\)"/\1/' | sort -u |
  while read -r h; do [ -f "$h" ] || echo "$h"; done)
[ -z "$missing" ] || fail "installed headers include headers that are not installed: $(echo $missing)"
ok "every header the installed headers include is installed ($(find "$include_root" -name '*.h' | wc -l) headers)"

# The package refers to the prefix alone, not to the source or build folders.
if grep -rlF -e "$SOURCE" -e "$build" "$prefix/$libdir/cmake/ChatTranscript"; then
  fail "the installed package files name the source or build folder"
fi
ok "the installed package files name neither the source nor the build folder"

say "building the example against the installed package"
check_example "$prefix" "$libdir" example
say "all checks passed"
