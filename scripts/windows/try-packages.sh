#!/usr/bin/env bash
# Tries the Windows packages under Wine as a user would, with the real window and its real dialogs:
#   1. the portable zip unpacked into a folder named in letters no ANSI code page holds: the
#      command-line program, a character file named in Greek given to the window at start, Go, F3,
#      Save As and Save Char through the system's dialogs, and the window's state in the registry;
#   2. the installer, silently: the Start menu entry and the file type, the installed copy in a
#      folder the user cannot write (its page file goes to the user's cache), then the uninstaller.
#
#   scripts/windows/try-packages.sh [PACKAGE_DIR]      (default build-win/package)
#
# TESSARIN_WIN_SHOTS=DIR keeps a screenshot of each step there.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
source "$here/common.sh"

[ -n "${TESSARIN_TRY_UNPRIVILEGED:-}" ] || win_wine_packages

# Root writes wherever it likes, so a folder it may not write would prove nothing: the tryout runs
# without the capabilities that let root ignore a folder's permissions.
if [ "$(id -u)" -eq 0 ] && [ -z "${TESSARIN_TRY_UNPRIVILEGED:-}" ]; then
    export TESSARIN_TRY_UNPRIVILEGED=1
    exec setpriv --bounding-set -dac_override,-dac_read_search,-fowner -- "$0" "$@"
fi
# The window needs a display; a private one unless one is given.
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

package="$(cd "${1:-$win_build/package}" && pwd)"
zip="$(find "$package" -maxdepth 1 -name 'Tessarin-*-win64.zip' | head -n1)"
setup="$(find "$package" -maxdepth 1 -name 'Tessarin-*-setup.exe' | head -n1)"
[ -f "$zip" ] && [ -f "$setup" ] || win_die "no zip and installer in $package: run scripts/windows/build.sh first"
shots="${TESSARIN_WIN_SHOTS:-}"

work="$(mktemp -d "${TMPDIR:-/tmp}/tessarin-try.XXXXXX")"
cleanup() {
    wineserver -k 2>/dev/null || true
    chmod -R u+w "$work" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# No Mono or Gecko, and no menu entries on the Linux desktop for the Start menu entry.
export WINEPREFIX="$work/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

fail() {
    shot "failed"
    win_die "FAIL: $*"
}
shot() {
    [ -n "$shots" ] || return 0
    mkdir -p "$shots"
    xwd -root -silent | convert xwd:- "png:$shots/$1.png" 2>/dev/null || true
}
# Waits up to 60 seconds for a test to pass.
wait_for() {
    local what="$1" tries=600
    shift
    until "$@"; do
        tries=$((tries - 1))
        [ $tries -gt 0 ] || fail "waited a minute for $what"
        sleep 0.1
    done
}
contains() { [ -f "$1" ] && grep -qF -- "$2" "$1"; }
is_gone() { [ ! -e "$1" ]; }

# The window, found by its title once shown, and keys typed into it.
window=
find_window() {
    window="$(timeout 60 xdotool search --sync --onlyvisible --name "$1" | head -n1)" ||
        fail "no window titled \"$1\" came up"
}
keys() {
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    sleep 0.3
    xdotool key --delay 80 "$@"
}
# A file dialog: the whole path typed into its name box, and Enter.
answer_file_dialog() {
    local title="$1" path="$2" main="$window"
    find_window "$title"
    shot "dialog $title"
    sleep 0.5
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    xdotool key ctrl+a
    xdotool type --delay 20 "$(windows_path "$path")"
    xdotool key Return
    window="$main"
}
program_pid=
start_window() {
    wine "$@" >"$work/window.log" 2>&1 &
    program_pid=$!
    find_window '^Tessarin$'
}
close_window() {
    keys alt+c
    local tries=300
    while kill -0 "$program_pid" 2>/dev/null; do
        tries=$((tries - 1))
        [ $tries -gt 0 ] || fail "the window did not close"
        sleep 0.1
    done
    wait "$program_pid" || fail "the window ended with status $?"
}

win_say "A Wine prefix of its own"
wineboot --init >/dev/null 2>&1
wineserver --wait
user_dir="$(find "$WINEPREFIX/drive_c/users" -mindepth 1 -maxdepth 1 -type d ! -name Public | head -n1)"
[ -d "$user_dir" ] || fail "Wine made no user folder"

win_say "The portable zip, unpacked into a folder named in Polish, German and Greek letters"
unzipped="$work/Tessarin Jürgen Łukasz Χ"
mkdir -p "$unzipped"
unzip -q "$zip" -d "$unzipped"
portable="$(find "$unzipped" -mindepth 1 -maxdepth 1 -type d | head -n1)"
[ -f "$portable/tessarin.exe" ] && [ -f "$portable/tessarin-cli.exe" ] || fail "the zip holds no programs"

win_say "tessarin-cli: a character saved, then shown from a file named in Greek"
cli="$portable/tessarin-cli.exe"
saved="$work/Ήρωες"
mkdir -p "$saved"
wine "$cli" generate --seed 2026 --forenames 2 --save-dir "$(windows_path "$saved")" >"$work/generated.txt" ||
    fail "tessarin-cli generate"
source_file="$(find "$saved" -name '*.tschar' | head -n1)"
[ -f "$source_file" ] || fail "generate --save-dir saved no character file"
hero="$work/Ήρωας Θ.tschar"
mv "$source_file" "$hero"
wine "$cli" show "$(windows_path "$hero")" >"$work/shown.txt" || fail "tessarin-cli show"
cmp -s "$work/generated.txt" "$work/shown.txt" || fail "show does not give what generate printed"
# The character's name, the first line of the text format: "First Second Surname (F. S. Surname)".
name="$(head -n1 "$work/shown.txt" | tr -d '\r')"
name="${name% (*}"
[ -n "$name" ] || fail "show printed nothing"
surname="${name##* }"

win_say "The window from the unpacked folder, given $(basename "$hero")"
page="$portable/tessarin.html"
start_window "$portable/tessarin.exe" "$(windows_path "$hero")"
wait_for "the page file beside the program to show $name" contains "$page" "$surname"
shot "1 character file at start"

win_say "Go"
before="$(md5sum "$page")"
keys alt+g
wait_for "a new sheet" test "$(md5sum "$page" 2>/dev/null)" != "$before"
wait_for "the sheet to be written" contains "$page" "</HTML>"
shot "2 go"

win_say "Save As, through the system's dialog"
sheet="$work/Ήρωες/Φύλλο.html"
keys alt+s
answer_file_dialog '^Save File$' "$sheet"
wait_for "Save As to write $sheet" contains "$sheet" "</HTML>"
cmp -s "$sheet" "$page" || fail "Save As wrote something else than the page shown"

win_say "Save Char, through the system's dialog"
character="$work/Ήρωες/Χαρακτήρας.tschar"
keys ctrl+s
answer_file_dialog '^Save Character File$' "$character"
wait_for "Save Char to write $character" test -s "$character"
wine "$cli" show "$(windows_path "$character")" >"$work/saved.txt" || fail "tessarin-cli cannot read what Save Char wrote"

win_say "F3: the surnames, copied from the view"
keys F3
sleep 2
# A click in the view below the options, then select all and copy, as a user would.
xdotool mousemove --window "$window" 200 300 click 1
keys ctrl+a ctrl+c
copied() { xclip -o -selection clipboard 2>/dev/null | tr -d '\r' >"$work/clipboard.txt" && grep -qx 'Origin' "$work/clipboard.txt"; }
wait_for "the surname list on the clipboard" copied
# Four cells a row: the first part of the list is a thousand surnames.
[ "$(grep -c . "$work/clipboard.txt")" -ge 4000 ] || fail "the copied list is short: $(head -c 300 "$work/clipboard.txt")"
shot "3 surnames"

win_say "Close: the page file goes, the window's state stays in the registry"
close_window
wait_for "the page file to be deleted" is_gone "$page"
options='HKCU\Software\Korvessa\Tessarin\Options'
wine reg query "$options" >"$work/options.txt" 2>&1 || fail "no $options key: $(cat "$work/options.txt")"
tr -d '\r' <"$work/options.txt"
grep -qi 'geometry\|left\|width' "$work/options.txt" || fail "the $options key keeps no window place"

win_say "The installer, silently, for the current user"
wine "$setup" /S || fail "the installer failed"
wineserver --wait
installed="$user_dir/AppData/Local/Programs/Tessarin"
[ -f "$installed/tessarin.exe" ] && [ -f "$installed/uninstall.exe" ] && [ -f "$installed/DB/LastNames.dat" ] ||
    fail "nothing installed in $installed"
find "$user_dir" -name 'Tessarin.lnk' | grep -q . || fail "no Start menu entry"
wine reg query 'HKCU\Software\Classes\.tschar' /ve 2>/dev/null | grep -q 'Korvessa.Tessarin.Character' ||
    fail ".tschar files do not open in Tessarin"
wine reg query 'HKCU\Software\Classes\Korvessa.Tessarin.Character\shell\open\command' /ve 2>/dev/null | tr -d '\r'

win_say "The installed copy, in a folder the user cannot write"
(cd "$installed" && find . | sort) >"$work/installed-before.txt"
chmod -R a-w "$installed"
if touch "$installed/.probe" 2>/dev/null; then
    fail "the install folder is still writable"
fi
start_window "$installed/tessarin.exe" "$(windows_path "$hero")"
cache="$user_dir/AppData/Local/Korvessa/Tessarin/cache"
cached_page() { find "$cache" -name tessarin.html 2>/dev/null | grep -q .; }
wait_for "the page file in $cache" cached_page
wait_for "the page to show $name" contains "$(find "$cache" -name tessarin.html | head -n1)" "$surname"
keys alt+g
shot "4 installed copy"
close_window
(cd "$installed" && find . | sort) | cmp -s - "$work/installed-before.txt" || fail "the program wrote into its own folder"
chmod -R u+w "$installed"

win_say "The uninstaller, silently"
wine "$installed/uninstall.exe" /S || fail "the uninstaller failed"
# It runs from a copy of itself in the temporary folder, and returns at once.
wineserver --wait
wait_for "the uninstaller to remove $installed" is_gone "$installed"
if wine reg query 'HKCU\Software\Classes\Korvessa.Tessarin.Character' >/dev/null 2>&1; then
    fail "the file type stayed"
fi
find "$user_dir" -name 'Tessarin.lnk' | grep -q . && fail "the Start menu entry stayed"
wine reg query "$options" >/dev/null 2>&1 || fail "the uninstaller removed the user's settings"

win_say "The packages work as a user would use them"
