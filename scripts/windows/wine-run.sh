#!/usr/bin/env bash
# Runs a program of the Windows build under Wine; CTest's emulator for the cross build:
#   wine-run.sh QT_PREFIX BUILD_DIR PROGRAM.exe [ARGUMENTS...]
# The build's own Wine prefix (made on first use), no Wine debug output, and the Qt and MinGW
# DLLs on the program's PATH.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
source "$here/common.sh"
qt="$1"
build="$2"
shift 2

export WINEPREFIX="${TESSARIN_WINEPREFIX:-$build/wineprefix}"
export WINEDEBUG=-all
# No offers to install Mono or Gecko, which nothing here needs, and no menu entries on the Linux desktop.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
runtime="$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")"
export WINEPATH="$(windows_path "$qt/bin");$(windows_path "$runtime");$(windows_path /usr/x86_64-w64-mingw32/lib)"
export QT_PLUGIN_PATH="$(windows_path "$qt/plugins")"
# Qt's offscreen platform on Windows reads the fonts of one folder: the system's, as on Linux.
fonts="$WINEPREFIX-fonts"
export QT_QPA_FONTDIR="$(windows_path "$fonts")"
# Wine keeps the Unix QT_ variables from Windows programs and hands on WINEQT_X as QT_X.
for name in $(compgen -e | grep '^QT_' || true); do
    export "WINE$name=${!name}"
done

# Tests start in parallel: the first makes the prefix, the others wait for it. Its temporary
# folder, where every test makes its files, is named with letters outside any ANSI code page, as a
# user's folder may be ("C:\Users\Jürgen Łukasz\...").
if [ ! -f "$WINEPREFIX/.tessarin-ready" ]; then
    mkdir -p "$(dirname "$WINEPREFIX")"
    (
        flock 9
        if [ ! -f "$WINEPREFIX/.tessarin-ready" ]; then
            rm -rf "$fonts" && mkdir -p "$fonts"
            find /usr/share/fonts \( -name '*.ttf' -o -name '*.otf' \) -exec ln -sf {} "$fonts/" \;
            temp="$build/Temp Jürgen Łukasz Χ"
            mkdir -p "$temp"
            wineboot --init >/dev/null 2>&1
            for name in TEMP TMP; do
                wine reg add 'HKCU\Environment' /v $name /t REG_SZ /d "$(windows_path "$temp")" /f >/dev/null
            done
            wineserver --wait
            touch "$WINEPREFIX/.tessarin-ready"
        fi
    ) 9>"$WINEPREFIX.lock"
fi
exec wine "$@"
