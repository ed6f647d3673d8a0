#!/usr/bin/env bash
# Installs the Debian packages the program, its tests, its fuzz targets, its benchmark, the
# Designer plugin and the Debian packaging need, where missing.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libgtest-dev libgmock-dev
  fonts-dejavu-core fonts-noto-color-emoji fonts-noto-cjk fonts-lohit-deva fonts-tlwg-garuda-ttf
  # Bengali, Gurmukhi, Gujarati, Odia, Tamil, Telugu, Kannada, Malayalam, Sinhala, Khmer and
  # Myanmar (Noto's UI fonts, made to fit a Latin line's height), Tibetan and Ethiopic; DejaVu
  # draws Georgian, Armenian and Lao. None is a Latin Noto family, which would take "Tahoma".
  fonts-noto-ui-core fonts-tibetan-machine fonts-sil-abyssinica
  xvfb xauth xdotool xclip x11-utils openbox imagemagick
  python3 python3-gi python3-pyatspi gir1.2-atspi-2.0 at-spi2-core dbus-daemon dbus-bin
  # The screen reader test (tests/e2e/e2e_screen_reader.sh): Orca, and the speech service it
  # talks to, whose speech that test writes to a file.
  orca speech-dispatcher espeak-ng
  # Qt's private headers, and FreeType's, which that of Qt's font engine includes.
  qt6-base-private-dev libfreetype-dev
  valgrind libxcb1-dev
  fortunes
  # Real text in many scripts for the text tests and the benchmark: Unicode's emoji data, and
  # message catalogs in Arabic, Persian, Hebrew, Hindi, Thai, Japanese and Korean.
  unicode-data libglib2.0-data iso-codes xkb-data shared-mime-info libthai0
  qt6-tools-dev designer-qt6
  # QUiLoader for the install test (Qt UI Tools needs Qt OpenGL's CMake files).
  libqt6opengl6-dev
  # The Debian packages and their checks; the API reference; the build in a clean Debian root.
  dpkg-dev file desktop-file-utils librsvg2-bin lintian appstream doxygen mmdebstrap
  # The fuzz targets (scripts/fuzz.sh): clang and its libFuzzer and sanitizer runtimes.
  clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
