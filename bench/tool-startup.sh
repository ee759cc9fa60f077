#!/usr/bin/env bash
# bench/tool-startup.sh TOOL [FILE] [RUNS]: how long a core tarvel-tool command takes from exec to
# exit, against GNU Go loading the same record, in one run on one machine. TOOL is the built
# tarvel-tool; FILE a record (the view fixture unless given); RUNS per command (300 unless given).
# Prints each command's median, fastest and mean wall time and its mean CPU time (user and
# system, which a busy machine disturbs least) in milliseconds. Needs hyperfine and gnugo
# (scripts/setup installs them); the figures belong in docs/benchmarks.md.
set -euo pipefail

tool="$1"
here="$(cd "$(dirname "$0")" && pwd)"
file="${2:-$here/../tests/fixtures/view/game.sgf}"
runs="${3:-300}"

command -v hyperfine >/dev/null || { echo "tool-startup: hyperfine is missing" >&2; exit 1; }
gnugo="$(command -v gnugo || echo /usr/games/gnugo)"
[ -x "$gnugo" ] || { echo "tool-startup: gnugo is missing" >&2; exit 1; }
"$tool" replay "$file" >/dev/null || { echo "tool-startup: $tool cannot replay $file" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# -N runs each command without a shell between, so the figures are the programs' own.
hyperfine -N --warmup 20 --runs "$runs" --style none --export-json "$work/times.json" \
  -n "tarvel-tool replay" "$tool replay $file" \
  -n "tarvel-tool count" "$tool count $file" \
  -n "tarvel-tool sgf" "$tool sgf $file $work/out.sgf" \
  -n "gnugo -l FILE --printsgf /dev/null" "$gnugo -l $file --printsgf /dev/null" \
  -n "/bin/true (exec alone)" "/bin/true"

python3 - "$work/times.json" <<'PY'
import json, sys
for r in json.load(open(sys.argv[1]))["results"]:
    t = sorted(r["times"])
    print(f'{r["command"]:<36} median {t[len(t) // 2] * 1e3:5.2f} ms, fastest {t[0] * 1e3:5.2f} ms, '
          f'mean {r["mean"] * 1e3:5.2f} ms, CPU {(r["user"] + r["system"]) * 1e3:5.2f} ms')
PY
