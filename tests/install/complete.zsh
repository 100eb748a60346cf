#!/usr/bin/env zsh
# complete.zsh FUNCTION_DIR LINE: the matches zsh's completion offers at the end of LINE, one a
# line, asked for as a user's Tab asks for them: by an interactive zsh on a pseudo-terminal.
zmodload zsh/zpty
dir=$1 line=$2 matches=$(mktemp)
zpty shell zsh -f -i
zpty -w shell "fpath=(${(q)dir} \$fpath); autoload -Uz compinit; compinit -u -D; unsetopt autolist automenu"
zpty -w shell "compadd() { local -a m; builtin compadd -O m \"\$@\"; print -rl -- \$m >> ${(q)matches}; builtin compadd \"\$@\" }"
# The keys go only to the line editor, once its prompt is drawn: before that the terminal is still
# in line mode, where Ctrl+U erases the line typed, Tab and all, and a slow shell (a loaded machine)
# offers nothing. The prompt is drawn after the editor took the terminal, and shows a mark that
# the shell works out, which its echo of the typed command does not show.
zpty -w shell "PS1='%(?.keys.keys)-welcome> '"
zpty -r shell out '*keys-welcome>*'
zpty -n -w shell "$line"$'\t'$'\C-u'
zpty -w shell 'print -r -- done-$((6 * 7))'
zpty -r shell out '*done-42*'
zpty -d shell
sort -u $matches
rm -f $matches
