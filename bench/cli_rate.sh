#!/usr/bin/env bash
# Lines per second of the terminal shell on a mix of small expressions, beside
# gforth, bc -l and dc on the same mix, in the same run.
#
#   bench/cli_rate.sh [VARNEX_CLI [OTHER_VARNEX_CLI]]
#
# Each program runs once with N lines and once with none; the difference is
# the time of the lines (start-up subtracted). Rounds interleave the programs
# so that a slow moment of the machine hits all of them; the median round
# counts. Environment: N (lines, default 100000), ROUNDS (default 5).
# Missing comparison programs are skipped (apt install gforth bc dc).
set -euo pipefail
cd "$(dirname "$0")/.."
N=${N:-100000}
ROUNDS=${ROUNDS:-5}
CLI=${1:-build/varnex-cli}
OTHER=${2:-}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# One file per program and mode: the mix repeated to N lines, and an empty one.
mix() {  # $1 = name, then the four lines of the mix
  local name=$1
  shift
  awk -v n="$N" -v a="$1" -v b="$2" -v c="$3" -v d="$4" \
    'BEGIN { split(a "\n" b "\n" c "\n" d, m, "\n"); for (i = 0; i < n; i++) print m[i % 4 + 1] }' \
    >"$tmp/$name.in"
  : >"$tmp/$name.empty"
}
show=':show StackView 0 0'
mix varnex_print "2+3*4" "SQRT(2)*PI" "SIN(30)" "(1.5+2.25)/7-0.125"
awk -v s="$show" '{ print; print s }' "$tmp/varnex_print.in" >"$tmp/x" && mv "$tmp/x" "$tmp/varnex_print.in"
mix varnex_quiet "2+3*4" "SQRT(2)*PI" "SIN(30)" "(1.5+2.25)/7-0.125"
mix gforth_print "2 3 4 * + ." "2e fsqrt pi f* f." "30e pi f* 180e f/ fsin f." \
  "1.5e 2.25e f+ 7e f/ 0.125e f- f."
mix gforth_quiet "2 3 4 * + drop" "2e fsqrt pi f* fdrop" "30e pi f* 180e f/ fsin fdrop" \
  "1.5e 2.25e f+ 7e f/ 0.125e f- fdrop"
mix bc_print "2+3*4" "sqrt(2)*4*a(1)" "s(30*4*a(1)/180)" "(1.5+2.25)/7-0.125"
mix bc_quiet "x=2+3*4" "x=sqrt(2)*4*a(1)" "x=s(30*4*a(1)/180)" "x=(1.5+2.25)/7-0.125"
# dc has no sine: x - x^3/6 + x^5/120 stands in for it.
pi=3.14159265358979323846
sine="$pi*180/dd*sqsxlxlxlq*dsc6/-lclq*120/+"
mix dc_print "2 3 4*+p" "2v $pi*p" "30 $sine p" "1.5 2.25+7/.125-p"
mix dc_quiet "2 3 4*+sx" "2v $pi*sx" "30 $sine sx" "1.5 2.25+7/.125-sx"
printf '20k\n' >"$tmp/dc.head"
for m in print quiet; do
  cat "$tmp/dc.head" "$tmp/dc_$m.in" >"$tmp/x" && mv "$tmp/x" "$tmp/dc_$m.in"
  cp "$tmp/dc.head" "$tmp/dc_$m.empty"
done

run() {  # $1 = program, $2 = input file; output thrown away
  case $1 in
    varnex) "$CLI" <"$2" >/dev/null 2>&1 ;;
    other) "$OTHER" <"$2" >/dev/null 2>&1 ;;
    gforth) gforth "$2" -e bye >/dev/null 2>&1 ;;
    bc) bc -lq <"$2" >/dev/null 2>&1 ;;
    dc) dc <"$2" >/dev/null 2>&1 ;;
  esac
}
now() { date +%s%N; }

progs=(varnex)
[ -n "$OTHER" ] && progs+=(other)
for p in gforth bc dc; do command -v "$p" >/dev/null && progs+=("$p"); done
input() {  # $1 = program, $2 = mode
  case $1 in
    varnex | other) echo "$tmp/varnex_$2" ;;
    *) echo "$tmp/$1_$2" ;;
  esac
}

for mode in print quiet; do
  declare -A times=()
  for ((r = 0; r < ROUNDS; r++)); do
    for p in "${progs[@]}"; do
      f=$(input "$p" "$mode")
      t0=$(now)
      run "$p" "$f.empty"
      t1=$(now)
      run "$p" "$f.in"
      t2=$(now)
      times[$p]+="$(((t2 - t1) - (t1 - t0))) "
    done
  done
  echo "== $mode ($N lines, median of $ROUNDS interleaved rounds, start-up subtracted)"
  declare -A rate=()
  for p in "${progs[@]}"; do
    med=$(echo "${times[$p]}" | tr ' ' '\n' | grep . | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }')
    ((med < 1)) && med=1
    rate[$p]=$((N * 1000000000 / med))
  done
  for p in "${progs[@]}"; do
    name=$p
    [ "$p" = varnex ] && name="varnex-cli ($CLI)"
    [ "$p" = other ] && name="varnex-cli ($OTHER)"
    if [ -n "${rate[gforth]:-}" ]; then
      awk -v n="$name" -v r="${rate[$p]}" -v g="${rate[gforth]}" \
        'BEGIN { printf "%-44s %10d lines/s  %6.2f x gforth\n", n, r, r / g }'
    else
      printf '%-44s %10d lines/s\n' "$name" "${rate[$p]}"
    fi
  done
  unset times rate
done

# Memory as the input grows: the largest resident size (kB) for the printing
# mix of N and 10 x N expressions, and for one line of ten million characters.
if [ -x /usr/bin/time ]; then
  for ((r = 0; r < 10; r++)); do cat "$tmp/varnex_print.in"; done >"$tmp/big.in"
  awk 'BEGIN { for (i = 0; i < 10000000; i++) printf "1"; print ""; print ":show StackView 0 0" }' \
    >"$tmp/long.in"
  for cli in "$CLI" $OTHER; do
    rss() { /usr/bin/time -f %M "$cli" <"$1" 2>&1 >/dev/null | tail -1; }
    echo "== memory of $cli (max resident kB): $N expressions $(rss "$tmp/varnex_print.in")," \
      "$((10 * N)) expressions $(rss "$tmp/big.in"), one line of 10^7 characters $(rss "$tmp/long.in")"
  done
fi
