#!/usr/bin/env bash
# In the debug configuration two runs append to one debug.log; other
# configurations write none.
set -u
bin=$1 config=${3:-standard}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/Design" "$tmp/Series" "$tmp/GameData" "$tmp/Image" "$tmp/SaveGame"
cd "$tmp"
"$bin/zorva-con" >/dev/null 2>&1 </dev/null
"$bin/zorva-con" >/dev/null 2>&1 </dev/null
if [ "$config" = debug ]; then
  n=$(grep -cxF "DEBUG: errmsg.pp" debug.log)
  [ "$n" -eq 2 ] || { echo "FAILED: expected two runs in debug.log, found $n"; exit 1; }
  grep -qxF "DEBUG: errmsg.pp(finalization)" debug.log || { echo "FAILED: no finalization line"; exit 1; }
else
  [ ! -e debug.log ] || { echo "FAILED: $config configuration wrote debug.log"; exit 1; }
fi
