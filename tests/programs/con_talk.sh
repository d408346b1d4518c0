#!/usr/bin/env bash
# zorva-con under tmux: a new campaign begins in its first town; the talk
# key and the looker pick the nearest townsperson, the conversation screen
# shows who it is, how they feel and how patient they are, with the
# standard choices; a chat brings a new line and takes game time, and
# Escape says goodbye and gives the map back. The screens are kept beside
# the programs for a look: con_talk.txt.
set -u
bin=$1 data=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/tmuxpane.sh"
tmuxpane_setup "the conversation checks"
cp "$data"/Series/*.txt "$tmp/run/Series/"
cp "$data"/Design/*.txt "$tmp/run/Design/"
echo "MECHACONTROL Roguelike" >"$tmp/run/zorva.cfg"
keys() { for k in "$@"; do T send-keys -t zc "$k"; sleep 0.1; done; }
out="$bin/con_talk.txt"
: >"$out"
keep() { { echo "---- $1"; screen; } >>"$out"; }
tmuxpane_start

check 'wait_for "Start RPG Campaign"' "the main menu shows"
keys Enter
check 'wait_for "Choose a mode."' "a new campaign makes its character first"
keys Enter
check 'wait_for "Choose a gender."' "the easy mode asks the gender"
keys Down Enter
check 'wait_for "Name (empty"' "and the name"
T send-keys -t zc "Tamsin Reed" Enter
check 'wait_for "Day 0,"' "the campaign begins on the map"
keep "the first town"

# The looker starts on the PC ("@"); the nearest townsperson is the
# nearest letter on the map.
read -r dx dy <<<"$(screen | awk '
  NR >= 2 && NR <= 19 {
    row = substr($0, 2, 47)
    for (i = 1; i <= length(row); i++) {
      c = substr(row, i, 1)
      if (c == "@") { px = i; py = NR }
      else if (c ~ /[A-Z]/) { n++; cx[n] = i; cy[n] = NR }
    }
  }
  END {
    best = 999
    for (k = 1; k <= n; k++) {
      ddx = cx[k] - px; ddy = cy[k] - py
      d = (ddx < 0 ? -ddx : ddx); e = (ddy < 0 ? -ddy : ddy)
      if (e > d) d = e
      if (d < best) { best = d; bx = ddx; by = ddy }
    }
    print bx + 0, by + 0
  }')"
keys t
check 'wait_for "Select a character to talk to."' "the talk key asks whom"
while [ "$dx" -ne 0 ] || [ "$dy" -ne 0 ]; do
  k=5
  if [ "$dx" -lt 0 ] && [ "$dy" -lt 0 ]; then k=7; elif [ "$dx" -eq 0 ] && [ "$dy" -lt 0 ]; then k=8
  elif [ "$dx" -gt 0 ] && [ "$dy" -lt 0 ]; then k=9; elif [ "$dx" -lt 0 ] && [ "$dy" -eq 0 ]; then k=4
  elif [ "$dx" -gt 0 ] && [ "$dy" -eq 0 ]; then k=6; elif [ "$dx" -lt 0 ]; then k=1
  elif [ "$dx" -eq 0 ]; then k=2; else k=3; fi
  keys "$k"
  [ "$dx" -lt 0 ] && dx=$((dx + 1)); [ "$dx" -gt 0 ] && dx=$((dx - 1))
  [ "$dy" -lt 0 ] && dy=$((dy + 1)); [ "$dy" -gt 0 ] && dy=$((dy - 1))
done
keep "the looker on the townsperson"
keys Space
check 'wait_for "You start a conversation with"' "the townsperson answers"
check 'wait_for "[Zz]"' "the conversation screen shows the patience"
s=$(screen)
keep "the conversation"
check 'grep -qF "[:)]" <<<"$s"' "and the mood"
check 'grep -q "year old" <<<"$s"' "with who it is"
check 'grep -q "^||Chat " <<<"$s"' "the menu offers a chat"
check 'grep -q "^||Goodbye " <<<"$s"' "and goodbye"
t0=$(grep -o "Day 0, [0-9:]*" <<<"$s" | head -1)
line0=$(sed -n 6,7p <<<"$s")
keys Enter
# The chat has taken its time once the clock shows another second.
for _ in $(seq 300); do
  t1=$(screen | grep -o "Day 0, [0-9:]*" | head -1)
  [ -n "$t1" ] && [ "$t1" != "$t0" ] && break
  sleep 0.1
done
sleep 0.5
s=$(screen)
keep "after a chat"
line1=$(sed -n 6,7p <<<"$s")
check '[ -n "$t1" ] && [ "$t0" != "$t1" ]' "a chat takes game time ($t0 -> $t1)"
check '[ "$line0" != "$line1" ]' "and the NPC says something new"
keys Escape
for _ in $(seq 300); do screen | grep -qF "[Zz]" || break; sleep 0.1; done
keep "after goodbye"
check '! screen | grep -qF "[Zz]"' "goodbye closes the conversation"
check 'screen | grep -q "@"' "and the map is back"
exit $fail
