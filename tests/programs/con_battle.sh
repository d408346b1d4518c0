#!/usr/bin/env bash
# zorva-con under tmux: the main menu's "New Zorva Unit" leads into a
# skirmish on a generated map; the player's turn shows the board, the
# clock and the mecha's panel; a few waits pass game time; Q gives the
# skirmish up, the outcome waits for a key, and the menu comes back with
# an empty console. Escape there ends the program.
set -u
bin=$1 data=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/tmuxpane.sh"
tmuxpane_setup "the skirmish checks"
# The skirmish buys both sides from the shipped designs.
cp "$data"/Design/*.txt "$tmp/run/Design/"
# Mecha answer to the roguelike keys: 5 waits, Q gives up.
echo "MECHACONTROL Roguelike" >"$tmp/run/zorva.cfg"
tmuxpane_start

check 'wait_for "Start RPG Campaign"' "the main menu shows"
check 'screen | grep -qF "Quellmark Zorva 1.100"' "with the caption"
T send-keys -t zc Down Down Enter
check 'wait_for "goes straight into a"' "a new unit goes into a skirmish"
check 'wait_for "Day 0,"' "the clock shows"
s=$(screen)
check 'grep -qE "PV:[0-9]+" <<<"$s"' "the panel of the player's mecha shows"
echo "$s"
t0=$(screen | grep -o "Day 0, [0-9:]*" | head -1)
T send-keys -t zc 5 5 5 5 5
sleep 1
t1=$(screen | grep -o "Day 0, [0-9:]*" | head -1)
check '[ -n "$t1" ] && [ "$t0" != "$t1" ]' "waiting passes game time ($t0 -> $t1)"
screen
T send-keys -t zc Q
check 'wait_for "Press the space bar"' "giving up ends the skirmish with its outcome"
check 'screen | grep -qE "A draw|You won|The enemy won"' "the outcome is told"
screen
T send-keys -t zc Space
check 'wait_for "Start RPG Campaign"' "the main menu is back"
check '! screen | grep -qF "skirmish"' "its console is empty"
T send-keys -t zc Escape
check 'wait_for "PANE-DONE"' "the program ends"
check 'grep -qx "EXIT=0" "$tmp/exit"' "with code 0"
exit $fail
