#!/usr/bin/env bash
# Installs the build to a temporary prefix, makes it read-only, and runs the program through its
# link in bin/ as a user who may not write there (root runs it as nobody): the window test program
# installed beside it goes through Go, browse, Save As, Save Char, Load Char and close; the program
# itself shows a character file named at start through a page file in the user's cache; two
# installs keep two page files; and nothing is written but the page file, the per-user settings and
# the files picked.
# Usage: install_readonly.sh BUILD_DIR WINDOW_TEST_PROGRAM
set -euo pipefail
build=$1
window_test=$2

fail() { echo "FAIL: $*" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/tessarin-install.XXXXXX")
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    chmod -R u+w "$work" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
chmod 755 "$work"

if [ "$(id -u)" -eq 0 ]; then
    run_as=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
    if ! "${run_as[@]}" true 2>/dev/null; then
        echo "cannot run as an unprivileged user here" >&2
        exit 77
    fi
    give() { chown -R 65534:65534 "$@"; }
    "${run_as[@]}" test -x "$work" || fail "nobody cannot reach $work: set TMPDIR to a folder open to all"
else
    run_as=()
    give() { :; }
fi

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" --component standard > "$work/install.log" 2>&1 || { cat "$work/install.log"; fail "install"; }
cp "$window_test" "$prefix/lib/tessarin/"
ln -s "../lib/tessarin/$(basename "$window_test")" "$prefix/bin/"
# A second install of the same program in another folder.
cp -a "$prefix" "$work/second"
chmod -R a-w "$prefix" "$work/second"

home=$work/home
out=$work/out
mkdir -p "$home" "$out" "$work/runtime"
chmod 700 "$work/runtime"
give "$home" "$out" "$work/runtime"
# A command run as the user, in an environment of its own (no display: the windows are offscreen).
as_user=("${run_as[@]}" env -i PATH=/usr/bin:/bin LANG=C.UTF-8 HOME="$home" XDG_CONFIG_HOME="$home/.config"
         XDG_CACHE_HOME="$home/.cache" XDG_DATA_HOME="$home/.local/share" XDG_RUNTIME_DIR="$work/runtime"
         QT_QPA_PLATFORM=offscreen TESSARIN_TEST_OUT="$out")

echo "== The window, from $prefix/bin"
"${as_user[@]}" "$prefix/bin/$(basename "$window_test")"

echo "== What the user's folders hold afterwards"
# Besides the settings, the history keeps the characters shown (one file each) in the data folder.
left=$(cd "$home" && find . -type f ! -path './.cache/fontconfig/*' ! -path './.local/share/Korvessa/Tessarin/history/*.tschar' | sort)
expected=$'./.config/Korvessa/QtProject.conf\n./.config/Korvessa/Tessarin.conf'
[ "$left" = "$expected" ] || fail "files left in the user's folders:"$'\n'"$left"
[ -d "$home/.cache/Korvessa/Tessarin" ] || fail "no cache folder"
picked=$(cd "$out" && find . -type f | sort)
[ "$picked" = $'./hero.tschar\n./sheet.html' ] || fail "files picked:"$'\n'"$picked"

echo "== The program itself, from $prefix/bin and from a second install"
"${as_user[@]}" "$prefix/bin/tessarin-cli" generate --count 2 --seed 7 --save-dir "$out/cast" > /dev/null
files=("$out"/cast/*.tschar)
[ ${#files[@]} -eq 2 ] || fail "tessarin-cli saved ${#files[@]} files"
"${as_user[@]}" "$prefix/bin/tessarin" "${files[0]}" &
pids+=($!)
"${as_user[@]}" "$work/second/bin/tessarin" "${files[1]}" &
pids+=($!)
pages=()
for _ in $(seq 300); do
    mapfile -t pages < <(find "$home/.cache/Korvessa/Tessarin" -name tessarin.html -size +0 | sort)
    [ ${#pages[@]} -lt 2 ] || break
    sleep 0.1
done
[ ${#pages[@]} -eq 2 ] || fail "page files in the cache: ${pages[*]:-none}"
[ "$(dirname "${pages[0]}")" != "$(dirname "${pages[1]}")" ] || fail "two installs share a folder"
for i in 0 1; do
    # The file is named after the character: 1-First-Last.tschar.
    first=$(basename "${files[$i]}" .tschar | cut -d- -f2)
    grep -qlF "$first" "${pages[@]}" || fail "no page shows $first"
done
for pid in "${pids[@]}"; do kill "$pid"; wait "$pid" 2>/dev/null || true; done
pids=()
beside=$(find "$prefix" "$work/second" -newer "$out/hero.tschar" -print)
[ -z "$beside" ] || fail "written beside the program: $beside"
echo "== Passed"
