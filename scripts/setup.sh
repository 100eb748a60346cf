# Shared by run.sh and test.sh: installs what is missing, then configures and builds.
# Usage: source scripts/setup.sh; tessarin_setup BUILD_DIR
set -euo pipefail

TESSARIN_PACKAGES=(
    g++ cmake make pkg-config   # compiler and build
    qt6-base-dev libgl-dev      # Qt 6 Widgets
    qt6-svg-dev                 # the window's icon, drawn from its SVG
    libbenchmark-dev            # the benchmarks under bench/
    xvfb xauth                  # the tests that open real windows
    fonts-liberation2           # Times New Roman / Courier New look-alikes for the pages
    fonts-urw-base35            # Z003, the handwriting face of the character sheet
    desktop-file-utils appstream # the install tests: the desktop entry's and AppStream validators,
    shared-mime-info xdg-utils   # and the character file's type as desktops see it
    libfile-mimeinfo-perl libglib2.0-bin
    dpkg-dev file lintian        # the Debian package: its dependencies found, and the package test
    poppler-utils                # the PDF tests read back what was written
    man-db groff-base zsh fish   # the manual pages read as man reads them, each shell's completion tried
)

tessarin_install() {
    local missing=()
    for pkg in "${TESSARIN_PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
    done
    if [ ${#missing[@]} -eq 0 ]; then
        echo "== All needed packages are installed"
        return
    fi
    echo "== Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
}

tessarin_build() {
    local build_dir="$1"
    echo "== Configuring in $build_dir"
    cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo
    echo "== Building"
    cmake --build "$build_dir" --parallel "$(nproc)"
}

tessarin_setup() {
    tessarin_install
    tessarin_build "$1"
}

# The tests under AddressSanitizer and UndefinedBehaviorSanitizer: clang, Debug, no benchmarks.
tessarin_setup_sanitized() {
    local build_dir="$1"
    TESSARIN_PACKAGES+=(clang libclang-rt-14-dev)
    tessarin_install
    echo "== Configuring in $build_dir (clang, AddressSanitizer, UndefinedBehaviorSanitizer)"
    CC=clang CXX=clang++ cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Debug -DTESSARIN_SANITIZE=ON \
        -DTESSARIN_BUILD_BENCH=OFF
    echo "== Building"
    cmake --build "$build_dir" --parallel 2
}
