#!/usr/bin/env bash
# zorva-tool roundtrip: a good save text comes back, twice read and written
# to the same bytes; a damaged one gives error lines and exit code 1.
set -u
tool=$1/../../tools/zorva-tool
fixtures=$(dirname "$0")/../fixtures/savetext
fail=0
check() { if ! eval "$1"; then echo "FAILED: $2"; fail=1; fi; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

"$tool" roundtrip "$fixtures/town.txt" >"$tmp/once.txt" 2>"$tmp/err.txt"
check '[ $? -eq 0 ]' "roundtrip of a good file exits 0"
check '[ ! -s "$tmp/err.txt" ]' "no error lines for a good file"
"$tool" roundtrip "$tmp/once.txt" >"$tmp/twice.txt"
check 'cmp -s "$tmp/twice.txt" "$fixtures/town.txt"' "read and written twice gives the same bytes"

head -n 20 "$fixtures/town.txt" >"$tmp/cut.txt"
"$tool" roundtrip "$tmp/cut.txt" >"$tmp/out.txt" 2>"$tmp/err.txt"
check '[ $? -eq 1 ]' "a truncated file exits 1"
check 'grep -q "^ERROR: ReadCVrenns(): " "$tmp/err.txt"' "a truncated file gives an error line"
check '[ ! -s "$tmp/out.txt" ]' "nothing is written for a bad file"

"$tool" roundtrip "$tmp/missing.txt" >/dev/null 2>&1
check '[ $? -eq 1 ]' "a missing file exits 1"
"$tool" help | grep -q "roundtrip FILE"
check '[ $? -eq 0 ]' "help lists roundtrip"
"$tool" nosuchcommand >/dev/null 2>&1
check '[ $? -eq 2 ]' "an unknown command exits 2"
exit $fail
