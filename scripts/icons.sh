#!/usr/bin/env bash
# Renders the program's SVG icon (packaging/chat-demo.svg) into the PNG icons beside it
# (packaging/icons/chat-demo-SIZE.png), which the packages install and the program's window
# shows. Run it after changing the SVG, and commit the PNGs; needs rsvg-convert (librsvg2-bin).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
for size in 16 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" "$root/packaging/chat-demo.svg" -o "$root/packaging/icons/chat-demo-$size.png"
done
