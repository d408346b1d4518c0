#!/usr/bin/env bash
# zorva-con under tmux: through a new unit's headquarters into a skirmish
# (teamgame_to_battle, the unit's one mecha bought from the design below),
# the player's mecha opens its inventory screen: a ration in
# the inventory, '/' over to the equipment, the war pick taken off and
# equipped again, dropped on the map and picked up with the get key, and
# the ration eaten, which closes the screen at once.
# The screens are kept as con_inventory.txt beside the programs.
set -u
bin=$1 data=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/tmuxpane.sh"
tmuxpane_setup "the inventory checks"
# The unit and the enemy buy this one design: the line mecha with a ration bar in its
# inventory.
cp "$here/lib/wardens.txt" "$tmp/run/Design/Wardens.txt"
echo "MECHACONTROL Roguelike" >"$tmp/run/zorva.cfg"
tmuxpane_start
keep() { { echo "---- $1"; screen; } >>"$bin/con_inventory.txt"; }
rm -f "$bin/con_inventory.txt"

check 'wait_for "Start RPG Campaign"' "the main menu shows"
check 'teamgame_to_battle 0' "the skirmish board shows"
keep "the board"
T send-keys -t zc i
check 'wait_for "Ration Bar  (2)"' "the inventory screen opens with the ration"
keep "the inventory"
T send-keys -t zc /
check 'wait_for "War Pick [Hand]"' "'/' shows the equipment with the war pick in its hand"
keep "the equipment"
# Hand everything over, Drop everything, the rifle, the pick.
T send-keys -t zc Down Down Down Enter
check 'wait_for "Take off War Pick"' "the pick's action menu offers taking it off"
keep "the war pick's actions"
T send-keys -t zc Enter
check 'wait_for "You take off War Pick."' "the pick is taken off"
T send-keys -t zc /
check 'wait_for "War Pick  (DC:80)"' "and lies in the inventory"
keep "the pick in the inventory"
T send-keys -t zc b
check 'wait_for "Equip War Pick"' "its menu offers equipping it"
T send-keys -t zc Enter
check 'wait_for "Hand"' "the slot menu offers the mount and the hands"
keep "the slots"
# The mount comes first; the pick goes into the first hand.
T send-keys -t zc Down Enter
check 'wait_for "You equip War Pick."' "the pick is in a hand again"
T send-keys -t zc /
check 'wait_for "War Pick [Hand]"' "as the equipment shows"
T send-keys -t zc Down Down Down Enter
check 'wait_for "Drop it"' "the menu offers dropping it"
T send-keys -t zc Down Enter
check 'wait_for "You drop War Pick."' "the pick is dropped"
keep "after the drop"
T send-keys -t zc Escape
sleep 0.5
T send-keys -t zc ,
check 'wait_for "You pick up War Pick."' "the get key picks it up again"
keep "after the get key"
T send-keys -t zc i
check 'wait_for "War Pick  (DC:80)"' "the pick is back in the inventory"
T send-keys -t zc a
check 'wait_for "Eat it"' "the ration's menu offers eating it"
keep "the ration's actions"
T send-keys -t zc Enter
check 'wait_for "eats Ration Bar."' "the pilot eats"
sleep 0.5
check '! screen | grep -qF "Equip "' "and the screen is closed"
keep "after eating"
T send-keys -t zc Q
check 'wait_for "Press the space bar"' "the skirmish is given up"
check 'teamgame_leave' "the main menu is back"
tmuxpane_quit
exit $fail
