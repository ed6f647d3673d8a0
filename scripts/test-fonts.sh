#!/usr/bin/env bash
# Puts into DIR the fonts of Debian's packages that the tests use besides those that
# cmake/TextEnvironment.cmake links: Noto's UI fonts for Thai (whose marks stay within a Latin
# line's height, where the Thai font the program is drawn with lets stacked tone marks rise above
# it), Bengali, Gurmukhi, Gujarati, Odia, Tamil, Telugu, Kannada, Malayalam, Sinhala, Khmer and
# Myanmar; Tibetan Machine Uni; Abyssinica SIL (Ethiopic). scripts/setup.sh installs them all; a
# font that is installed is linked, one that is not is unpacked from its package, downloaded with
# apt-get, so that the tests see the same fonts on a machine without them. Prints the names of
# the fonts it could not get, and fails, if any.
#
#   scripts/test-fonts.sh DIR
set -euo pipefail
dir=${1:?usage: test-fonts.sh DIR}

# PACKAGE FOLDER FILE...: the font files of each package, under /usr/share/fonts/truetype/FOLDER.
fonts=(
  "fonts-noto-ui-core noto
     NotoSansThaiUI-Regular.ttf NotoSansThaiUI-Bold.ttf
     NotoSansBengaliUI-Regular.ttf NotoSansBengaliUI-Bold.ttf
     NotoSansGurmukhiUI-Regular.ttf NotoSansGurmukhiUI-Bold.ttf
     NotoSansGujaratiUI-Regular.ttf NotoSansGujaratiUI-Bold.ttf
     NotoSansOriyaUI-Regular.ttf NotoSansOriyaUI-Bold.ttf
     NotoSansTamilUI-Regular.ttf NotoSansTamilUI-Bold.ttf
     NotoSansTeluguUI-Regular.ttf NotoSansTeluguUI-Bold.ttf
     NotoSansKannadaUI-Regular.ttf NotoSansKannadaUI-Bold.ttf
     NotoSansMalayalamUI-Regular.ttf NotoSansMalayalamUI-Bold.ttf
     NotoSansSinhalaUI-Regular.ttf NotoSansSinhalaUI-Bold.ttf
     NotoSansKhmerUI-Regular.ttf NotoSansKhmerUI-Bold.ttf
     NotoSansMyanmarUI-Regular.ttf NotoSansMyanmarUI-Bold.ttf"
  "fonts-tibetan-machine tibetan-machine TibetanMachineUni.ttf"
  "fonts-sil-abyssinica abyssinica AbyssinicaSIL-Regular.ttf"
)

mkdir -p "$dir"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
missing=()
for entry in "${fonts[@]}"; do
  read -r -d '' -a words <<<"$entry" || true
  package=${words[0]} folder=${words[1]} unpacked=""
  for file in "${words[@]:2}"; do
    [ -e "$dir/$file" ] && continue
    installed=/usr/share/fonts/truetype/$folder/$file
    if [ -f "$installed" ]; then
      ln -sf "$installed" "$dir/$file"
      continue
    fi
    if [ -z "$unpacked" ]; then
      unpacked=$work/$package
      mkdir -p "$unpacked"
      (cd "$work" && apt-get download -q "$package" >/dev/null 2>&1 && dpkg -x "$package"_*.deb "$unpacked") || true
    fi
    if [ -f "$unpacked/usr/share/fonts/truetype/$folder/$file" ]; then
      cp "$unpacked/usr/share/fonts/truetype/$folder/$file" "$dir/"
    else
      missing+=("$file")
    fi
  done
done
[ ${#missing[@]} -eq 0 ] || { echo "${missing[*]}"; exit 1; }
