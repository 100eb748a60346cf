#!/usr/bin/env bash
# Every example of tessarin-cli in the README and docs/ runs as written and succeeds: each line of
# a ```sh block that runs build/tessarin-cli, in the order the pages give them (a later example may
# use the files of an earlier one), in a folder of its own where build/ is the build folder.
# Usage: examples.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)

work=$(mktemp -d "${TMPDIR:-/tmp}/tessarin-examples.XXXXXX")
trap 'rm -rf "$work"' EXIT
ln -s "$build" "$work/build"
export QT_QPA_PLATFORM=offscreen

failed=0
count=0
for page in README.md docs/*.md; do
    while IFS= read -r example; do
        if [[ $example == *"| jq "* ]] && ! command -v jq > /dev/null; then
            echo "skipped (no jq here): $example"
            continue
        fi
        count=$((count + 1))
        if ! (cd "$work" && bash -o pipefail -c "$example" > "$work/.out" 2> "$work/.err"); then
            echo "FAIL: $page: $example" >&2
            cat "$work/.err" >&2
            failed=1
        fi
    done < <(awk '/^ *```/ { fenced = !fenced; sh = fenced && $0 ~ /```sh/; next } fenced && sh' \
        "$source_dir/$page" | sed -E 's/^ +//' | grep -E '(^|\| *)build/tessarin-cli ' || true)
done

[ $count -gt 0 ] || { echo "FAIL: no example found" >&2; exit 1; }
[ $failed -eq 0 ] && echo "all $count examples ran"
exit $failed
