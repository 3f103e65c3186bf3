#!/usr/bin/env bash
# Lines per second of the terminal shell on a mix of small expressions, beside
# gforth, bc -l and dc on the same mix, in the same run.
#
#   bench/cli_rate.sh [VARNEX_CLI [OTHER_VARNEX_CLI]]
#
# Each program runs once with N lines and once with none; the difference is
# the time of the lines (start-up subtracted). In the printing mix each
# expression is followed by ":show StackView 0 0". Rounds interleave the programs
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

progs=(varnex)
[ -n "$OTHER" ] && progs+=(other)
for p in gforth bc dc; do command -v "$p" >/dev/null && progs+=("$p"); done
input() {  # $1 = program, $2 = mode
  case $1 in
    varnex | other) echo "$tmp/varnex_$2" ;;
    *) echo "$tmp/$1_$2" ;;
  esac
}

# Wall-clock and CPU (user + system) nanoseconds of one run: "wall cpu".
timed() {
  local TIMEFORMAT='%3R %3U %3S' t
  t=$({ time run "$1" "$2"; } 2>&1)
  awk -v t="$t" 'BEGIN { split(t, a, " "); printf "%d %d", a[1] * 1e9, (a[2] + a[3]) * 1e9 }'
}
median() { tr ' ' '\n' | grep . | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

# The CPU time counts what each program itself spent: on a machine that other
# work keeps busy it is the steadier of the two.
for mode in print quiet; do
  declare -A wall=() cpu=()
  for ((r = 0; r < ROUNDS; r++)); do
    for p in "${progs[@]}"; do
      f=$(input "$p" "$mode")
      read -r w0 c0 <<<"$(timed "$p" "$f.empty")"
      read -r w1 c1 <<<"$(timed "$p" "$f.in")"
      wall[$p]+="$((w1 - w0)) "
      cpu[$p]+="$((c1 - c0)) "
    done
  done
  echo "== $mode ($N lines, median of $ROUNDS interleaved rounds, start-up subtracted)"
  printf '%-44s %15s %10s %15s %10s\n' "" "wall lines/s" "x gforth" "CPU lines/s" "x gforth"
  declare -A rw=() rc=()
  for p in "${progs[@]}"; do
    mw=$(echo "${wall[$p]}" | median)
    mc=$(echo "${cpu[$p]}" | median)
    ((mw < 1)) && mw=1
    ((mc < 1)) && mc=1
    rw[$p]=$((N * 1000000000 / mw))
    rc[$p]=$((N * 1000000000 / mc))
  done
  for p in "${progs[@]}"; do
    name=$p
    [ "$p" = varnex ] && name="varnex-cli ($CLI)"
    [ "$p" = other ] && name="varnex-cli ($OTHER)"
    awk -v n="$name" -v w="${rw[$p]}" -v c="${rc[$p]}" -v gw="${rw[gforth]:-0}" \
      -v gc="${rc[gforth]:-0}" 'BEGIN {
        printf "%-44s %15d %10s %15d %10s\n", n, w, gw ? sprintf("%.2f", w / gw) : "-",
          c, gc ? sprintf("%.2f", c / gc) : "-" }'
  done
  unset wall cpu rw rc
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

# Instructions per printed expression, which do not depend on the machine's
# load: callgrind on 4000 expressions of the printing mix, less an empty input.
if command -v valgrind >/dev/null; then
  awk 'NR <= 8000' "$tmp/varnex_print.in" >"$tmp/ir.in"
  n=$(grep -vc '^:show' "$tmp/ir.in")
  for cli in "$CLI" $OTHER; do
    ir() {
      valgrind --tool=callgrind --callgrind-out-file=/dev/null "$cli" <"$1" 2>&1 >/dev/null |
        awk '/refs:/ { gsub(",", "", $NF); print $NF }'
    }
    full=$(ir "$tmp/ir.in")
    none=$(ir "$tmp/varnex_print.empty")
    echo "== instructions of $cli: $(((full - none) / n)) per printed expression ($n expressions, callgrind)"
  done
fi
