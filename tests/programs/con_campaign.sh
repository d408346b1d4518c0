#!/usr/bin/env bash
# zorva-con under tmux: a new campaign from the main menu (the creator's
# easy mode makes its pilot), the first town, Harrowgate, on the screen
# with its opening lines; the pilot walks the streets, step by step along
# the floor the map shows, up to the nearest townsperson, and walking on
# into them starts a conversation (the person's panel, the standard
# choices and their own); a chat is held and goodbye gives the map back;
# a few more steps, then Q leaves for the main menu. The screens are kept
# beside the programs for a look: con_campaign.txt.
set -u
bin=$1 data=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/tmuxpane.sh"
. "$here/lib/talk.sh"
. "$here/lib/campaign.sh"
tmuxpane_setup "the campaign checks"
cp "$data"/Series/*.txt "$tmp/run/Series/"
cp "$data"/Design/*.txt "$tmp/run/Design/"
echo "MECHACONTROL Roguelike" >"$tmp/run/zorva.cfg"
out="$bin/con_campaign.txt"
: >"$out"
keep() { { echo "---- $1"; screen; } >>"$out"; }
open() { screen | grep -qF "[Zz]"; }
tmuxpane_start

check 'wait_for "Start RPG Campaign"' "the main menu shows"
T send-keys -t zc Enter
check 'wait_for "Choose a mode."' "a new campaign makes its pilot first"
T send-keys -t zc Enter
check 'wait_for "Choose a gender."' "in easy mode, the gender"
T send-keys -t zc Down Enter
check 'wait_for "Name (empty"' "and the name"
T send-keys -t zc "Wren Hollis" Enter
check 'wait_for "Day 0,"' "the campaign begins on the map"
check 'wait_for "Harrowgate. Foundry stacks smoke"' "in Harrowgate, with its opening lines"
check 'screen | grep -qF "Wren Hollis"' "the pilot's panel names her"
keep "the first town"

# Up the street to the nearest townsperson, then one step more into them.
start=$(campaign_at) t_start=$(campaign_clock) steps=0 talked=""
for _ in $(seq 80); do
  s=$(screen)
  if grep -qF "You start a conversation with" <<<"$s"; then talked=yes; break; fi
  step=$(campaign_step "$s")
  case "$step" in
    none) campaign_walk 5 || break ;;
    talk*) campaign_walk "${step#talk }" || break ;;
    *) campaign_walk "$step" || break; steps=$((steps + 1)) ;;
  esac
  open && { talked=yes; break; }
done
wait_for "[Zz]" >/dev/null
keep "the walk and the conversation"
who=$(screen | grep -o "You start a conversation with [^.]*" | tail -1 | sed 's/You start a conversation with //')
check '[ -n "$talked" ] && [ -n "$who" ]' "walking into a townsperson starts a conversation ($who)"
check '[ "$steps" -ge 1 ] && [ "$(campaign_clock)" != "$t_start" ]' "after a walk through the streets ($steps steps from $start, $t_start -> $(campaign_clock))"
check 'screen | grep -q "^||Chat "' "the conversation offers a chat"
check 'screen | grep -q "^||Goodbye "' "and goodbye"
check 'screen | grep -q "year old"' "beside the person's panel"
line0=$(talk_line)
check 'talk_pick Chat' "a chat is held"
for _ in $(seq 50); do [ "$(talk_line)" != "$line0" ] && break; open || break; sleep 0.1; done
keep "after a chat"
if open; then
  check 'talk_pick Goodbye' "goodbye is chosen"
fi
for _ in $(seq 300); do open || break; sleep 0.1; done
check '! open' "the conversation closes"
check 'wait_for "@"' "and the map is back"

# A few steps more about the town.
here_at=$(campaign_at) t0=$(campaign_clock) moved=0
for d in 4 4 4 6 6 6 8 8 2 2; do
  campaign_walk "$d" || break
  moved=$((moved + 1))
done
keep "walking on"
check '[ "$moved" -ge 5 ] && [ "$(campaign_clock)" != "$t0" ] && [ "$(campaign_at)" != "$here_at" ]' "the pilot walks on ($here_at -> $(campaign_at), $t0 -> $(campaign_clock))"
T send-keys -t zc Q
check 'wait_for "Load RPG Campaign"' "Q leaves the campaign for the main menu"
check '[ -s "$tmp/run/SaveGame/RPGWren%20Hollis.txt" ]' "which was saved at its start"
tmuxpane_quit
exit $fail
