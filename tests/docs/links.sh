#!/usr/bin/env bash
# Every link of the README, CONTRIBUTING.md, CHANGELOG.md and docs/*.md that points into the source
# tree leads to a file or folder that is there, and a link to #anchor to a heading of that page
# (named as GitHub names headings: lower case, punctuation dropped, blanks as hyphens, a repeated
# heading numbered). Links in code blocks and code spans are text, not links.
# Usage: links.sh SOURCE_DIR
set -euo pipefail
cd "$1"
export LC_ALL=C.UTF-8

failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

# The page's text outside fenced code blocks, its code spans taken out.
prose() { awk '/^ *```/ { fenced = !fenced; next } !fenced' "$1" | sed -E 's/`[^`]*`//g'; }

# The anchors of a page's headings, one a line.
anchors() {
    awk '/^ *```/ { fenced = !fenced; next } !fenced && /^#+ /' "$1" |
        sed -E 's/^#+ +//; s/ +#*$//' | tr '[:upper:]' '[:lower:]' |
        sed -E 's/[^[:alnum:] _-]//g; s/ /-/g' |
        awk '{ n = seen[$0]++; print (n ? $0 "-" n : $0) }'
}

pages=(README.md CONTRIBUTING.md CHANGELOG.md docs/*.md)
# Each page's anchors, worked out once: a newline-framed list per page.
declare -A page_anchors
for page in "${pages[@]}"; do
    [ -f "$page" ] && page_anchors[$page]=$'\n'$(anchors "$page")$'\n'
done
for page in "${pages[@]}"; do
    [ -f "$page" ] || { fail "$page is missing"; continue; }
    dir=$(dirname "$page")
    while IFS= read -r target; do
        case "$target" in
        http://* | https://* | mailto:*) continue ;;
        esac
        path=${target%%#*}
        anchor=""
        [[ $target == *"#"* ]] && anchor=${target#*#}
        file=$page
        [ -z "$path" ] || file=$dir/$path
        if [ ! -e "$file" ]; then
            fail "$page: $target: no $file"
            continue
        fi
        if [ -n "$anchor" ]; then
            [[ $file == *.md ]] || { fail "$page: $target: an anchor in a file that is not a page"; continue; }
            key=$(realpath --relative-to=. "$file")
            [ -n "${page_anchors[$key]+set}" ] || page_anchors[$key]=$'\n'$(anchors "$file")$'\n'
            [[ ${page_anchors[$key]} == *$'\n'"$anchor"$'\n'* ]] || fail "$page: $target: $file has no heading #$anchor"
        fi
    done < <(prose "$page" | grep -oE '\]\([^) ]+\)' | sed -E 's/^\]\(//; s/\)$//')
done

[ $failed -eq 0 ] && echo "every link of ${#pages[@]} pages leads somewhere"
exit $failed
