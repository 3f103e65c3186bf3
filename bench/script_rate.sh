#!/usr/bin/env bash
# Nanoseconds per iteration of a loop that sums 1..N, run by the script
# interpreter headless (varnex-cli --run) beside bc and gforth in the same run.
#
#   bench/script_rate.sh [VARNEX_CLI [OTHER_VARNEX_CLI]]
#
# Each program runs the loop once with N iterations and once with one; the
# difference is the time of the iterations (start-up subtracted). Rounds
# interleave the programs; the median round counts. Environment: N (default
# 1000000), ROUNDS (default 5). Missing programs are skipped (apt install bc gforth).
set -euo pipefail
cd "$(dirname "$0")/.."
N=${N:-1000000}
ROUNDS=${ROUNDS:-5}
CLI=${1:-build/varnex-cli}
OTHER=${2:-}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

for n in 1 "$N"; do
  printf 'SL d a!^    %s\r\n' ">START" "f0" "f$((n + 1))" "f1" "-DO (001)" ".I" ".+" \
    "-LOOP (001)" ">END" >"$tmp/loop$n.VSAV"
  printf 's=0\nfor (i = 1; i <= %d; i++) s += i\ns\n' "$n" >"$tmp/loop$n.bc"
  printf ': sum 0 %d 1 do i + loop ; sum . bye\n' "$((n + 1))" >"$tmp/loop$n.fs"
done

run() {  # $1 = program, $2 = iterations
  case $1 in
    varnex) "$CLI" --run "$tmp/loop$2.VSAV" </dev/null ;;
    other) "$OTHER" --run "$tmp/loop$2.VSAV" </dev/null ;;
    bc) bc -q "$tmp/loop$2.bc" </dev/null ;;
    gforth) gforth "$tmp/loop$2.fs" ;;
  esac
}

# CPU (user + system) nanoseconds of one run; the answer must be the sum.
timed() {
  local TIMEFORMAT='%3U %3S' t out
  t=$({ time run "$1" "$2" >"$tmp/out"; } 2>&1)
  out=$(tr -d ' \r' <"$tmp/out" | head -1)
  [ "$out" = "$(($2 * ($2 + 1) / 2))" ] || { echo "$1 printed '$out' for $2" >&2; exit 1; }
  awk -v t="$t" 'BEGIN { split(t, a, " "); printf "%d", (a[1] + a[2]) * 1e9 }'
}
median() { tr ' ' '\n' | grep . | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

progs=(varnex)
[ -n "$OTHER" ] && progs+=(other)
for p in bc gforth; do command -v "$p" >/dev/null && progs+=("$p"); done
declare -A ns=()
for ((r = 0; r < ROUNDS; r++)); do
  for p in "${progs[@]}"; do
    t0=$(timed "$p" 1)
    t1=$(timed "$p" "$N")
    ns[$p]+="$(((t1 - t0) / N)) "
  done
done
echo "== DO loop summing 1..$N (CPU, median of $ROUNDS interleaved rounds, start-up subtracted)"
printf '%-48s %14s %12s\n' "" "ns/iteration" "bc / this"
b=$(echo "${ns[bc]:-}" | median)
for p in "${progs[@]}"; do
  m=$(echo "${ns[$p]}" | median)
  ((m < 1)) && m=1
  name=$p
  [ "$p" = varnex ] && name="varnex-cli ($CLI)"
  [ "$p" = other ] && name="varnex-cli ($OTHER)"
  awk -v n="$name" -v m="$m" -v b="${b:-0}" \
    'BEGIN { printf "%-48s %14d %12s\n", n, m, b ? sprintf("%.2f", b / m) : "-" }'
done
