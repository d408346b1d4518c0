#!/usr/bin/env bash
# zorva-con draws a battle board under tmux: terrain, units of every side,
# the mecha's information panel and the clock; a key leaves it.
set -u
bin=$1 data=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/tmuxpane.sh"
tmuxpane_setup "the battle board checks"
tmuxpane_start

check 'wait_for "Look at a battle"' "the demonstration menu offers the battle"
T send-keys -t zc Down Down Down
check 'wait_for "Shows a battle board"' "the battle item is selected"
T send-keys -t zc Enter
check 'wait_for "Day 0, 01:01:40"' "the clock shows"
check 'wait_for "Kestrel"' "the panel names the mecha"
s=$(screen)
row() { sed -n "$1p" <<<"$s"; }
check '[[ "$(row 11)" == "|.=..........=....@"* ]]' "the only player unit is drawn as @ at its tile"
check '[[ "$(row 6)" == *"R...#######"* ]]' "the enemy raider and the forest show"
check '[[ "$(row 8)" == "|.......###+###"* ]]' "the building wall and its threshold show"
check 'grep -qF "Ilsa Varn" <<<"$s"' "the panel names the pilot"
check 'grep -qF "+B+" <<<"$s"' "the module diagram shows body and arms"
check 'grep -qF "Walk (0dpr)" <<<"$s"' "the move line shows"
check 'grep -qE "MV:[+-][0-9]+ " <<<"$s"' "the ratings show"
echo "$s"
T send-keys -t zc Space
check 'wait_for "Say hello"' "a key leaves the board for the menu"
T send-keys -t zc Escape
check 'wait_for "PANE-DONE"' "the program ends"
check 'grep -qx "EXIT=0" "$tmp/exit"' "with code 0"
exit $fail
