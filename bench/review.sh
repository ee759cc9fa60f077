#!/usr/bin/env bash
# bench/review.sh TOOL [FILE] [LEVEL] [JOBS...]: how long `tarvel-tool engine review` takes with
# GNU Go over a whole game on 1, 2, 4, ... engines. TOOL is the built tarvel-tool; FILE a record
# (a 246-move professional game of the real fixtures unless given); LEVEL GNU Go's level (10
# unless given); JOBS the engine counts to try (1 2 4 8 and the core count unless given). Prints
# the wall time, the mistakes found and the load before each run; the figures belong in
# docs/benchmarks.md.
set -euo pipefail

tool="$1"
here="$(cd "$(dirname "$0")" && pwd)"
file="${2:-$here/../tests/fixtures/real/professional/M-62-l08.sgf}"
level="${3:-10}"
shift $(($# < 3 ? $# : 3))
jobs=("$@")
[ ${#jobs[@]} -gt 0 ] || jobs=(1 2 4 8 "$(nproc)")

gnugo="$(command -v gnugo || echo /usr/games/gnugo)"
[ -x "$gnugo" ] || { echo "review: gnugo is missing" >&2; exit 1; }
out="$(mktemp)"
trap 'rm -f "$out"' EXIT

echo "$(basename "$file"): $("$tool" replay "$file" | head -1), GNU Go level $level"
for n in "${jobs[@]}"; do
  load="$(cut -d' ' -f1 /proc/loadavg)"
  start="$(date +%s.%N)"
  "$tool" engine review "$file" --jobs "$n" --engine "$gnugo --mode gtp --chinese-rules --level $level" >"$out"
  end="$(date +%s.%N)"
  printf "%2d engines: %6.1f s, %s, load %s\n" "$n" "$(awk "BEGIN { print $end - $start }")" "$(grep "^mistakes" "$out")" "$load"
done
