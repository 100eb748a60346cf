#!/usr/bin/env bash
# Makes the Windows release from a Linux checkout:
#   1. Qt for Windows, built once from Debian's own qtbase source into a cache folder
#      (kept between runs; 45-60 minutes on two cores the first time);
#   2. tessarin.exe, tessarin-cli.exe and the test programs, cross-built with MinGW-w64;
#   3. Tessarin-VERSION-win64.zip (a portable folder) and Tessarin-VERSION-setup.exe (NSIS).
#
#   scripts/windows/build.sh            all three steps; the packages land in build-win/package/
#   scripts/windows/build.sh --qt-only  only step 1
#   scripts/windows/build.sh --test     all three, then every test program under Wine, and the zip
#                                       and the installer tried as a user would (try-packages.sh)
#
# TESSARIN_WIN_CACHE (default ~/.cache/tessarin-win) holds Qt; TESSARIN_WIN_BUILD (default
# build-win) the cross build.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
source "$here/common.sh"

mode=all
case "${1:-}" in
"") ;;
--qt-only) mode=qt ;;
--test) mode=test ;;
*)
    echo "usage: scripts/windows/build.sh [--qt-only | --test]" >&2
    exit 2
    ;;
esac

win_install_packages
win_build_qt
[ "$mode" = qt ] && exit 0
win_build_tessarin
win_pack
if [ "$mode" = test ]; then
    win_run_tests
    "$here/try-packages.sh" "$win_build/package"
fi
exit 0
