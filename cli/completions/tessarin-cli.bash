# bash completion for tessarin-cli
# Commands, their options and the values those take; character files for show and reroll; the
# cultures of the database in use for --culture.

_tessarin_cli_options()
{
    local common="--format --db --ini --help"
    case $1 in
    generate) echo "$common --gender --forenames --physical --numerology --count --unique --origin --culture --seed --save-dir --output --cards" ;;
    show) echo "$common --physical --numerology --output --cards" ;;
    lookup) echo "$common --gender" ;;
    reroll) echo "$common --part --forenames --physical --numerology --culture --seed --save-dir --output" ;;
    browse | numerology | cultures) echo "$common" ;;
    esac
}

_tessarin_cli()
{
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
    local commands="generate show browse lookup numerology reroll cultures help"
    local valued="--format --db --ini --gender --forenames --numerology --count --origin --culture --seed --save-dir --part --output"
    local command="" db=() words=() i word
    for ((i = 1; i < COMP_CWORD; i++)); do
        word=${COMP_WORDS[i]}
        if [[ " $valued " == *" $word "* ]]; then
            [[ $word == --db ]] && db=(--db "${COMP_WORDS[i + 1]}")
            ((i++))
        elif [[ $word != -* ]]; then
            if [[ -z $command ]]; then command=$word; else words+=("$word"); fi
        fi
    done

    local IFS=$'\n'
    case $prev in
    --format) COMPREPLY=($(compgen -W $'text\nmarkdown\njson\njsonl\nhtml\npdf' -- "$cur")); return ;;
    --gender) COMPREPLY=($(compgen -W $'male\nfemale\nany' -- "$cur")); return ;;
    --numerology) COMPREPLY=($(compgen -W $'off\nfull\nall' -- "$cur")); return ;;
    --part) COMPREPLY=($(compgen -W $'forenames\nsurname\nphysical\nskills\nscores' -- "$cur")); return ;;
    --culture)
        COMPREPLY=($(compgen -W "$("${COMP_WORDS[0]}" cultures "${db[@]}" 2> /dev/null | tail -n +2 | cut -f1)" -- "$cur"))
        return ;;
    --db | --save-dir) compopt -o filenames 2> /dev/null; COMPREPLY=($(compgen -d -- "$cur")); return ;;
    --ini | --output) compopt -o filenames 2> /dev/null; COMPREPLY=($(compgen -f -- "$cur")); return ;;
    --forenames | --count | --origin | --seed) return ;;
    esac

    if [[ -z $command ]]; then
        if [[ $cur == -* ]]; then
            COMPREPLY=($(compgen -W $'--help\n--version' -- "$cur"))
        else
            COMPREPLY=($(compgen -W "${commands// /$'\n'}" -- "$cur"))
        fi
        return
    fi
    if [[ $cur == -* ]]; then
        local options=$(_tessarin_cli_options "$command")
        COMPREPLY=($(compgen -W "${options// /$'\n'}" -- "$cur"))
        return
    fi
    case $command in
    help) ((${#words[@]} == 0)) && COMPREPLY=($(compgen -W "${commands// /$'\n'}" -- "$cur")) ;;
    browse) ((${#words[@]} == 0)) && COMPREPLY=($(compgen -W $'male\nfemale\nany\nsurnames' -- "$cur")) ;;
    lookup) ((${#words[@]} == 0)) && COMPREPLY=($(compgen -W $'first\nsurname' -- "$cur")) ;;
    show | reroll)
        compopt -o filenames 2> /dev/null
        COMPREPLY=($(compgen -f -X '!*.tschar' -- "$cur") $(compgen -d -- "$cur"))
        ;;
    esac
}

complete -F _tessarin_cli tessarin-cli
