# fish completion for tessarin-cli: commands, their options and the values those take, character
# files for show and reroll, the cultures of the database in use for --culture.

set -l commands generate show browse lookup numerology reroll cultures help

function __tessarin_cli_cultures
    set -l words (commandline -opc)
    set -l db
    if set -l i (contains -i -- --db $words)
        set db --db $words[(math $i + 1)]
    end
    $words[1] cultures $db 2>/dev/null | tail -n +2 | cut -f1
end

complete -c tessarin-cli -f
complete -c tessarin-cli -n "not __fish_seen_subcommand_from $commands" -s h -l help -d 'The help'
complete -c tessarin-cli -n "not __fish_seen_subcommand_from $commands" -s v -l version -d 'The version'

complete -c tessarin-cli -n "not __fish_seen_subcommand_from $commands" -a generate -d 'Draw characters'
complete -c tessarin-cli -n "not __fish_seen_subcommand_from $commands" -a show -d 'Write character files'
complete -c tessarin-cli -n "not __fish_seen_subcommand_from $commands" -a browse -d 'A whole name list with numerology'
complete -c tessarin-cli -n "not __fish_seen_subcommand_from $commands" -a lookup -d 'One name with its meaning and numerology'
complete -c tessarin-cli -n "not __fish_seen_subcommand_from $commands" -a numerology -d 'The numerology of any text'
complete -c tessarin-cli -n "not __fish_seen_subcommand_from $commands" -a reroll -d 'One part of a character drawn again'
complete -c tessarin-cli -n "not __fish_seen_subcommand_from $commands" -a cultures -d 'The cultures of the name files'
complete -c tessarin-cli -n "not __fish_seen_subcommand_from $commands" -a help -d "The help, or a command's"

# Options every command takes.
set -l any "__fish_seen_subcommand_from $commands[1..7]"
complete -c tessarin-cli -n $any -l format -x -a 'text markdown json jsonl html pdf' -d 'Output format'
complete -c tessarin-cli -n $any -l db -x -a '(__fish_complete_directories)' -d 'Database folder'
complete -c tessarin-cli -n $any -l ini -r -F -d 'Settings file'
complete -c tessarin-cli -n $any -s h -l help -d "The command's help"

# Options of some commands.
complete -c tessarin-cli -n '__fish_seen_subcommand_from generate lookup' -l gender -x -a 'male female any' -d 'Gender of the lists'
complete -c tessarin-cli -n '__fish_seen_subcommand_from generate reroll' -l forenames -x -d 'First names per character, 1 to 10'
complete -c tessarin-cli -n '__fish_seen_subcommand_from generate show reroll' -l physical -d 'Physical attributes'
complete -c tessarin-cli -n '__fish_seen_subcommand_from generate show reroll' -l numerology -x -a 'off full all' -d 'Readings shown'
complete -c tessarin-cli -n '__fish_seen_subcommand_from generate' -l count -x -d 'How many characters'
complete -c tessarin-cli -n '__fish_seen_subcommand_from generate' -l unique -d 'No two full names alike'
complete -c tessarin-cli -n '__fish_seen_subcommand_from generate' -l origin -x -d 'Origin or culture label containing'
complete -c tessarin-cli -n '__fish_seen_subcommand_from generate reroll' -l culture -x -a '(__tessarin_cli_cultures)' -d 'One culture'
complete -c tessarin-cli -n '__fish_seen_subcommand_from generate reroll' -l seed -x -d 'Repeatable draws'
complete -c tessarin-cli -n '__fish_seen_subcommand_from generate reroll' -l save-dir -x -a '(__fish_complete_directories)' -d 'Save each character in a folder'
complete -c tessarin-cli -n '__fish_seen_subcommand_from generate show reroll' -l output -r -F -d 'File to write'
complete -c tessarin-cli -n '__fish_seen_subcommand_from generate show' -l cards -d 'Four a page, with pdf'
complete -c tessarin-cli -n '__fish_seen_subcommand_from reroll' -l part -x -a 'forenames surname physical skills scores' -d 'Part drawn again'

# Words after the command.
complete -c tessarin-cli -n '__fish_seen_subcommand_from show reroll' -k -a '(__fish_complete_suffix .tschar)'
complete -c tessarin-cli -n '__fish_seen_subcommand_from browse; and not __fish_seen_subcommand_from male female any surnames' -a 'male female any surnames'
complete -c tessarin-cli -n '__fish_seen_subcommand_from lookup; and not __fish_seen_subcommand_from first surname' -a 'first surname'
complete -c tessarin-cli -n "__fish_seen_subcommand_from help; and not __fish_seen_subcommand_from $commands[1..7]; and test (count (commandline -opc | string match -- help)) -eq 1" -a "$commands"
