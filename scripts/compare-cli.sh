#!/usr/bin/env bash
# Runs the same command lines through two builds of tessarin-cli and compares, run by run, the
# standard output, the standard error, the exit status and every file the run wrote. Both programs
# run from the same place, beside the same database, in the same working folders, so that the
# paths in their messages agree. A PDF is compared by its size, pages and text (pdftotext); an
# unseeded batch is compared with its seed masked.
# Usage: compare-cli.sh REFERENCE_CLI NEW_CLI DB_DIR
set -uo pipefail
[ $# -eq 3 ] || { echo "usage: $0 REFERENCE_CLI NEW_CLI DB_DIR" >&2; exit 2; }
reference=$(realpath "$1")
new=$(realpath "$2")
db=$(realpath "$3")

root=$(mktemp -d "${TMPDIR:-/tmp}/compare-cli.XXXXXX")
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/program" "$root/in" "$root/runtime"
chmod 700 "$root/runtime"
ln -s "$db" "$root/program/DB"
export XDG_RUNTIME_DIR=$root/runtime LC_ALL=C.UTF-8
CLI=$root/program/tessarin-cli
IN=$root/in
export CLI IN

# Inputs every run may read, made once by the reference program.
"$reference" generate --count 4 --physical --seed 11 --save-dir "$IN" > /dev/null
mapfile -t saved < <(ls "$IN"/*.tschar)
cp "${saved[0]}" "$IN/a.tschar"
cp "${saved[1]}" "$IN/b.tschar"
: > "$IN/empty.tschar"
printf 'not a character' > "$IN/damaged.tschar"
head -c 600 "${saved[2]}" > "$IN/short.tschar"
printf '[Options]\n' > "$IN/settings.ini"
printf 'John|God is gracious (Hebrew)\n' > "$IN/one-name.dat"
mkdir -p "$IN/nonumerology"
for file in "$db"/*; do ln -s "$file" "$IN/nonumerology/"; done
rm -f "$IN/nonumerology/Numerology.ini"

cases=()
add() { cases+=("$1"); }

# Help, usage and version.
for words in "" "--help" "-h" "help" "--version" "-v" "--help --version" "--version --help" "-h -v" \
    "help help" "help roll" "help generate show" "--help roll" "roll --help" "--help generate --seed 3" \
    "help --seed 4" "help -- generate" "-- --help"; do
    add "\$CLI $words"
done
for command in generate show browse lookup numerology reroll cultures help; do
    add "\$CLI help $command"
    add "\$CLI $command --help"
    add "\$CLI --help $command"
    add "\$CLI $command -h --format json"
done
# Bad usage.
for words in "roll" "--frobnicate" "-x" "generate --frobnicate" "generate --count" "generate --count 0" \
    "generate --count -1" "generate --count abc" "generate --count 100000001" "generate --forenames 0" \
    "generate --forenames 11" "generate --seed abc" "generate --seed 18446744073709551616" \
    "generate --seed -1" "generate --gender robot" "generate --numerology some" "generate --format yaml" \
    "generate --format pdf" "generate --output x.pdf" "generate --cards" "generate --culture ''" \
    "generate extra" "generate --part surname" "show" "show --format pdf \$IN/a.tschar" \
    "show --output x.pdf \$IN/a.tschar" "show --cards \$IN/a.tschar" "show --gender male \$IN/a.tschar" \
    "show --seed 1 \$IN/a.tschar" "browse" "browse males" "browse male female" "browse male --format pdf" \
    "browse male --output x" "browse male --physical" "lookup" "lookup first" "lookup middle John" \
    "lookup surname Smith --gender male" "lookup first John --gender robot" "numerology" "numerology ''" \
    "numerology Tab --count 2" "reroll" "reroll \$IN/a.tschar" "reroll \$IN/a.tschar --part nose" \
    "reroll \$IN/a.tschar --part ''" "reroll \$IN/a.tschar \$IN/b.tschar --part surname" \
    "reroll \$IN/a.tschar --part surname --cards" "reroll \$IN/a.tschar --part surname --format pdf" \
    "reroll \$IN/a.tschar --part surname --forenames 12" "reroll \$IN/a.tschar --part surname --count 2" \
    "reroll \$IN/a.tschar --part surname --culture ''" "cultures extra" "cultures --seed 3" "help --count" \
    "--db" "generate --db" "generate --format" "--format=pdf generate" "generate --format=pdf" \
    "generate --unique=yes" "generate --physical=1" "--version extra" "generate -- --count 2"; do
    add "\$CLI $words"
done
# Every option after every command, taken or not; the options and their values as the reference's
# help gives them.
declare -A least=([generate]="--seed 1" [show]="\$IN/a.tschar" [browse]="any" [lookup]="first Edmund"
    [numerology]="Tab" [reroll]="\$IN/a.tschar --part skills --seed 1" [cultures]="")
options=$("$reference" --help | sed -n 's/^ *\(--[a-z-]*\)\( <[a-z]*>\)\?  .*/\1\2/p' | grep -v -e --help -e --version)
for command in "${!least[@]}"; do
    while read -r option value; do
        [ -n "$value" ] && value=x
        add "\$CLI $command ${least[$command]} $option $value"
    done <<< "$options"
done
# How the parser reads what it is given.
for words in "generate --count 2 --count 3 --seed 1" "generate -count 2" "generate --Count 2" "-hv" "-vh" \
    "-hx" "generate --seed=5 --count=2 --format=json" "generate --seed 5 --numerology=all --forenames=2" \
    "help generate --frobnicate" "--frobnicate --help" "generate --help --frobnicate" "HELP" "Generate" \
    "lookup surname" "lookup first 'John Smith'" "numerology '   '" "numerology '' ''" "browse surnames extra" \
    "generate --output" "generate --seed 1 --save-dir ''" "generate --seed 1 --origin ''" \
    "reroll --part surname" "show --format json" "generate --seed 1 --format ''" "generate --seed 1 --gender ''" \
    "generate --seed ' 7'" "generate --seed 0x10" "generate --seed +5" "generate --count 1e3" \
    "generate --seed 1 --forenames ' 2'" "numerology -- --count" "lookup first -- -x"; do
    add "\$CLI $words"
done
# Every command in every format.
for format in text markdown json jsonl html; do
    add "\$CLI generate --seed 5 --format $format"
    add "\$CLI generate --seed 6 --count 3 --physical --numerology all --forenames 3 --format $format"
    add "\$CLI generate --seed 7 --gender female --numerology full --format $format"
    add "\$CLI show \$IN/a.tschar \$IN/b.tschar --format $format"
    add "\$CLI show \$IN/a.tschar --physical --numerology all --format $format"
    add "\$CLI browse surnames --format $format | head -c 20000"
    add "\$CLI browse any --format $format"
    add "\$CLI lookup first Edmund --format $format"
    add "\$CLI lookup first anna --gender female --format $format"
    add "\$CLI lookup surname fletcher --format $format"
    add "\$CLI numerology Tab Kat --format $format"
    add "\$CLI numerology 'The quick brown fox' --format=$format"
    add "\$CLI cultures --format $format"
    for part in forenames surname physical skills scores; do
        add "\$CLI reroll \$IN/a.tschar --part $part --seed 9 --format $format"
    done
done
# Options of generate and reroll, alone and together.
for words in "--gender male" "--gender female" "--gender any" "--forenames 10" "--physical" \
    "--numerology off" "--numerology full" "--numerology all" "--count 50 --unique" "--count 500 --unique" \
    "--count 100000 --unique --format jsonl" "--origin welsh --count 20" "--origin WELSH --count 20" \
    "--origin zzzz" "--culture Korean --count 10" "--culture korean --count 10" "--culture Atlantis" \
    "--culture Korean --origin welsh" "--seed 0" "--seed 18446744073709551615" \
    "--count 3 --gender any --physical --format json" "--count 1000 --format jsonl" \
    "--count 1000 --format text" "--count 2000 | head -n 3" "--count 200000 --format jsonl | head -c 100"; do
    add "\$CLI generate --seed 21 $words"
done
add "\$CLI --seed 3 --format json generate"
add "\$CLI --db \$IN/../program/DB generate --seed 3"
for words in "--forenames 4" "--physical --numerology all" "--culture Korean" "--culture Atlantis" \
    "--output out.tschar" "--save-dir saved" "--output \$IN/../missing/out.tschar"; do
    add "\$CLI reroll \$IN/a.tschar --part surname --seed 8 $words"
done
for part in forenames surname physical skills scores; do
    add "\$CLI reroll \$IN/b.tschar --part $part --seed 31 --physical --numerology all"
done
# Files written: character files, PDF.
add "\$CLI generate --seed 12 --count 5 --save-dir saved"
add "\$CLI generate --seed 12 --count 5 --save-dir saved --format json"
add "mkdir saved && \$CLI generate --seed 12 --count 3 --save-dir saved && \$CLI generate --seed 12 --count 3 --save-dir saved"
add "\$CLI generate --seed 12 --count 5 --save-dir missing/deeper"
add "\$CLI generate --seed 13 --count 6 --format pdf --output cast.pdf"
add "\$CLI generate --seed 13 --count 6 --format pdf --output cast.pdf --cards --physical --numerology all"
add "\$CLI generate --seed 13 --count 2 --format pdf --output cast.pdf --save-dir saved"
add "\$CLI generate --seed 13 --format pdf --output missing/cast.pdf"
add "\$CLI show \$IN/a.tschar \$IN/b.tschar --format pdf --output show.pdf"
add "\$CLI show \$IN/a.tschar --format pdf --output show.pdf --cards --physical"
add "\$CLI show --format pdf --output show.pdf \$IN/empty.tschar"
add "\$CLI --format pdf show \$IN/a.tschar --output show.pdf"
# Files that are not there or not whole; standard input.
for words in "\$IN/missing.tschar" "\$IN/empty.tschar" "\$IN/damaged.tschar" "\$IN/short.tschar" \
    "\$IN/a.tschar \$IN/missing.tschar \$IN/b.tschar" "\$IN/damaged.tschar \$IN/a.tschar --format json" \
    "\$IN/a.tschar \$IN/empty.tschar --format jsonl" "\$IN"; do
    add "\$CLI show $words"
done
add "\$CLI show - < \$IN/a.tschar"
add "\$CLI show - --format json < \$IN/b.tschar"
add "\$CLI show - < /dev/null"
add "\$CLI show \$IN/a.tschar - \$IN/b.tschar < \$IN/damaged.tschar"
add "\$CLI reroll \$IN/missing.tschar --part surname --seed 1"
add "\$CLI reroll \$IN/damaged.tschar --part surname --seed 1"
add "\$CLI reroll \$IN/empty.tschar --part skills --seed 1"
# Lookups that find nothing, and browse of every list.
add "\$CLI lookup first Nobodyhere"
add "\$CLI lookup surname Nobodyhere"
add "\$CLI lookup first two words"
add "\$CLI lookup first Edmund --gender any"
for list in male female any surnames; do
    add "\$CLI browse $list | md5sum"
    add "\$CLI browse $list --format json | md5sum"
done
# Other databases and settings files.
for words in "--db \$IN/nowhere" "--db \$IN/a.tschar" "--ini \$IN/nowhere.ini" "--ini \$IN/settings.ini" \
    "--db \$IN/nonumerology" "--ini \$IN"; do
    add "\$CLI generate --seed 4 $words"
    add "\$CLI numerology Tab $words"
done
add "\$CLI browse male --db \$IN/nonumerology | head -c 3000"
add "\$CLI cultures --db \$IN/nonumerology"
# Output that cannot be written, and a reader that stops.
add "\$CLI generate --seed 2 --count 10 > /dev/full"
add "\$CLI help generate > /dev/full"
add "\$CLI --version > /dev/full"
add "\$CLI browse surnames > /dev/full"
add "\$CLI generate --seed 2 --count 10 >&-"
add "\$CLI generate --seed 2 --count 300 --save-dir saved | head -n 2; ls saved | wc -l"
# Without a seed: the seed is masked, the characters not compared.
add "~\$CLI generate --count 3"
add "~\$CLI reroll \$IN/a.tschar --part skills"

# Runs every case with the given program in place; one folder of results per case.
run_all() {
    local program=$1 results=$2 i=0 command compare
    cp "$program" "$CLI"
    mkdir -p "$results"
    for command in "${cases[@]}"; do
        compare=all
        if [[ $command == "~"* ]]; then
            compare=masked
            command=${command:1}
        fi
        local work=$root/work
        rm -rf "$work"
        mkdir -p "$work"
        (cd "$work" && bash -c "$command" > "$results/$i.out" 2> "$results/$i.err" < /dev/null)
        echo $? > "$results/$i.status"
        # A reader that stopped early leaves the writer's end to chance: only head's bytes count.
        if [ $compare = masked ]; then
            sed -i 's/^seed: [0-9]*$/seed: N/' "$results/$i.err"
            : > "$results/$i.out"
        fi
        (cd "$work" && find . -type f | sort | while read -r file; do
            echo "== $file"
            if [[ $file == *.pdf ]]; then
                # Qt writes a PDF's fonts in an order of its own from run to run: its size, pages
                # and text are compared.
                stat -c %s "$file"
                pdfinfo "$file" | grep -E '^(Pages|Page size):'
                pdftotext -layout "$file" - | md5sum
            else
                md5sum < "$file"
            fi
        done) > "$results/$i.files"
        i=$((i + 1))
    done
}

run_all "$reference" "$root/reference"
run_all "$new" "$root/new"

failed=0
for ((i = 0; i < ${#cases[@]}; i++)); do
    for part in out err status files; do
        if ! cmp -s "$root/reference/$i.$part" "$root/new/$i.$part"; then
            echo "DIFFERS ($part): ${cases[i]}"
            diff "$root/reference/$i.$part" "$root/new/$i.$part" | head -20
            failed=$((failed + 1))
        fi
    done
done
echo "${#cases[@]} runs compared (standard output, standard error, exit status, files written): $failed differences"
[ $failed -eq 0 ]
