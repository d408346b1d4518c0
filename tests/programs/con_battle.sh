#!/usr/bin/env bash
# zorva-con under tmux: a new unit's headquarters send its one mecha into a
# skirmish on a generated map (teamgame_to_battle); the player's turn shows
# the board, the clock and the mecha's panel; a few waits pass game time;
# Q gives the skirmish up, the outcome waits for a key, the headquarters
# tell the pay, and their Exit brings the main menu back with an empty
# console. Escape there ends the program.
set -u
bin=$1 data=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/tmuxpane.sh"
tmuxpane_setup "the skirmish checks"
# The unit buys its mecha, and the enemy its forces, from the shipped designs.
cp "$data"/Design/*.txt "$tmp/run/Design/"
# Mecha answer to the roguelike keys: 5 waits, Q gives up.
echo "MECHACONTROL Roguelike" >"$tmp/run/zorva.cfg"
tmuxpane_start

check 'wait_for "Start RPG Campaign"' "the main menu shows"
check 'screen | grep -qF "Quellmark Zorva 1.100"' "with the caption"
check 'teamgame_to_battle' "Enter Combat in the headquarters goes into a skirmish"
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
check 'teamgame_leave' "the headquarters tell the pay and Exit leaves them for the main menu"
check '! screen | grep -qF "The unit earned"' "its console is empty"
tmuxpane_quit
exit $fail
