#!/usr/bin/env bash
# zorva-con under tmux: a new campaign begins in its first town; the talk
# key and the looker pick Pell Ashdown, the pilot who lost her lance. The
# conversation screen shows who she is, how she feels and how patient she
# is, with the standard choices and her own; a chat brings a new line and
# takes game time; asking her to ride along makes her offer to join, and
# asking her to join gets her answer; chatting on (talking to her again
# when her patience is spent) brings a rumour; goodbye gives the map back.
# The screens are kept beside the programs for a look: con_talk.txt.
set -u
bin=$1 data=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/tmuxpane.sh"
. "$here/lib/talk.sh"
tmuxpane_setup "the conversation checks"
cp "$data"/Series/*.txt "$tmp/run/Series/"
cp "$data"/Design/*.txt "$tmp/run/Design/"
echo "MECHACONTROL Roguelike" >"$tmp/run/zorva.cfg"
keys() { for k in "$@"; do T send-keys -t zc "$k"; sleep 0.1; done; }
out="$bin/con_talk.txt"
: >"$out"
keep() { { echo "---- $1"; screen; } >>"$out"; }
clock() { screen | grep -o "Day 0, [0-9:]*" | head -1; }
open() { screen | grep -qF "[Zz]"; }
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

# The townspeople are the letters on the map; the looker starts on the PC
# ("@") and names what it stands on in the panel on the right.
people=$(screen | awk '
  NR >= 2 && NR <= 19 {
    row = substr($0, 2, 47)
    for (i = 1; i <= length(row); i++) {
      c = substr(row, i, 1)
      if (c == "@") { px = i; py = NR }
      else if (c ~ /[A-Z]/) { n++; cx[n] = i; cy[n] = NR }
    }
  }
  END {
    for (k = 1; k <= n; k++) {
      ddx = cx[k] - px; ddy = cy[k] - py
      d = (ddx < 0 ? -ddx : ddx); e = (ddy < 0 ? -ddy : ddy)
      if (e > d) d = e
      print d, ddx, ddy
    }
  }' | sort -n | cut -d" " -f2-)
# Moves the looker by (dx, dy) with the keypad digits.
look_to() {
  local dx=$1 dy=$2 k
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
}
pell=""
while read -r dx dy; do
  [ -n "$dx" ] || continue
  keys t
  wait_for "Select a character to talk to." || break
  look_to "$dx" "$dy"
  if wait_for "Pell Ashdown"; then pell="$dx $dy"; break; fi
  keys Escape
  wait_for "Talking cancelled." || break
done <<<"$people"
check '[ -n "$pell" ]' "the looker finds Pell Ashdown among the townspeople"
keep "the looker on Pell Ashdown"
keys Space
check 'wait_for "You start a conversation with Pell Ashdown."' "she answers"
check 'wait_for "[Zz]"' "the conversation screen shows the patience"
s=$(screen)
keep "the conversation"
check 'grep -qF "[:)]" <<<"$s"' "and the mood"
check 'grep -q "year old Female Mecha Pilot" <<<"$s"' "with who she is"
check 'grep -q "^||Chat " <<<"$s"' "the menu offers a chat"
check 'grep -q "^||Goodbye " <<<"$s"' "and goodbye"
check 'grep -q "^||Ride with me. " <<<"$s"' "and her own choice"
check '[ "$(talk_selected)" = Chat ]' "the bar stands on the first choice"

t0=$(clock)
line0=$(talk_line)
talk_pick Chat
# The chat has taken its time once the clock shows another second.
for _ in $(seq 300); do t1=$(clock); [ -n "$t1" ] && [ "$t1" != "$t0" ] && break; sleep 0.1; done
sleep 0.5
keep "after a chat"
line1=$(talk_line)
check '[ -n "$t1" ] && [ "$t0" != "$t1" ]' "a chat takes game time ($t0 -> $t1)"
check '[ "$line0" != "$line1" ]' "and the NPC says something new"

# Her own choice: she offers to ride along, and the menu offers Join.
check 'talk_pick "Ride with me."' "the menu takes her choice"
line2=$(talk_next_line "$line1")
keep "after asking her to ride along"
check 'screen | grep -q "^||Join "' "she would join now: the menu offers Join"
check 'talk_pick Join' "the menu takes Join"
answers=$(for k in JOIN_REFUSE JOIN_BUSY JOIN_JOIN JOIN_NOPOINT; do talk_message "$data" "$k"; done)
line3=$(talk_next_line "$line2")
keep "after asking her to join"
check 'grep -qxF -- "$line3" <<<"$answers"' "she answers the request to join ($line3)"

# Chatting on brings a rumour; when her patience is spent she is talked to
# again (and then bears one exchange at a time).
rumour=""
line=$line3
for _ in $(seq 12); do
  if ! open; then
    keep "her patience spent"
    keys t
    wait_for "Select a character to talk to." || break
    look_to $pell
    keys Space
    wait_for "[Zz]" || break
    line=$(talk_line)
  fi
  t0=$(clock)
  talk_pick Chat || break
  for _ in $(seq 300); do t1=$(clock); [ -n "$t1" ] && [ "$t1" != "$t0" ] && break; sleep 0.1; done
  sleep 0.5
  open || continue
  line=$(talk_line)
  while read -r lead; do
    case "$line" in "$lead "*) rumour=$line ;; esac
  done < <(talk_leadins "$data")
  [ -n "$rumour" ] && break
done
keep "a rumour"
check '[ -n "$rumour" ]' "a chat passes a rumour on ($rumour)"

talk_pick Goodbye
for _ in $(seq 300); do open || break; sleep 0.1; done
keep "after goodbye"
check '! open' "goodbye closes the conversation"
check 'screen | grep -q "@"' "and the map is back"
exit $fail
