#!/usr/bin/env bash
# check-ts.sh LUPDATE TS FOLDER...: the English translation TS knows exactly the texts the code in
# FOLDER... draws (what the lupdate target would make of it), and each has its English.
set -euo pipefail
lupdate="$1"; ts="$2"; shift 2
top="$(cd "$(dirname "$0")/../.." && pwd)"
fail() { echo "check-ts: $*" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# lupdate as the target tarvel-go_lupdate runs it (translations/CMakeLists.txt), on a copy.
cp "$ts" "$work/now.ts"
"$lupdate" -silent -locations none -no-obsolete -source-language zh_CN -target-language en -I "$top" "$@" -ts "$work/now.ts" \
  >"$work/lupdate.log" 2>&1 || { cat "$work/lupdate.log" >&2; fail "lupdate failed"; }
if ! diff -u "$ts" "$work/now.ts" >"$work/diff"; then
  cat "$work/diff" >&2
  fail "$(basename "$ts") is not up to date with the code: run cmake --build BUILD --target tarvel-go_lupdate and fill in the English"
fi
if grep -q 'type="unfinished"' "$ts"; then
  grep -B3 'type="unfinished"' "$ts" | grep '<source>' >&2 || true
  fail "$(basename "$ts") lacks the English of these texts"
fi
echo "check-ts: $(grep -c '<source>' "$ts") texts, each with its English"
