#!/usr/bin/env bash
# zorva-con under tmux: a purchase in a shop. With the debug keys on, the
# typed script line of a skirmish ("#", the skirmish reached through the
# headquarters by teamgame_to_battle) opens a stand-in shop (DEBUGSHOP):
# the shop menu, the ware list with prices, the buy dialogue, the purchase
# told in the console and the money shown falling. Q then gives the
# skirmish up, the headquarters are left for the main menu, and Escape ends
# the program.
set -u
bin=$1 data=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/tmuxpane.sh"
tmuxpane_setup "the shop checks"
cp "$data"/Design/*.txt "$tmp/run/Design/"
printf 'MECHACONTROL Roguelike\nCHEAT_DEBUGKEYS yes\n' >"$tmp/run/zorva.cfg"
tmuxpane_start

check 'wait_for "Start RPG Campaign"' "the main menu shows"
check 'teamgame_to_battle' "the skirmish starts"
T send-keys -t zc '#'
sleep 0.5
T send-keys -t zc -l 'DEBUGSHOP 5000 4 11'
T send-keys -t zc Enter
check 'wait_for "Browse wares"' "the shop menu opens"
check 'screen | grep -qF "Leave the shop"' "with its way out"
# The pilot's money, shown at the foot of the shop: her own and the 5000
# the shop line gave her.
money() { screen | grep -oE '[$][0-9]+ *$' | tail -1 | tr -dc 0-9; }
m0=$(money)
check '[ -n "$m0" ] && [ "$m0" -ge 5000 ]' "the customer's money is shown (\$$m0)"
echo "---- the shop menu"; screen
T send-keys -t zc Enter
check 'wait_for " \$"' "the ware list shows prices"
echo "---- the wares"; screen
T send-keys -t zc Enter
check 'wait_for "Buy "' "the buy dialogue offers the ware"
echo "---- the buy dialogue"; screen
T send-keys -t zc Enter
check 'wait_for "You bought the"' "the purchase is told"
s=$(screen)
echo "---- after the purchase"; echo "$s"
m1=$(money)
check '[ -n "$m1" ] && [ "$m1" -lt "${m0:-0}" ]' "the money went down (\$$m1)"
T send-keys -t zc Escape
sleep 0.5
T send-keys -t zc Escape
check 'wait_for "Day 0,"' "the shop closes onto the board"
T send-keys -t zc Q
check 'wait_for "Press the space bar"' "the skirmish is given up"
check 'teamgame_leave' "the main menu is back"
tmuxpane_quit
exit $fail
