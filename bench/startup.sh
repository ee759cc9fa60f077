#!/usr/bin/env bash
# bench/startup.sh PROGRAM [RUNS]: how long tarvel-go takes from its start until its main window is
# mapped on screen. Runs it RUNS times (10 unless given) on one virtual X server and prints each
# time and their median in milliseconds. Needs xvfb-run and xdotool (scripts/setup installs them).
set -euo pipefail

program="$1"
runs="${2:-10}"
title='^Tarvel围棋 0\.99 测试版$'

if [ -z "${STARTUP_INSIDE:-}" ]; then
  for tool in xvfb-run xauth xdotool; do
    command -v "$tool" >/dev/null || { echo "startup: $tool is missing" >&2; exit 1; }
  done
  export STARTUP_INSIDE=1
  exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" bash "$0" "$@"
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

now_us() { echo $(( $(date +%s%N) / 1000 )); }

times=()
for ((i = 1; i <= runs; i++)); do
  start="$(now_us)"
  "$program" 2>/dev/null &
  pid=$!
  # xdotool's own --sync polls twice a second; a tight loop of single searches is far finer.
  until xdotool search --onlyvisible --name "$title" >/dev/null 2>&1; do
    kill -0 "$pid" 2>/dev/null || { echo "startup: the program ended before its window showed" >&2; exit 1; }
    (( $(now_us) - start < 30000000 )) || { echo "startup: no window after 30 s" >&2; kill "$pid"; exit 1; }
  done
  shown="$(now_us)"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  ms="$(( (shown - start) / 1000 ))"
  times+=("$ms")
  echo "run $i: ${ms} ms"
done

sorted=($(printf '%s\n' "${times[@]}" | sort -n))
echo "median: ${sorted[$(( runs / 2 ))]} ms, fastest: ${sorted[0]} ms, slowest: ${sorted[$(( runs - 1 ))]} ms"
