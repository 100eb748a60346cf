#!/usr/bin/env bash
# Whole-process throughput of tessarin-cli against rig and @faker-js/faker, 100,000 each.
# Not like for like: every tessarin character carries first names with meanings, a surname
# with origin and meaning, numerology of every name, physical traits and skills, while rig
# prints bare identities and faker bare first+last names. Read the ratio with that in mind.
#
# Usage: bench/cli_throughput.sh [TESSARIN_CLI]   (default: build/tessarin-cli under the repo root)
# Env:   RUNS (default 3), COUNT (default 100000)
set -euo pipefail
export LC_ALL=C   # EPOCHREALTIME and awk must agree on the decimal point

RUNS="${RUNS:-3}"
COUNT="${COUNT:-100000}"

log() { echo "== $*" >&2; }
die() { echo "error: $*" >&2; exit 1; }

# Resolve a user-given relative path against the caller's directory, before moving to the root.
cli="${1:-}"
if [ -n "$cli" ] && [ "${cli#/}" = "$cli" ]; then cli="$PWD/$cli"; fi
cd "$(dirname "${BASH_SOURCE[0]}")/.."
cli="${cli:-$PWD/build/tessarin-cli}"
[ -x "$cli" ] || die "tessarin-cli not found or not executable: $cli (build it first, or pass its path)"

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
apt_install() {
    log "Installing Debian packages: $*"
    # A fresh container may have no package lists yet; update only when the first try fails.
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "$@" >&2 ||
        { $sudo apt-get update >&2 &&
          DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "$@" >&2; }
}

command -v rig >/dev/null || apt_install rig
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then apt_install nodejs npm; fi

# Faker lives in a throwaway folder so the checkout never gets node_modules or lock files.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
log "Installing @faker-js/faker into $work"
npm install --prefix "$work" --no-audit --no-fund --silent @faker-js/faker >&2
cat >"$work/faker_names.mjs" <<'EOF'
import { faker } from '@faker-js/faker';
const n = Number(process.argv[2]), out = [];
for (let i = 0; i < n; i++) out.push(faker.person.firstName() + ' ' + faker.person.lastName());
process.stdout.write(out.join('\n') + '\n');
EOF

# time_runs NAME CMD...: runs CMD $RUNS times, stdout discarded; stderr is kept only to show on failure.
declare -A BEST MEDIAN
time_runs() {
    local name="$1"; shift
    local err="$work/stderr" times=() i t0 t1 rc
    for ((i = 1; i <= RUNS; i++)); do
        t0=$EPOCHREALTIME
        rc=0; "$@" >/dev/null 2>"$err" || rc=$?
        t1=$EPOCHREALTIME
        if [ "$rc" -ne 0 ]; then
            echo "error: $name exited with status $rc: $*" >&2
            cat "$err" >&2
            exit 1
        fi
        times+=("$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.3f", b - a }')")
        log "$name run $i/$RUNS: ${times[-1]} s"
    done
    local sorted
    sorted="$(printf '%s\n' "${times[@]}" | sort -g)"
    BEST[$name]="$(head -n1 <<<"$sorted")"
    MEDIAN[$name]="$(awk '{ v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%.3f", m }' <<<"$sorted")"
}

log "Timing tessarin-cli: $cli"
time_runs tessarin-cli "$cli" generate --count "$COUNT" --format json --physical --numerology all
log "Timing rig"
time_runs rig rig -c "$COUNT"
log "Timing faker (node $(node --version))"
time_runs faker node "$work/faker_names.mjs" "$COUNT"

printf '%-14s %5s %10s %10s %14s\n' program runs best_s median_s per_second
for name in tessarin-cli rig faker; do
    printf '%-14s %5d %10s %10s %14.0f\n' "$name" "$RUNS" "${BEST[$name]}" "${MEDIAN[$name]}" \
        "$(awk -v n="$COUNT" -v t="${BEST[$name]}" 'BEGIN { printf "%.0f", (t > 0) ? n / t : 0 }')"
done
awk -v a="${BEST[tessarin-cli]}" -v b="${BEST[rig]}" -v n="$COUNT" 'BEGIN {
    if (a <= 0 || b <= 0) { print "tessarin-cli vs rig: too fast to compare"; exit }
    if (a >= b) printf "tessarin-cli vs rig (best runs): %.2fx the time of rig for %s full characters\n", a / b, n
    else        printf "tessarin-cli vs rig (best runs): %.2fx faster than rig for %s full characters\n", b / a, n
}'
