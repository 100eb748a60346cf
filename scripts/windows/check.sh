#!/usr/bin/env bash
# What of the Windows release fits in CI, which cannot build Qt for Windows (an hour on two
# cores): the programs' resource script compiles with the icon, and the installer script compiles
# with the file list made from a program folder of the real layout. scripts/windows/build.sh
# --test does everything else.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
source "$here/common.sh"

win_apt_install binutils-mingw-w64-x86-64 gcc-mingw-w64-x86-64-posix nsis
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

win_say "Compiling the programs' resource script"
sed -e "s|@TESSARIN_ICO@|$repo/dist/windows/tessarin.ico|" -e 's/@PROJECT_VERSION_MAJOR@/1/g' \
    -e 's/@PROJECT_VERSION_MINOR@/0/g' -e 's/@PROJECT_VERSION@/1.0/g' -e 's/@TESSARIN_PROGRAM@/tessarin/g' \
    -e 's/@TESSARIN_DESCRIPTION@/Tessarin/g' "$repo/dist/windows/tessarin.rc.in" >"$work/tessarin.rc"
"$win_triple-windres" \
    -i "$work/tessarin.rc" -o "$work/tessarin.res.o"

win_say "Compiling the installer script"
stage="$work/Tessarin-1.0-win64"
mkdir -p "$stage/platforms" "$stage/styles"
cp -r "$repo/DB" "$stage/"
cp "$repo/LICENSE" "$repo/app/tessarin.ini" "$repo/dist/windows/README.txt" "$stage/"
for file in tessarin.exe tessarin-cli.exe Qt6Core.dll Qt6PrintSupport.dll platforms/qwindows.dll styles/qwindowsvistastyle.dll; do
    printf 'MZ' >"$stage/$file"
done
win_nsis_files "$stage" >"$work/files.nsh"
makensis -V2 -WX -DVERSION=1.0 -DSTAGE="$stage" -DFILES="$work/files.nsh" -DICON="$repo/dist/windows/tessarin.ico" \
    -DSIZE_KB=1 -DOUTFILE="$work/Tessarin-1.0-setup.exe" "$repo/dist/windows/tessarin.nsi"
win_say "The Windows resource and installer scripts compile"
