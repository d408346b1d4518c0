#!/usr/bin/env bash
# zorva-tool script: runs one script of a definition file on a board and
# prints what it showed, the queued triggers and the exit it asked for; a
# runaway script ends with one report; bad input gives an error and a
# non-zero exit code.
set -u
tool=$1/../../tools/zorva-tool
data=$2
fixtures=$(cd "$(dirname "$0")/../fixtures/script" && pwd)
fail=0
check() { if ! eval "$1"; then echo "FAILED: $2"; fail=1; fi; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$data" || exit 1

"$tool" script "$fixtures/crate.txt" OPEN >"$tmp/open.txt" 2>"$tmp/err.txt"
check '[ $? -eq 0 ]' "a script runs and exits 0"
check '! grep -q "^ERROR" "$tmp/err.txt"' "the shipped script files load without errors"
check 'diff -u - "$tmp/open.txt" <<OUT
said: The crate creaks open.
said: It holds \$250 in scrip.
return: 3
OUT' "OPEN shows both messages and leaves the first exit"

"$tool" script "$fixtures/crate.txt" shut >"$tmp/shut.txt"
check 'diff -u - "$tmp/shut.txt" <<OUT
said: Nothing else.
return: none
OUT' "a failed condition jumps to its ELSE label (labels in any case)"

timeout 20 "$tool" script "$fixtures/crate.txt" LOOP >"$tmp/loop.txt" 2>/dev/null
check '[ $? -eq 0 ]' "a script that jumps to itself ends"
check '[ "$(grep -c "^said: ERROR: ZSL run stopped" "$tmp/loop.txt")" -eq 1 ]' "with one report"

"$tool" script "$fixtures/crate.txt" NONE >/dev/null 2>&1
check '[ $? -eq 1 ]' "a missing label exits 1"
"$tool" script "$tmp/missing.txt" OPEN >/dev/null 2>&1
check '[ $? -eq 1 ]' "a missing file exits 1"
"$tool" script "$fixtures/crate.txt" >/dev/null 2>&1
check '[ $? -eq 2 ]' "no label exits 2"
"$tool" help | grep -q "script FILE LABEL"
check '[ $? -eq 0 ]' "help lists script"
exit $fail
