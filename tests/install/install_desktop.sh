#!/usr/bin/env bash
# Installs the build to a temporary prefix and checks what the desktop reads there: the desktop
# entry and the AppStream data pass their validators, the entry's program and icon are installed,
# and once the MIME database is updated a character file is known by its type (by its extension,
# and without one by its first bytes), opened by the desktop entry.
# Usage: install_desktop.sh BUILD_DIR
set -euo pipefail
build=$1
id=com.korvessa.Tessarin
type=application/x-tessarin-character

fail() { echo "FAIL: $*" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/tessarin-desktop.XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" --component standard > "$work/install.log" 2>&1 || { cat "$work/install.log"; fail "install"; }
share=$prefix/share

echo "== Validators"
desktop-file-validate "$share/applications/$id.desktop"
appstreamcli validate --no-net "$share/metainfo/$id.metainfo.xml"

echo "== The desktop entry's program and icon"
entry() { sed -n "s/^$1=//p" "$share/applications/$id.desktop"; }
[ "$(entry Exec)" = "tessarin %f" ] || fail "Exec=$(entry Exec)"
[ -x "$prefix/bin/tessarin" ] || fail "no $prefix/bin/tessarin"
[ -f "$share/icons/hicolor/scalable/apps/$(entry Icon).svg" ] || fail "no icon $(entry Icon)"

echo "== The character file's type"
update-mime-database "$share/mime" 2> /dev/null
mkdir -p "$work/home"
export HOME=$work/home XDG_DATA_HOME=$work/home/.local/share XDG_CONFIG_HOME=$work/home/.config
export XDG_DATA_DIRS=$share:/usr/share
unset XDG_CURRENT_DESKTOP
"$prefix/bin/tessarin-cli" generate --count 3 --seed 11 --save-dir "$work/cast" > /dev/null
files=("$work"/cast/*.tschar)
cp "${files[0]}" "$work/x.tschar"
cp "${files[1]}" "$work/character"            # saved, then renamed without its extension
printf '\001' > "$work/one-byte"              # the version byte alone is not enough
head -c 13246 /dev/urandom | { printf '\001'; tail -c +2; } > "$work/noise"
check() {
    local file=$1 want=$2
    local got
    got=$(xdg-mime query filetype "$work/$file")
    [ "$got" = "$want" ] || fail "xdg-mime calls $file $got, not $want"
    # GIO (GNOME's and Xfce's file managers) reads only the first 4 KiB of a file to sniff it.
    if command -v gio > /dev/null; then
        got=$(gio info "$work/$file" | sed -n 's/^  standard::content-type: //p')
        [ "$got" = "$want" ] || fail "gio calls $file $got, not $want"
    fi
}
check x.tschar "$type"
check character "$type"
check one-byte application/octet-stream
check noise application/octet-stream
[ "$(xdg-mime query default "$type")" = "$id.desktop" ] || fail "opened by $(xdg-mime query default "$type")"
echo "== Passed"
