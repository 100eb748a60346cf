#!/usr/bin/env bash
# Whole-process peak memory and time of a PDF batch: tessarin-cli writing SMALL characters and then
# LARGE characters to a PDF, each read from /usr/bin/time -v ("Maximum resident set size"). A
# batch painted sheet by sheet takes about the same memory whatever its length; one held whole grows
# with it.
#
# Usage: bench/pdf_memory.sh [TESSARIN_CLI]   (default: build/tessarin-cli under the repo root)
# Env:   SMALL (default 100), LARGE (default 10000), LAYOUT ("" one a page, or --cards)
set -euo pipefail
export LC_ALL=C

SMALL="${SMALL:-100}"
LARGE="${LARGE:-10000}"
LAYOUT="${LAYOUT:-}"

die() { echo "error: $*" >&2; exit 1; }

cli="${1:-}"
if [ -n "$cli" ] && [ "${cli#/}" = "$cli" ]; then cli="$PWD/$cli"; fi
cd "$(dirname "${BASH_SOURCE[0]}")/.."
cli="${cli:-$PWD/build/tessarin-cli}"
[ -x "$cli" ] || die "tessarin-cli not found or not executable: $cli (build it first, or pass its path)"
[ -x /usr/bin/time ] || die "/usr/bin/time is missing (Debian package: time)"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# run COUNT: prints "count peak_kib seconds pdf_bytes".
run() {
    local count="$1" pdf="$work/cast-$1.pdf" report="$work/time-$1.txt"
    # shellcheck disable=SC2086 # LAYOUT is one option or none
    /usr/bin/time -v -o "$report" "$cli" generate --count "$count" --seed 1 --physical --numerology all \
        --db "$PWD/DB" --format pdf $LAYOUT --output "$pdf" 2>"$work/stderr" ||
        { cat "$work/stderr" "$report" >&2; die "tessarin-cli failed for $count characters"; }
    local peak seconds
    peak="$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$report")"
    seconds="$(awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, p, ":"); s = 0
        for (i = 1; i <= n; i++) s = s * 60 + p[i]; print s }' "$report")"
    echo "$count $peak $seconds $(stat -c %s "$pdf")"
}

printf '%-10s %12s %10s %14s\n' characters peak_MiB seconds pdf_MiB
small="$(run "$SMALL")"
large="$(run "$LARGE")"
for line in "$small" "$large"; do
    read -r count peak seconds bytes <<<"$line"
    printf '%-10s %12.1f %10.2f %14.1f\n' "$count" "$(awk -v k="$peak" 'BEGIN { print k / 1024 }')" \
        "$seconds" "$(awk -v b="$bytes" 'BEGIN { print b / 1048576 }')"
done
read -r _ small_peak _ _ <<<"$small"
read -r _ large_peak _ _ <<<"$large"
awk -v a="$small_peak" -v b="$large_peak" -v s="$SMALL" -v l="$LARGE" 'BEGIN {
    printf "peak memory, %s characters against %s: %+.1f MiB (%.2fx); %.0f bytes a character more\n",
        l, s, (b - a) / 1024, b / a, (b - a) * 1024 / (l - s)
}'
