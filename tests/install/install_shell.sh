#!/usr/bin/env bash
# Installs the build to a temporary prefix and checks what a terminal user gets there: both manual
# pages, compressed where man looks for them, read without a warning, tessarin-cli's naming every
# command and option the program has; the bash, zsh and fish completions where those shells look
# for them, each offering the program's commands and, after each command, exactly the options the
# program's help gives it, and a value where an option takes one of a few. zsh and fish are tried
# when they are installed.
# Usage: install_shell.sh BUILD_DIR
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)

fail() { echo "FAIL: $*" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/tessarin-shell.XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" --component standard > "$work/install.log" 2>&1 ||
    { cat "$work/install.log"; fail "install"; }
share=$prefix/share
cli=$prefix/bin/tessarin-cli
export PATH=$prefix/bin:$PATH

echo "== Installed where the shells and man look"
for file in man/man1/tessarin.1.gz man/man1/tessarin-cli.1.gz bash-completion/completions/tessarin-cli \
    zsh/vendor-completions/_tessarin-cli fish/vendor_completions.d/tessarin-cli.fish; do
    [ -f "$share/$file" ] || fail "no $share/$file"
done

# What the program says it has: its commands, and the options each command takes.
commands=$("$cli" --help | sed -n '/^Commands:/,/^$/s/^  \([a-z]*\) .*/\1/p')
[ "$(wc -w <<< "$commands")" -ge 8 ] || fail "the help lists only: $commands"
options_of() { "$cli" help "$1" | sed -n 's/^  \(--[a-z-]*\).*/\1/p' | sort; }

echo "== Manual pages"
for page in tessarin tessarin-cli; do
    if command -v groff > /dev/null; then
        warnings=$(zcat "$share/man/man1/$page.1.gz" | groff -man -ww -z -K utf8 2>&1) ||
            fail "groff could not read $page.1"
        [ -z "$warnings" ] || fail "$page.1: $warnings"
    fi
    if command -v man > /dev/null; then
        MANPATH=$share/man man -w "$page" | grep -q "^$share/man/man1/$page.1.gz$" || fail "man does not find $page"
    fi
done
manual=$(zcat "$share/man/man1/tessarin-cli.1.gz" | sed 's/\\-/-/g')
for command in $commands; do
    grep -q "^\.B[IR]\? \"\?$command\b" <<< "$manual" || fail "tessarin-cli.1 does not describe $command"
    [ "$command" = help ] && continue
    for option in $(options_of "$command"); do
        grep -q "^\.B[IR]* $option\b" <<< "$manual" || fail "tessarin-cli.1 does not describe $option"
    done
done

# Each shell's offers for a command line, sorted, one a line.
bash_offers() {
    bash -c 'source "$1"; read -ra COMP_WORDS <<< "$2"; [[ $2 == *" " ]] && COMP_WORDS+=("")
             COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _tessarin_cli; printf "%s\n" "${COMPREPLY[@]}"' \
        _ "$share/bash-completion/completions/tessarin-cli" "$1" | sed '/^$/d' | sort -u
}
zsh_offers() { zsh "$here/complete.zsh" "$share/zsh/vendor-completions" "$1" | sed '/^$/d' | sort -u; }
fish_offers() {
    fish -c 'source $argv[1]; complete -C $argv[2]' "$share/fish/vendor_completions.d/tessarin-cli.fish" "$1" |
        cut -f1 | sort -u
}

check_shell() {
    local shell=$1 offers=${1}_offers
    echo "== $shell completion"
    [ "$($offers "tessarin-cli ")" = "$(sort <<< "${commands// /$'\n'}")" ] ||
        fail "$shell offers these commands: $($offers "tessarin-cli ")"
    for command in $commands; do
        [ "$command" = help ] && continue
        got=$($offers "tessarin-cli $command --" | grep -vx -- --help || true)
        [ "$got" = "$(options_of "$command")" ] ||
            fail "$shell offers for $command: $(tr '\n' ' ' <<< "$got"); its help: $(options_of "$command" | tr '\n' ' ')"
    done
    [ "$($offers "tessarin-cli generate --format ")" = "$(printf '%s\n' html json jsonl markdown pdf text)" ] ||
        fail "$shell's formats: $($offers "tessarin-cli generate --format ")"
    [ "$($offers "tessarin-cli browse ")" = "$(printf '%s\n' any female male surnames)" ] ||
        fail "$shell's lists: $($offers "tessarin-cli browse ")"
    # The cultures come from the database in use.
    "$cli" cultures --db "$prefix/share/tessarin/DB" | grep -q '^Korean' || fail "no Korean culture to offer"
    $offers "tessarin-cli generate --db $prefix/share/tessarin/DB --culture Kor" | grep -qx Korean ||
        fail "$shell offers no culture"
}

check_shell bash
for shell in zsh fish; do
    if command -v "$shell" > /dev/null; then
        check_shell "$shell"
    else
        echo "== no $shell here: its completion is not tried"
    fi
done
echo "== Passed"
