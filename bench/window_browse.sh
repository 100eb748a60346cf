#!/usr/bin/env bash
# Whole-process time and memory of the browse commands in the window, as a user meets them: the
# program started from a folder of its own, F1, F2 or F3 pressed, and the time from the key to the
# first change of the window's pixels (read with xwd as fast as it goes, so about 20 ms coarse);
# then the peak memory of the whole run ("Maximum resident set size" of /usr/bin/time). Run it under
# an X server: xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" bench/window_browse.sh
#
# Usage: bench/window_browse.sh [TESSARIN...]   (default: build/tessarin under the repo root)
# Env:   CASES (default "F1 F2 F3 F3:100000 F3:1000000"): a key, with ":ROWS" for a surname list of
#        ROWS lines made from the shipped one, each round's names told apart by a number.
set -euo pipefail
export LC_ALL=C

die() { echo "error: $*" >&2; exit 1; }
for tool in xdotool xwd md5sum /usr/bin/time; do
    command -v "$tool" >/dev/null || die "$tool is missing"
done
[ -n "${DISPLAY:-}" ] || die "no X display: run under xvfb-run"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
programs=("$@")
[ ${#programs[@]} -gt 0 ] || programs=("$root/build/tessarin")
CASES="${CASES:-F1 F2 F3 F3:100000 F3:1000000}"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Surnames of ROWS lines.
make_list() {
    awk -v rows="$1" '{ line[n++] = $0 } END {
        for (i = 0; i < rows; i++) {
            l = line[i % n]; r = int(i / n)
            if (r > 0) { p = index(l, "|"); l = substr(l, 1, p - 1) r substr(l, p) }
            printf "%s\r\n", l } }' "$root/DB/LastNames.dat"
}

shot() { xwd -silent -id "$1" | md5sum; }

# run PROGRAM KEY ROWS: prints "ms kib".
run() {
    local program="$1" key="$2" rows="$3" dir="$work/run" before now start end wid
    rm -rf "$dir" && mkdir -p "$dir/home" && cp -r "$root/DB" "$dir/DB" && cp "$program" "$dir/tessarin"
    [ "$rows" = 0 ] || make_list "$rows" >"$dir/DB/LastNames.dat"
    HOME="$dir/home" /usr/bin/time -f "%M" -o "$dir/peak" "$dir/tessarin" 2>/dev/null &
    wid="$(xdotool search --sync --onlyvisible --name '^Tessarin$' | head -1)"
    xdotool windowfocus --sync "$wid"
    sleep 1
    before="$(shot "$wid")"
    start="$(date +%s%N)"
    xdotool key "$key"
    while now="$(shot "$wid")"; [ "$now" = "$before" ]; do :; done
    end="$(date +%s%N)"
    # Settled: the same pixels half a second apart.
    while sleep 0.5; [ "$(shot "$wid")" != "$now" ]; do now="$(shot "$wid")"; done
    xdotool key alt+c
    wait
    echo "$(((end - start) / 1000000)) $(cat "$dir/peak")"
}

printf '%-28s %-12s %10s %12s\n' program case first_ms peak_kib
for program in "${programs[@]}"; do
    [ -x "$program" ] || die "not a program: $program"
    for c in $CASES; do
        key="${c%%:*}" rows=0
        [ "$c" = "$key" ] || rows="${c#*:}"
        read -r ms kib < <(run "$program" "$key" "$rows")
        printf '%-28s %-12s %10s %12s\n' "$program" "$c" "$ms" "$kib"
    done
done
