#!/usr/bin/env bash
# Render the application icon desktop/org.pyrmox.Pyrmox.svg to the PNG sizes
# that are installed beside it. The PNGs are committed; run this only after
# editing the SVG.
set -euo pipefail

desktop="$(cd "$(dirname "${BASH_SOURCE[0]}")/../desktop" && pwd)"
command -v rsvg-convert >/dev/null 2>&1 || {
    echo "rsvg-convert not found (Debian package librsvg2-bin)" >&2
    exit 1
}
for size in 48 128 256; do
    png="$desktop/org.pyrmox.Pyrmox-$size.png"
    rsvg-convert --width "$size" --height "$size" --format png \
        --background-color none "$desktop/org.pyrmox.Pyrmox.svg" -o "$png"
    chmod 644 "$png"
    echo "$(basename "$png")"
done
