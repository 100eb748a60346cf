#!/usr/bin/env zsh
# complete.zsh FUNCTION_DIR LINE: the matches zsh's completion offers at the end of LINE, one a
# line, asked for as a user's Tab asks for them: by an interactive zsh on a pseudo-terminal.
zmodload zsh/zpty
dir=$1 line=$2 matches=$(mktemp)
zpty shell zsh -f -i
# Each step ends in a mark the shell works out, which its echo of the typed command does not show.
zpty -w shell "fpath=(${(q)dir} \$fpath); autoload -Uz compinit; compinit -u -D; unsetopt autolist automenu"
zpty -w shell "compadd() { local -a m; builtin compadd -O m \"\$@\"; print -rl -- \$m >> ${(q)matches}; builtin compadd \"\$@\" }"
zpty -w shell 'print -r -- ready-$((6 * 7))'
zpty -r shell out '*ready-42*'
zpty -n -w shell "$line"$'\t'$'\C-u'
zpty -w shell 'print -r -- done-$((6 * 7))'
zpty -r shell out '*done-42*'
zpty -d shell
sort -u $matches
rm -f $matches
