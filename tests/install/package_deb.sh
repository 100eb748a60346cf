#!/usr/bin/env bash
# Makes the Debian package from the build folder and checks it as a Debian developer would:
# lintian finds no error and no warning; installed with dpkg into a root of its own (the system is
# left alone), the lists lie in /usr/share/tessarin, the settings in /etc/tessarin as a conffile,
# and the program folder reaches both through links; a user's edit of the settings survives an
# upgrade; the installed command-line program draws a character from its lists.
# Usage: package_deb.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)

fail() { echo "FAIL: $*" >&2; exit 1; }

# A package is made from a build for use: a sanitizer build lacks the hardening flags by design.
if grep -q '^TESSARIN_SANITIZE:BOOL=ON' "$build/CMakeCache.txt"; then
    echo "a sanitizer build is not packaged" >&2
    exit 77
fi
if [ "$(id -u)" -ne 0 ]; then
    echo "dpkg installs into a root of its own only as root" >&2
    exit 77
fi
for tool in cpack dpkg-deb dpkg-shlibdeps lintian; do
    command -v "$tool" > /dev/null || { echo "no $tool here" >&2; exit 77; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/tessarin-deb.XXXXXX")
trap 'rm -rf "$work"' EXIT

echo "== Making the packages (1.0, and 1.0.1 for the upgrade)"
make_package() {
    local version=$1
    (cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out-$version" \
        -D CPACK_PACKAGE_VERSION="$version" > "$work/cpack-$version.log" 2>&1) ||
        { cat "$work/cpack-$version.log"; fail "cpack $version"; }
    ls "$work/out-$version"/tessarin_"$version"_*.deb
}
deb=$(make_package 1.0)
upgrade=$(make_package 1.0.1)

echo "== lintian"
lintian --fail-on error,warning --tag-display-limit 0 "$deb" | tee "$work/lintian.log" ||
    fail "lintian: see above"

echo "== Contents"
dpkg-deb --info "$deb" conffiles | grep -qx /etc/tessarin/tessarin.ini || fail "no conffile"
contents=$(dpkg-deb --contents "$deb")
for path in ./usr/share/tessarin/DB/LastNames.dat ./etc/tessarin/tessarin.ini \
    ./usr/share/doc/tessarin/copyright ./usr/share/doc/tessarin/changelog.gz \
    ./usr/share/man/man1/tessarin.1.gz ./usr/share/man/man1/tessarin-cli.1.gz; do
    grep -q " $path\$" <<< "$contents" || fail "the package has no $path"
done
grep -q " ./usr/lib/tessarin/DB -> ../../share/tessarin/DB$" <<< "$contents" || fail "no link to the lists"
grep -q " ./usr/lib/tessarin/tessarin.ini -> /etc/tessarin/tessarin.ini$" <<< "$contents" ||
    fail "no link to the settings"

echo "== Installing into a root of its own, editing the settings, upgrading"
root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
install_deb() {
    dpkg --root="$root" --force-depends --force-confdef --force-confold -i "$1" > "$work/dpkg.log" 2>&1 ||
        { cat "$work/dpkg.log"; fail "dpkg -i $1"; }
}
install_deb "$deb"
ini=$root/etc/tessarin/tessarin.ini
grep -q '^AgeRange=40$' "$ini" || fail "the settings as shipped"
sed -i 's/^AgeRange=40$/AgeRange=77/' "$ini"
install_deb "$upgrade"
[ "$(dpkg-query --root="$root" -W -f='${Version}' tessarin)" = 1.0.1 ] || fail "not upgraded"
grep -q '^AgeRange=77$' "$ini" || fail "the upgrade replaced the edited settings"

echo "== The installed program finds its lists through its folder"
"$root/usr/bin/tessarin-cli" generate --seed 5 --count 2 > "$work/cast.txt" 2> "$work/cast.err" ||
    { cat "$work/cast.err"; fail "tessarin-cli generate"; }
[ -s "$work/cast.txt" ] || fail "no characters"
echo "== Passed"
