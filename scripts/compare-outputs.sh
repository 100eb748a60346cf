#!/usr/bin/env bash
# Runs a wide set of command lines through two tessarin-cli programs and compares everything they
# give: standard output, standard error, exit status and every file they write.
# Usage: scripts/compare-outputs.sh OLD-CLI NEW-CLI [DB-FOLDER]
# Exit status 0 when every run gave the same bytes; the runs that differ are listed.
set -uo pipefail

if [ $# -lt 2 ]; then
    echo "usage: $0 OLD-CLI NEW-CLI [DB-FOLDER]" >&2
    exit 2
fi
OLD=$(realpath "$1")
NEW=$(realpath "$2")
DB=$(realpath "${3:-$(dirname "$0")/../DB}")
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

RUNS=0
DIFFERENT=0

# The folders both programs start from, each its own copy: the shipped database, damaged ones, a
# settings file, and character files.
TEMPLATE=$WORK/template
mkdir -p "$TEMPLATE"
cp -r "$DB" "$TEMPLATE/db"
cat >"$TEMPLATE/tessarin.ini" <<'EOF'
[Options]
AgeRange=40
LowAge=0
FemaleTopHeight=6
MaleTopHeight=7
FemaleLowHeight=4
MaleLowHeight=5
EOF
cat >"$TEMPLATE/badheight.ini" <<'EOF'
[Options]
MaleLowHeight=9
MaleTopHeight=7
EOF
cat >"$TEMPLATE/badage.ini" <<'EOF'
[Options]
LowAge=50
AgeRange=40
EOF
# A database that lacks lists, has lines it cannot draw and a surname without an origin.
mkdir -p "$TEMPLATE/broken"
cp "$DB/Numerology.ini" "$DB/Skills.dat" "$TEMPLATE/broken/"
printf 'John|God is gracious (Hebrew)\nAled|offspring (Welsh)\n' >"$TEMPLATE/broken/Male_Names.dat"
printf 'SMITH|English|metalworker\nA/B/C|English|three forms\nJONES\nLLOYD/LLOYDA|Welsh|grey\n' \
    >"$TEMPLATE/broken/LastNames.dat"
printf 'blue|9-3\ngreen|1-99\n' >"$TEMPLATE/broken/Male_EyeColor.dat"
# A database without its numerology table, and one whose table is a folder.
mkdir -p "$TEMPLATE/nonum" "$TEMPLATE/badnum/Numerology.ini"
for f in "$DB"/*.dat; do cp "$f" "$TEMPLATE/nonum/"; cp "$f" "$TEMPLATE/badnum/"; done
# Long lines and CR, CR LF and LF line ends, blank lines.
mkdir -p "$TEMPLATE/ends"
cp "$DB"/* "$TEMPLATE/ends/"
printf 'Ann|grace (Hebrew)\r\n\r\nBea|blessed (Latin)\rCleo|glory (Greek)\n\n\nDora-Dory|gift (Greek)' \
    >"$TEMPLATE/ends/Female_Names.dat"
{
    printf 'LONG|English|'
    head -c 6000 /dev/zero | tr '\0' 'x'
    printf '\r\nSHORT|Welsh|s\r\n'
} >"$TEMPLATE/ends/LastNames.dat"

side_dir() { echo "$WORK/$1"; }

reset_sides() {
    for side in old new; do
        rm -rf "${WORK:?}/$side"
        cp -r "$TEMPLATE" "$WORK/$side"
    done
}

# run [--stdin FILE] ARGS...: one command line through both programs, from copies of the template.
run() {
    local input=/dev/null
    if [ $# -gt 0 ] && [ "$1" = "--stdin" ]; then
        input=$2
        shift 2
    fi
    RUNS=$((RUNS + 1))
    for side in old new; do
        local bin=$OLD
        [ $side = new ] && bin=$NEW
        local dir
        dir=$(side_dir $side)
        rm -rf "$dir/out" "$dir/.result"
        mkdir -p "$dir/out" "$dir/.result"
        (cd "$dir" && exec -a tessarin-cli "$bin" "$@" <"$input" >"$dir/.result/stdout" 2>"$dir/.result/stderr"
            echo $? >"$dir/.result/status")
        echo $? >"$dir/.result/status"
    done
    # A PDF holds the time it was made: only whether it is there is compared.
    for side in old new; do
        find "$(side_dir $side)/out" -name '*.pdf' -exec sh -c 'for f; do echo PDF >"$f"; done' sh {} +
    done
    if ! diff -r "$WORK/old/.result" "$WORK/new/.result" >/dev/null ||
        ! diff -r "$WORK/old/out" "$WORK/new/out" >/dev/null; then
        DIFFERENT=$((DIFFERENT + 1))
        echo "DIFFERENT: $*"
        diff -r "$WORK/old/.result" "$WORK/new/.result" | head -20
        diff -r "$WORK/old/out" "$WORK/new/out" | head -20
    fi
}

# Character files to show and re-roll, made by the old program and shared by both.
make_characters() {
    local dir=$TEMPLATE/chars
    mkdir -p "$dir"
    (cd "$TEMPLATE" && "$OLD" generate --db db --ini tessarin.ini --seed 11 --count 6 --physical \
        --save-dir chars/male >/dev/null 2>&1)
    (cd "$TEMPLATE" && "$OLD" generate --db db --ini tessarin.ini --seed 12 --count 3 --gender female \
        --forenames 3 --save-dir chars/female >/dev/null 2>&1)
    (cd "$TEMPLATE" && "$OLD" generate --db db --ini tessarin.ini --seed 13 --count 2 --gender any \
        --save-dir chars/any >/dev/null 2>&1)
    head -c 100 /dev/urandom >"$dir/garbage.tschar"
    : >"$dir/empty.tschar"
    head -c 700 "$(find "$dir/male" -name '*.tschar' | sort | head -1)" >"$dir/short.tschar"
}

make_characters
reset_sides
DBA=(--db db --ini tessarin.ini)
FORMATS=(text json jsonl markdown html)
CULTURES=$(cd "$TEMPLATE" && "$OLD" cultures "${DBA[@]}" | tail -n +2 | cut -f1)

# generate: seeds, genders, counts, forenames, physical, numerology, every format.
for format in "${FORMATS[@]}"; do
    for gender in male female any; do
        for seed in 1 42 18446744073709551615; do
            run generate "${DBA[@]}" --seed $seed --gender $gender --format $format
            run generate "${DBA[@]}" --seed $seed --gender $gender --format $format --physical --numerology all \
                --forenames 3 --count 4
            run generate "${DBA[@]}" --seed $seed --gender $gender --format $format --numerology full --count 2 \
                --forenames 10
        done
    done
done
for seed in $(seq 100 140); do
    run generate "${DBA[@]}" --seed $seed --count 25 --physical --numerology all --format jsonl
done
run generate "${DBA[@]}" --seed 7 --count 3000 --unique --format jsonl
run generate "${DBA[@]}" --seed 7 --count 500 --unique --physical --gender female --forenames 2
# Cultures and origins.
for culture in $CULTURES; do
    for gender in male female any; do
        run generate "${DBA[@]}" --seed 3 --culture "$culture" --gender $gender --count 5 --physical --format json
    done
    run generate "${DBA[@]}" --seed 4 --culture "$culture" --count 40 --unique
done
for origin in English Welsh Germanic Latin greek xyz; do
    run generate "${DBA[@]}" --seed 5 --origin $origin --count 6 --format markdown
    run generate "${DBA[@]}" --seed 5 --origin $origin --gender female --count 6 --culture Greek
    run generate "${DBA[@]}" --seed 5 --origin $origin --count 100000 --unique
done
run generate "${DBA[@]}" --seed 5 --culture Nowhere
run generate "${DBA[@]}" --seed 5 --culture Anglo-Saxon --count 3
run generate "${DBA[@]}" --seed 5 --culture Aztec --gender female --count 30 --unique
run generate "${DBA[@]}" --seed 5 --culture ""
# Batches to folders, with every file compared, and PDFs.
run generate "${DBA[@]}" --seed 9 --count 12 --save-dir out/chars --physical
run generate "${DBA[@]}" --seed 9 --count 120 --save-dir out/many --gender any --format json
run generate "${DBA[@]}" --seed 9 --count 3 --save-dir out/pdfchars --format pdf --output out/sheets.pdf
run generate "${DBA[@]}" --seed 9 --count 5 --format pdf --output out/cards.pdf --cards --physical
run generate "${DBA[@]}" --seed 9 --format pdf
run generate "${DBA[@]}" --seed 9 --count 2 --save-dir chars/male
run generate "${DBA[@]}" --seed 9 --count 2 --save-dir tessarin.ini
# The clock's seed: the message is there, the characters differ.
run generate "${DBA[@]}" --count 0
# Settings and databases that cannot give characters.
run generate --db db --ini badheight.ini --seed 1 --physical
run generate --db db --ini badheight.ini --seed 1
run generate --db db --ini badage.ini --seed 1 --physical --gender female
run generate --db db --ini missing.ini --seed 1
run generate --db nowhere --ini tessarin.ini --seed 1
for gender in male female any; do
    for dbdir in broken nonum badnum ends; do
        run generate --db $dbdir --ini tessarin.ini --seed 2 --gender $gender --count 4 --physical --numerology all
        run generate --db $dbdir --ini tessarin.ini --seed 2 --gender $gender --count 3 --unique
        run browse --db $dbdir --ini tessarin.ini male
        run browse --db $dbdir --ini tessarin.ini female --format json
        run browse --db $dbdir --ini tessarin.ini surnames --format html
        run lookup --db $dbdir --ini tessarin.ini surname Lloyd
        run lookup --db $dbdir --ini tessarin.ini first Dory --gender female
        run numerology --db $dbdir --ini tessarin.ini "Ann Smith"
        run cultures --db $dbdir --ini tessarin.ini
    done
done
# show, of every kind of file, in every format, and from standard input.
CHARS=$(cd "$TEMPLATE" && find chars -name '*.tschar' | sort)
for format in "${FORMATS[@]}"; do
    for numerology in off full all; do
        # shellcheck disable=SC2086
        run show "${DBA[@]}" --format $format --numerology $numerology $CHARS
        # shellcheck disable=SC2086
        run show "${DBA[@]}" --format $format --numerology $numerology --physical $CHARS missing.tschar
    done
done
FIRST=$(echo "$CHARS" | head -1)
run --stdin "$TEMPLATE/$FIRST" show "${DBA[@]}" - --format json
run --stdin "$TEMPLATE/chars/garbage.tschar" show "${DBA[@]}" -
run show "${DBA[@]}" "$FIRST" --format pdf --output out/one.pdf
# reroll: every part, seeds, cultures, forenames, output files.
for file in $(echo "$CHARS" | grep -v -e garbage -e empty -e short | head -8); do
    for part in forenames surname physical skills scores; do
        for seed in 1 2; do
            run reroll "${DBA[@]}" "$file" --part $part --seed $seed
        done
        run reroll "${DBA[@]}" "$file" --part $part --seed 3 --format json --numerology all --physical
        run reroll "${DBA[@]}" "$file" --part $part --seed 4 --culture Greek --forenames 4 --format html
        run reroll "${DBA[@]}" "$file" --part $part --seed 5 --culture Aztec --output out/new.tschar --save-dir out/saved
    done
done
for file in chars/garbage.tschar chars/empty.tschar chars/short.tschar missing.tschar; do
    run reroll "${DBA[@]}" $file --part surname --seed 1
done
run reroll "${DBA[@]}" "$FIRST" --part nose --seed 1
run reroll "${DBA[@]}" "$FIRST" --seed 1
run reroll "${DBA[@]}" "$FIRST" --part surname --seed 1 --culture Nowhere
run reroll --db db --ini badheight.ini "$FIRST" --part physical --seed 1
run reroll --db broken --ini tessarin.ini "$FIRST" --part forenames --seed 1
run reroll --db broken --ini tessarin.ini "$FIRST" --part skills --seed 1
# browse of every list, lookups, numerology, cultures.
for list in male female any surnames; do
    for format in "${FORMATS[@]}"; do
        run browse "${DBA[@]}" $list --format $format
    done
done
run browse "${DBA[@]}"
run browse "${DBA[@]}" nobody
for name in John john Mary Jon Smith SMITH Lloyd Müller "de la Cruz" Nobody ""; do
    for format in "${FORMATS[@]}"; do
        run lookup "${DBA[@]}" surname "$name" --format $format
        run lookup "${DBA[@]}" first "$name" --format $format
        run lookup "${DBA[@]}" first "$name" --gender female --format $format
        run lookup "${DBA[@]}" first "$name" --gender any
    done
done
run lookup "${DBA[@]}" surname Smith --gender male
run lookup "${DBA[@]}" middle Smith
for text in "John" "John Smith" "  Anna   Maria  Lopez " "Ünïcödé" "1234" "a-b c_d" "ÆØÅ æøå" "x"; do
    for format in "${FORMATS[@]}"; do
        run numerology "${DBA[@]}" "$text" --format $format
    done
done
run numerology "${DBA[@]}"
for format in "${FORMATS[@]}"; do
    run cultures "${DBA[@]}" --format $format
done
# help, version and usage errors.
run
run --help
run --version
run help
for command in generate show browse lookup numerology reroll cultures help nothing; do
    run help $command
    run $command --help
done
run help generate show
run generate "${DBA[@]}" --format yaml
run generate "${DBA[@]}" --count 0
run generate "${DBA[@]}" --count x
run generate "${DBA[@]}" --forenames 11
run generate "${DBA[@]}" --gender other
run generate "${DBA[@]}" --numerology some
run generate "${DBA[@]}" --part surname
run generate "${DBA[@]}" --output x.pdf
run generate "${DBA[@]}" --cards
run generate "${DBA[@]}" --seed -1
run generate "${DBA[@]}" extra
run generate "${DBA[@]}" --nonsense
run browse "${DBA[@]}" male --format pdf
run cultures "${DBA[@]}" extra
run show "${DBA[@]}"
run reroll "${DBA[@]}" a b --part surname

echo "$RUNS runs compared, $DIFFERENT different."
[ "$DIFFERENT" -eq 0 ]
