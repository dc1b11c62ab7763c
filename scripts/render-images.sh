#!/usr/bin/env bash
# Render every resources/*.svg to the PNG of the same name, at the exact
# pixel size given by the SVG's own width/height attributes.
# The PNGs are committed; run this only after editing an SVG.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
res="$(cd "$here/../resources" && pwd)"

if ! command -v rsvg-convert >/dev/null 2>&1; then
    echo "rsvg-convert not found; installing librsvg2-bin" >&2
    if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
    $sudo apt-get install -y librsvg2-bin >/dev/null 2>&1 || {
        $sudo apt-get update >/dev/null
        $sudo apt-get install -y librsvg2-bin >/dev/null
    }
fi

# Reads the width or height attribute of the root <svg> element (plain
# numbers or "px" only).
svg_attr() {
    local file="$1" name="$2"
    tr '\n' ' ' <"$file" |
        sed -E 's/.*<svg([^>]*)>.*/\1/' |
        grep -oE "(^|[[:space:]])$name=\"[0-9.]+(px)?\"" |
        head -n1 | sed -E 's/.*="([0-9.]+)(px)?"/\1/' || true
}

shopt -s nullglob
count=0
for svg in "$res"/*.svg; do
    png="${svg%.svg}.png"
    w="$(svg_attr "$svg" width)"
    h="$(svg_attr "$svg" height)"
    if [ -z "$w" ] || [ -z "$h" ]; then
        echo "error: $(basename "$svg") has no numeric width/height" >&2
        exit 1
    fi
    tmp="$(mktemp "${png}.XXXXXX")"
    rsvg-convert --width "$w" --height "$h" --format png \
        --background-color none "$svg" -o "$tmp"
    mv -f "$tmp" "$png"
    chmod 644 "$png"
    echo "$(basename "$png"): ${w}x${h}"
    count=$((count + 1))
done

# The toolbar icons again at twice their size, for screens scaled by 2: Qt
# takes name@2x.png beside name.png by itself (resources/hidpi.qrc).
mkdir -p "$res/hidpi"
for name in new open save saveas print exit run undo redo; do
    svg="$res/$name.svg"
    png="$res/hidpi/$name@2x.png"
    w="$(svg_attr "$svg" width)"
    h="$(svg_attr "$svg" height)"
    rsvg-convert --width "$((w * 2))" --height "$((h * 2))" --format png \
        --background-color none "$svg" -o "$png"
    chmod 644 "$png"
    echo "hidpi/$(basename "$png"): $((w * 2))x$((h * 2))"
done

if [ "$count" -eq 0 ]; then
    echo "no SVG files in $res" >&2
    exit 1
fi
