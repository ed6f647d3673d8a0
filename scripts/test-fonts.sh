#!/usr/bin/env bash
# Puts into DIR the fonts of Debian's packages that the tests need but the system should not
# have installed: Noto Sans Thai UI, whose marks stay within a Latin line's height (the Thai
# fonts installed for the program let stacked tone marks rise above it). The package is only
# unpacked into DIR: installing it would also add Latin Noto families, and with them fontconfig
# would resolve the program's "Tahoma" to another face.
#
#   scripts/test-fonts.sh DIR
set -euo pipefail
dir=${1:?usage: test-fonts.sh DIR}
[ -f "$dir/NotoSansThaiUI-Regular.ttf" ] && exit 0
mkdir -p "$dir"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && apt-get download -q fonts-noto-ui-core >/dev/null 2>&1)
dpkg -x "$work"/fonts-noto-ui-core_*.deb "$work/root"
cp "$work"/root/usr/share/fonts/truetype/noto/NotoSansThaiUI-Regular.ttf \
   "$work"/root/usr/share/fonts/truetype/noto/NotoSansThaiUI-Bold.ttf "$dir/"
