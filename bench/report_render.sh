#!/bin/sh
# Renders orfe-analyze's report of each file given in a headless Chromium, as a
# musician's browser would show and print it, and checks what it drew: the pitch
# track (an SVG with one pitch line per note), one table row per row of --summary,
# the chart of the errors by note name, and one printed page per started minute
# of sound for the track, the table and chart after them. Prints one line per file.
# Usage: sh bench/report_render.sh [BUILD_DIR] FILE...   (needs chromium)
# Exit status: 0 when every file passed, 1 otherwise, 2 on bad use.
set -u
build=${1:-build}
[ $# -ge 1 ] && shift
analyze="$build/tools/analyze/orfe-analyze"
[ -x "$analyze" ] || { echo "report_render.sh: $analyze is missing" >&2; exit 2; }
command -v chromium >/dev/null || { echo "report_render.sh: chromium is missing (Debian package chromium)" >&2; exit 2; }
[ $# -ge 1 ] || { echo "usage: sh bench/report_render.sh [BUILD_DIR] FILE..." >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Root has no sandbox to drop into; the page is a local file that loads nothing.
browse() { timeout 120 chromium --headless --no-sandbox --disable-gpu --user-data-dir="$work/profile" "$@" 2>/dev/null; }
count() { grep -o "$1" "$2" | wc -l; }
failed=0
for file in "$@"; do
    "$analyze" --threshold-db auto --summary --report "$work/r.html" "$file" >"$work/r.csv" 2>/dev/null ||
        { echo "$file: orfe-analyze failed"; failed=1; continue; }
    notes=$(($(wc -l <"$work/r.csv") - 1))
    browse --dump-dom "file://$work/r.html" >"$work/r.dom"
    browse --print-to-pdf="$work/r.pdf" "file://$work/r.html" >/dev/null
    tracks=$(count '<svg class="track"' "$work/r.dom")
    lines=$(count 'class="pitch"' "$work/r.dom")
    rows=$(sed -n '/<tbody>/,/<\/tbody>/p' "$work/r.dom" | grep -o '<tr' | wc -l)
    chart=$(count '<svg class="by-name"' "$work/r.dom")
    pages=$(grep -a -o '/Count [0-9]*' "$work/r.pdf" 2>/dev/null | sort -t' ' -k2 -n | tail -1 | cut -d' ' -f2)
    seconds=$(soxi -D "$file" 2>/dev/null || echo 0)
    minutes=$(awk -v s="$seconds" 'BEGIN { m = int(s / 60); if (m * 60 < s) m++; print (m < 1 ? 1 : m) }')
    ok=yes
    [ "$tracks" -eq "$minutes" ] && [ "$lines" -ge "$notes" ] && [ "$rows" -eq "$notes" ] && [ "$chart" -eq 1 ] &&
        [ "${pages:-0}" -gt "$minutes" ] || { ok=no; failed=1; }
    echo "$file: $seconds s, $notes notes; drawn: $tracks track pages, $lines pitch lines, $rows table rows," \
        "$chart chart; printed: ${pages:-0} pages; $ok"
done
exit $failed
