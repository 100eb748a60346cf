# The steps of scripts/windows/build.sh and test.sh; sourced with $repo and $here set.

win_cache="${TESSARIN_WIN_CACHE:-$HOME/.cache/tessarin-win}"
win_build="${TESSARIN_WIN_BUILD:-$repo/build-win}"
win_triple=x86_64-w64-mingw32
win_toolchain="$repo/cmake/mingw-w64-x86_64.cmake"
win_jobs="${TESSARIN_WIN_JOBS:-$(nproc)}"

# Qt as Debian ships it for Linux, so that the host tools (moc, rcc, uic) of qt6-base-dev match.
win_qt_version() { dpkg-query -W -f='${Version}' qt6-base-dev; }

# What Tessarin needs of Qt and no more: Core, Gui, Widgets, Test, print support (printing and
# PDF), the Windows platform plugin and styles. Debian's source leaves out src/3rdparty/wintab,
# so tablet events stay off.
win_qt_features=(
    -release -shared -nomake examples -nomake tests -opengl no -no-dbus
    -no-feature-sql -no-feature-network -no-feature-concurrent -no-feature-xml
    -no-feature-tabletevent -qt-zlib -qt-pcre -qt-freetype -qt-harfbuzz -qt-libpng -qt-libjpeg
    -no-icu
)

# A Linux path as Wine's Windows programs see it: on drive Z:, with backslashes.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

win_say() { printf '== %s\n' "$*"; }
win_die() {
    printf 'scripts/windows: %s\n' "$*" >&2
    exit 1
}

win_sudo() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

win_apt_install() {
    local missing=() pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return
    win_say "Installing: ${missing[*]}"
    win_sudo apt-get update
    DEBIAN_FRONTEND=noninteractive win_sudo apt-get install -y --no-install-recommends "${missing[@]}"
}

win_install_packages() {
    win_apt_install g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 cmake ninja-build \
        qt6-base-dev qt6-base-dev-tools dpkg-dev nsis zip unzip
}

# apt-get source needs deb-src entries for the suites the machine already uses.
win_enable_deb_src() {
    if grep -rqsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
        return
    fi
    win_say "Adding deb-src entries for the Debian suites in use"
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
        sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
            win_sudo tee /etc/apt/sources.list.d/tessarin-deb-src.sources >/dev/null
    elif [ -f /etc/apt/sources.list ]; then
        sed -n 's/^deb /deb-src /p' /etc/apt/sources.list |
            win_sudo tee /etc/apt/sources.list.d/tessarin-deb-src.list >/dev/null
    else
        win_die "no apt sources found to derive deb-src entries from"
    fi
    win_sudo apt-get update
}

# The cache folder's name carries the Qt version and a digest of how it was configured, so a
# change of either builds afresh beside the old one instead of reusing a Qt that differs.
win_qt_prefix() {
    local digest
    digest=$(printf '%s\n' "$(win_qt_version)" "${win_qt_features[*]}" "$(cat "$win_toolchain")" |
        sha256sum | cut -c1-10)
    echo "$win_cache/qt-$(win_qt_version | sed 's/[^0-9.].*//')-mingw64-$digest"
}

# A prefix counts only with its stamp, written after the last install step; anything else is a
# broken build and is removed.
win_build_qt() {
    win_qt="$(win_qt_prefix)"
    if [ -f "$win_qt/.tessarin-complete" ]; then
        win_say "Qt for Windows: using $win_qt"
        return
    fi
    mkdir -p "$win_cache"
    exec 9>"$win_cache/.lock"
    flock -n 9 || {
        win_say "Another run is building Qt in $win_cache; waiting for it"
        flock 9
    }
    if [ -f "$win_qt/.tessarin-complete" ]; then
        win_say "Qt for Windows: using $win_qt"
        return
    fi
    rm -rf "$win_qt" "$win_cache/work"
    win_enable_deb_src
    local log="$win_cache/qt-build.log" started=$SECONDS
    win_say "Building Qt for Windows into $win_qt (45-60 minutes on two cores; log: $log)"
    : >"$log"
    # Not inside an "if": there bash would ignore set -e in the steps.
    trap 'rm -rf "$win_qt"; exit 130' INT TERM
    set +e
    (win_qt_steps) >>"$log" 2>&1
    local status=$?
    set -e
    trap - INT TERM
    if [ $status -ne 0 ]; then
        rm -rf "$win_qt"
        tail -n 30 "$log" >&2
        win_die "building Qt for Windows failed; nothing was cached. The whole log is in $log"
    fi
    rm -rf "$win_cache/work"
    win_say "Qt for Windows built in $(((SECONDS - started) / 60)) minutes"
}

# Runs in a subshell with its output in the log; any failing step ends it.
win_qt_steps() {
    set -euo pipefail
    local work="$win_cache/work" version
    version="$(win_qt_version)"
    mkdir -p "$work" && cd "$work"
    echo "== Fetching the source of qt6-base $version"
    apt-get source --only-source "qt6-base=$version"
    local base
    base="$(find "$work" -maxdepth 1 -type d -name 'qt6-base-*' | head -n1)"
    [ -d "$base" ] || { echo "the source did not unpack"; return 1; }
    # The prefix keeps its own copy of the toolchain file so that it does not depend on this
    # checkout staying where it is.
    mkdir -p "$win_qt"
    cp "$win_toolchain" "$win_qt/mingw-w64-x86_64.cmake"

    echo "== Configuring qtbase"
    mkdir -p "$work/base-build" && cd "$work/base-build"
    "$base/configure" -prefix "$win_qt" "${win_qt_features[@]}" -qt-host-path /usr -- \
        -DCMAKE_TOOLCHAIN_FILE="$win_qt/mingw-w64-x86_64.cmake" \
        -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake -G Ninja
    echo "== Building qtbase"
    nice -n 10 cmake --build . --parallel "$win_jobs"
    cmake --install .

    date -u +%FT%TZ >"$win_qt/.tessarin-complete"
}

# The programs and the test programs, with Qt's toolchain file chaining ours.
win_build_tessarin() {
    win_say "Cross-building Tessarin in $win_build"
    "$win_qt/bin/qt-cmake" -S "$repo" -B "$win_build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DQT_CHAINLOAD_TOOLCHAIN_FILE="$win_toolchain" -DTESSARIN_BUILD_BENCH=OFF \
        -DCMAKE_CROSSCOMPILING_EMULATOR="$here/wine-run.sh;$win_qt;$win_build" >/dev/null
    nice -n 10 cmake --build "$win_build" --parallel "$win_jobs"
}

win_project_version() {
    sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$win_build/CMakeCache.txt"
}

# The installer's file list: each file installed, and removed again by the uninstaller, deepest
# folders last.
win_nsis_files() {
    local stage="$1" file dir
    echo '!macro InstallFiles'
    (cd "$stage" && find . -type d | sort) | while read -r dir; do
        dir="${dir#./}"
        [ "$dir" = . ] && dir=""
        echo "    SetOutPath \"\$INSTDIR${dir:+\\${dir//\//\\}}\""
        (cd "$stage" && find "./$dir" -maxdepth 1 -type f | sort) | while read -r file; do
            echo "    File \"$stage/${file#./}\""
        done
    done
    echo '    SetOutPath "$INSTDIR"'
    echo '!macroend'
    echo '!macro UninstallFiles'
    (cd "$stage" && find . -type f | sort) | while read -r file; do
        file="${file#./}"
        echo "    Delete \"\$INSTDIR\\${file//\//\\}\""
    done
    (cd "$stage" && find . -mindepth 1 -type d | sort -r) | while read -r dir; do
        dir="${dir#./}"
        echo "    RMDir \"\$INSTDIR\\${dir//\//\\}\""
    done
    echo '!macroend'
}

# The portable folder, zipped, and the installer made from the same folder.
win_pack() {
    local version name stage package
    version="$(win_project_version)"
    name="Tessarin-$version-win64"
    package="$win_build/package"
    stage="$package/$name"
    win_say "Packing $name"
    rm -rf "$package"
    mkdir -p "$package"
    cmake --install "$win_build" --prefix "$stage" --strip >/dev/null
    (cd "$package" && zip -qr9 "$name.zip" "$name")
    win_nsis_files "$stage" >"$package/files.nsh"
    makensis -V2 -WX -DVERSION="$version" -DSTAGE="$stage" -DFILES="$package/files.nsh" \
        -DICON="$repo/dist/windows/tessarin.ico" -DSIZE_KB="$(du -sk "$stage" | cut -f1)" \
        -DOUTFILE="$package/Tessarin-$version-setup.exe" "$repo/dist/windows/tessarin.nsi"
    win_say "Made $package/$name.zip ($(du -h "$package/$name.zip" | cut -f1)) and" \
        "$package/Tessarin-$version-setup.exe ($(du -h "$package/Tessarin-$version-setup.exe" | cut -f1))"
}

# Wine draws Windows' faces it lacks with the system's: Liberation for MS Sans Serif and Times New
# Roman (DejaVu alone is wider and cuts the window's labels), URW's Z003 for the handwriting.
win_wine_packages() {
    win_apt_install wine wine64 fonts-wine fonts-liberation2 fonts-urw-base35 xvfb xauth xdotool xclip unzip
}

# Every test program under Wine, in a display of its own for the window's tests.
win_run_tests() {
    win_wine_packages
    win_say "Running the tests under Wine"
    xvfb-run -a -s "-screen 0 1280x1024x24" \
        ctest --test-dir "$win_build" --output-on-failure --timeout 900 --parallel "$win_jobs"
}
