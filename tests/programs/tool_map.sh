#!/usr/bin/env bash
# zorva-tool map: the board of a scene as 50 lines of 50 two-digit terrain
# codes; one seed gives one map, a fixed map comes back as it is, and bad
# input gives an error and a non-zero exit code.
set -u
tool=$1/../../tools/zorva-tool
data=$2
fixtures=$(cd "$(dirname "$0")/../fixtures/randmaps" && pwd)
fail=0
check() { if ! eval "$1"; then echo "FAILED: $2"; fail=1; fi; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$data" || exit 1

"$tool" map "$fixtures/town_scene.txt" 7 >"$tmp/a.txt" 2>"$tmp/err.txt"
check '[ $? -eq 0 ]' "map of a good scene exits 0"
check '[ "$(wc -l <"$tmp/a.txt")" -eq 50 ]' "50 lines"
check '! grep -vqE "^([0-9][0-9] ){49}[0-9][0-9]$" "$tmp/a.txt"' "each line is 50 two-digit codes"
check '! tr " " "\n" <"$tmp/a.txt" | grep -qvE "^(0[1-9]|[1-3][0-9]|4[0-2])$"' "every code is a terrain"
check 'grep -q " 06 " "$tmp/a.txt"' "the city style lays streets"

"$tool" map "$fixtures/town_scene.txt" 7 >"$tmp/b.txt"
check 'cmp -s "$tmp/a.txt" "$tmp/b.txt"' "one seed gives one map"
"$tool" map "$fixtures/town_scene.txt" 8 >"$tmp/c.txt"
check '! cmp -s "$tmp/a.txt" "$tmp/c.txt"' "another seed gives another map"
"$tool" map "$fixtures/town_scene.txt" >"$tmp/d.txt"
check '[ $? -eq 0 ] && [ "$(wc -l <"$tmp/d.txt")" -eq 50 ]' "without a seed the game's start state is used"

"$tool" map "$fixtures/bunker_scene.txt" >"$tmp/e.txt"
check '[ "$(head -n 1 "$tmp/e.txt")" = "$(printf "15 %.0s" $(seq 49))15" ]' "a fixed map is read as it is"

# A fixed map file of Series itself: printed as it stands; a broken one is
# named with its fault in one line, not read line by line as a definition.
"$tool" map Series/MAP_Bunker.txt >"$tmp/f.txt" 2>"$tmp/f_err.txt"
check '[ $? -eq 0 ] && [ "$(wc -l <"$tmp/f.txt")" -eq 50 ]' "a fixed map file prints its 50 rows"
check '[ ! -s "$tmp/f_err.txt" ]' "a fixed map file is read without complaint"
head -n 6 Series/MAP_Bunker.txt >"$tmp/MAP_cut.txt"
"$tool" map "$tmp/MAP_cut.txt" >"$tmp/g.txt" 2>"$tmp/g_err.txt"
check '[ $? -eq 1 ] && [ ! -s "$tmp/g.txt" ]' "a cut map file exits 1 and prints no map"
check '[ "$(wc -l <"$tmp/g_err.txt")" -eq 1 ]' "a cut map file gets one line ($(wc -l <"$tmp/g_err.txt") lines)"
# A scene naming a fixed map that is not there: open ground, and exit 1.
printf 'SCENE 1 1\nName <Lost>\nMap <MAP_Nowhere.txt>\n' >"$tmp/lost.txt"
"$tool" map "$tmp/lost.txt" >"$tmp/h.txt" 2>/dev/null
check '[ $? -eq 1 ]' "a scene whose fixed map is missing exits 1"

"$tool" map "$tmp/missing.txt" >/dev/null 2>&1
check '[ $? -eq 1 ]' "a missing file exits 1"
printf 'TEAMVG 1\nName <Not a scene>\n' >"$tmp/team.txt"
"$tool" map "$tmp/team.txt" >"$tmp/out.txt" 2>/dev/null
check '[ $? -eq 1 ] && [ ! -s "$tmp/out.txt" ]' "a file without a scene exits 1 and prints no map"
"$tool" map "$fixtures/town_scene.txt" seven >/dev/null 2>&1
check '[ $? -eq 2 ]' "a seed that is no number exits 2"
"$tool" map >/dev/null 2>&1
check '[ $? -eq 2 ]' "no file exits 2"
"$tool" help | grep -q "map FILE \[SEED\]"
check '[ $? -eq 0 ]' "help lists map"
exit $fail
