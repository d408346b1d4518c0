#!/usr/bin/env bash
# zorva-tool check on scripts, plots and scenes: the shipped content is
# clean, a small adventure and plot are clean, and each broken copy of them
# in the table fails with the file, the line and what is wrong.
set -u
tool=$1/../../tools/zorva-tool
data=$2
fixtures=$(cd "$(dirname "$0")/../fixtures/check" && pwd)
pending="$fixtures/pending_words.txt"
fail=0
check() { if ! eval "$1"; then echo "FAILED: $2"; fail=1; fi; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

(cd "$data" && "$tool" check --pending "$pending") >"$tmp/out.txt" 2>"$tmp/err.txt"
check '[ $? -eq 0 ]' "the shipped content checks clean"
check 'grep -q " 0 problems$" "$tmp/out.txt"' "the shipped content has no problem"

fresh() {
  rm -rf "$tmp/data"
  mkdir "$tmp/data"
  cp -r "$data/Design" "$data/Series" "$data/GameData" "$data/Image" "$tmp/data/"
  cp "$fixtures/ADV_Checkwood.txt" "$fixtures/PLOT_Checkwood.txt" "$tmp/data/Series/"
}

fresh
(cd "$tmp/data" && "$tool" check --pending "$pending") >"$tmp/out.txt" 2>&1
check '[ $? -eq 0 ]' "the small adventure and plot check clean"
# (The conversation words were the last ones pending; with every word of
# the checker's table in the interpreter no pending word is left to be a
# note, and the list is empty.)
check '[ -z "$(grep -v "^%" "$pending")" ]' "no word is pending any more"

# file | sed program for it | what the check must print (a grep pattern)
while IFS='|' read -r file edit want; do
  [ -z "$file" ] && continue
  fresh
  sed -i "$edit" "$tmp/data/Series/$file"
  (cd "$tmp/data" && "$tool" check --pending "$pending") >"$tmp/out.txt" 2>&1
  rc=$?
  check '[ $rc -eq 1 ]' "$file with $edit exits 1"
  check 'grep -q -- "$want" "$tmp/out.txt"' "$file with $edit reports: $want"
done <<'TABLE'
ADV_Checkwood.txt|10s/PRINT 1 IF=/PRNT 1 IF=/|^ERROR: Series.ADV_Checkwood.txt:10: unknown script word "PRNT"
ADV_Checkwood.txt|10s/ELSE quiet/ELSE quite/|^ERROR: Series.ADV_Checkwood.txt:10: ELSE names the label QUITE
ADV_Checkwood.txt|10s/PRINT 2>/PRINT 3>/|^ERROR: Series.ADV_Checkwood.txt:10: PRINT names the message MSG3
ADV_Checkwood.txt|10s/PRINT 2>/PRINT two>/|^ERROR: Series.ADV_Checkwood.txt:10: "TWO" is not a value
ADV_Checkwood.txt|10s/PRINT 2>/PRINT 2 EXIT 7>/|^ERROR: Series.ADV_Checkwood.txt:10: EXIT 7 leads to a scene that does not exist
ADV_Checkwood.txt|10s/PRINT 2>/PRINT 2 GOTO>/|^ERROR: Series.ADV_Checkwood.txt:10: GOTO lacks a word
ADV_Checkwood.txt|17s/Destination 2/Destination 9/|^ERROR: Series.ADV_Checkwood.txt:15: the gate "Cellar Steps" of scene 1 leads to scene 9, which does not exist
ADV_Checkwood.txt|17s/Destination 2/Destination 0/|^ERROR: Series.ADV_Checkwood.txt:32: scene 2 "Checkwood Cellar" cannot be reached from the start
ADV_Checkwood.txt|21s/RESULT1/RESULT7/|^ERROR: Series.ADV_Checkwood.txt:20: ADDCHAT offers the prompt 1 but .* holds no RESULT1
ADV_Checkwood.txt|24s/PROMPT1/PROMPT4/|^ERROR: Series.ADV_Checkwood.txt:20: ADDCHAT names the message PROMPT1
PLOT_Checkwood.txt|5s/<C !N 1>/<Q !N 1>/|^ERROR: Series.PLOT_Checkwood.txt:5: ELEMENT2: "Q" is no element kind
PLOT_Checkwood.txt|5s/<C !N 1>/<C !N 3>/|^ERROR: Series.PLOT_Checkwood.txt:5: ELEMENT2: !N 3 must name an earlier element
PLOT_Checkwood.txt|5s/<C !N 1>/<C !Q 1>/|^ERROR: Series.PLOT_Checkwood.txt:5: ELEMENT2: "!Q" is no relative criterion
PLOT_Checkwood.txt|5s/<C !N 1>/<C !N>/|^ERROR: Series.PLOT_Checkwood.txt:5: ELEMENT2: !N needs a number
PLOT_Checkwood.txt|4s/Element1/Element9/|^ERROR: Series.PLOT_Checkwood.txt:4: the element ELEMENT9 has no number from 1 to 8
PLOT_Checkwood.txt|4s/<S TOWN>/<S TOW>/|^ERROR: Series.PLOT_Checkwood.txt:4: the criteria word TOW is part of the word TOWN
PLOT_Checkwood.txt|12,13d|^ERROR: Series.PLOT_Checkwood.txt:2: "Lost Bell" has 1 prefab elements but 0 prefabs
PLOT_Checkwood.txt|7s/ELSE done/ELSE gone/|^ERROR: Series.PLOT_Checkwood.txt:7: ELSE names the label GONE
TABLE

# A pending word that the interpreter knows already must come off the list.
printf 'PRINT\n' >"$tmp/pending.txt"
fresh
(cd "$tmp/data" && "$tool" check --pending "$tmp/pending.txt") >"$tmp/out.txt" 2>&1
check '[ $? -eq 1 ]' "a pending word the interpreter knows exits 1"
check 'grep -q "pending.txt: PRINT is in the interpreter now" "$tmp/out.txt"' "and says so"
"$tool" check --pending "$tmp/none.txt" >/dev/null 2>&1
check '[ $? -eq 1 ]' "a missing pending file exits 1"
exit $fail
