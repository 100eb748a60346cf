#!/usr/bin/env bash
# The version a release names in every place it is written: the project's (CMakeLists.txt, which the
# programs, the packages and the Windows resources take), the newest entry of the Debian changelog,
# the newest release of CHANGELOG.md and the manual pages' headers. Every Debian changelog entry is
# a release of CHANGELOG.md with the same date, and CHANGELOG.md has no release Debian lacks.
# Usage: versions.sh SOURCE_DIR PROJECT_VERSION
set -euo pipefail
source_dir=$1
version=$2

failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

debian=$source_dir/dist/debian/changelog
changelog=$source_dir/CHANGELOG.md

# Debian's entries as "VERSION DATE", newest first; a Debian revision (1.0-2) is the same release.
declare -A months=([Jan]=01 [Feb]=02 [Mar]=03 [Apr]=04 [May]=05 [Jun]=06 [Jul]=07 [Aug]=08 [Sep]=09
                   [Oct]=10 [Nov]=11 [Dec]=12)
entry_re='^tessarin \(([^)]+)\) '
signoff_re='^ -- .*>  [A-Z][a-z]{2}, ([0-9]{1,2}) ([A-Z][a-z]{2}) ([0-9]{4}) '
debian_entries=()
entry_version=""
while IFS= read -r line; do
    if [[ $line =~ $entry_re ]]; then
        entry_version=${BASH_REMATCH[1]%%-*}
    elif [[ $line =~ $signoff_re ]]; then
        [ -n "$entry_version" ] || { fail "$debian: a sign-off line without an entry: $line"; continue; }
        month=${months[${BASH_REMATCH[2]}]:-}
        [ -n "$month" ] || fail "$debian: no month ${BASH_REMATCH[2]}"
        debian_entries+=("$entry_version $(printf '%s-%s-%02d' "${BASH_REMATCH[3]}" "$month" "$((10#${BASH_REMATCH[1]}))")")
        entry_version=""
    elif [[ $line =~ ^[^[:space:]] ]]; then
        fail "$debian: a line that starts no entry: $line"
    fi
done < "$debian"
[ ${#debian_entries[@]} -gt 0 ] || fail "$debian: no entry"

# CHANGELOG.md's releases, "## [VERSION] - DATE", newest first; "## [Unreleased]" is none.
release_re='^## \[([^]]+)\] - ([0-9]{4}-[0-9]{2}-[0-9]{2})$'
changelog_entries=()
while IFS= read -r line; do
    if [[ $line =~ $release_re ]]; then
        changelog_entries+=("${BASH_REMATCH[1]} ${BASH_REMATCH[2]}")
    elif [[ $line == "## "* && $line != "## [Unreleased]" ]]; then
        fail "$changelog: a heading that names no release as \"## [VERSION] - YYYY-MM-DD\": $line"
    fi
done < "$changelog"
[ ${#changelog_entries[@]} -gt 0 ] || fail "$changelog: no release"

newest_debian=${debian_entries[0]:-none}
newest_changelog=${changelog_entries[0]:-none}
[ "${newest_debian%% *}" = "$version" ] ||
    fail "the Debian changelog's newest entry is ${newest_debian%% *}, CMakeLists.txt says $version"
[ "${newest_changelog%% *}" = "$version" ] ||
    fail "CHANGELOG.md's newest release is ${newest_changelog%% *}, CMakeLists.txt says $version"
[ "$(printf '%s\n' "${debian_entries[@]}")" = "$(printf '%s\n' "${changelog_entries[@]}")" ] ||
    fail "the releases differ (version and date, newest first):
Debian changelog:
$(printf '  %s\n' "${debian_entries[@]}")
CHANGELOG.md:
$(printf '  %s\n' "${changelog_entries[@]}")"

for page in "$source_dir"/docs/man/*.1; do
    header=$(grep -m1 '^\.TH ' "$page")
    [[ $header == *"\"Tessarin $version\""* ]] || fail "$page names another version: $header"
done

[ $failed -eq 0 ] && echo "every place names version $version"
exit $failed
