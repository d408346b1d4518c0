#!/usr/bin/env bash
# zorva-con under tmux: a whole game of team mode. "New Zorva Unit" names
# the unit and opens the headquarters; two mecha are bought from the
# shipped designs, two characters are made with the creator and hired, each
# mecha gets its pilot, and both go into a skirmish on a generated map,
# where the player waits and attacks until one side is beaten (or gives up
# if the fight drags on). The outcome waits for a key, the pay shows in the
# headquarters, Exit saves the unit, and the unit loaded again from the
# main menu is left unchanged. Escape there ends the program. The screens
# are printed for a look.
set -u
bin=$1 data=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/tmuxpane.sh"
tmuxpane_setup "the team-mode checks"
cp "$data"/Design/*.txt "$tmp/run/Design/"
cp "$data"/Series/*.txt "$tmp/run/Series/" 2>/dev/null
# Mecha answer to the roguelike keys: 5 waits, a attacks, Q gives up.
echo "MECHACONTROL Roguelike" >"$tmp/run/zorva.cfg"
tmuxpane_start
k() { T send-keys -t zc "$@"; sleep 0.3; }

check 'wait_for "Start RPG Campaign"' "the main menu shows"
k Down Down Enter
check 'wait_for "Name of the new unit"' "a new unit asks for its name"
k "Iron Wolves" Enter
check 'wait_for "Examine Characters"' "the headquarters open"
check 'screen | grep -qF "\$250000"' "with the starting credits"
# Purchase Hardware, Beasts.txt, the Rask Prowler, buy; again the Grenfang Brute.
k Down Down Enter
check 'wait_for "Beasts.txt"' "the design files are offered"
k Down Enter
check 'wait_for "RP-4 Rask Prowler"' "the designs of the file, sorted by designation"
k Down Enter
check 'wait_for "Buy Rask Prowler for \$106672"' "the price is asked"
k Enter
k Enter
k Enter
k Enter
check 'wait_for "You bought the Grenfang Brute."' "both are bought"
k Escape
check 'wait_for "\$40353"' "the credits are down by both prices"
screen
# Two characters made with the creator, each saved to its own file.
k Down Down Enter
check 'wait_for "Easy mode"' "the character creator opens"
k Enter
k Down Enter
k "Ilka Morrow" Enter
check 'wait_for "Ilka Morrow has been saved."' "the first character is saved"
k Enter
k Enter
k Enter
k "Oren Vask" Enter
check 'wait_for "Oren Vask has been saved."' "the second character is saved"
# Hire Character: both files, each confirmed.
k Up Enter
check 'wait_for "CHAIlka Morrow.txt"' "the character files are offered"
k Enter
check 'wait_for "Hire Character"' "the character is shown with the question"
k Enter
k Enter
k Enter
k Enter
check 'screen | grep -qE "^  Oren Vask"' "both are in the unit"
[ ! -e "$tmp/run/SaveGame/CHAIlka%20Morrow.txt" ] || { echo "FAILED: the hired character's file is gone"; fail=1; }
# Examine Mecha: each mecha gets its pilot.
k Up Up Enter
k Enter
k Enter
k Enter
k Down Down Down Enter
k Down Enter
k Enter
k Down Enter
k Down Down Down Enter
k Escape
check 'wait_for "Grenfang Brute (Oren Vask)"' "both mecha have their pilots"
check 'screen | grep -qF "Rask Prowler (Ilka Morrow)"' "the first too"
screen
# Enter Combat, Hard (enemies enough to come quickly), both mecha.
k Down Down Down Down Enter
check 'wait_for "SELECT DIFFICULTY LEVEL"' "the difficulty is asked"
k Down Down Enter
check 'wait_for "SELECT MECHA"' "then the mecha to send"
k Enter
k Enter
check 'wait_for "Day 0,"' "the battle board and clock show"
s=$(screen)
check 'grep -qE "PV:[0-9]+" <<<"$s"' "the panel of the player's mecha shows"
echo "$s"
# One key at a time, each only while the battle goes on, so that none is
# left over for the screens after it.
ended=0
over() { screen | grep -qF "Press the space bar"; }
for _ in $(seq 60); do
  for _ in $(seq 15); do
    over && { ended=1; break; }
    T send-keys -t zc 5
    sleep 0.05
  done
  [ $ended = 1 ] && break
  over && { ended=1; break; }
  k a
  over && { ended=1; break; }
  k Enter
done
if [ $ended = 0 ]; then
  echo "the fight dragged on: giving up"
  k Q
fi
check 'wait_for "Press the space bar"' "the skirmish ends with its outcome"
check 'screen | grep -qE "A draw|You won|The enemy won"' "the outcome is told"
screen
k Space
check 'wait_for "The unit earned"' "back in the headquarters with the pay"
screen
# The quit key is Exit here.
k Q
check 'wait_for "Start RPG Campaign"' "Exit leaves the headquarters"
saved=$(cat "$tmp/run/SaveGame/QMUIron%20Wolves.txt")
check '[ -n "$saved" ]' "the unit file was written"
check 'grep -qF "name <Iron Wolves>" <<<"$saved"' "under the unit's name"
# Load Zorva Unit (the menu still stands on New Zorva Unit): the file
# menu, the headquarters, Exit at once.
k Down Enter
check 'wait_for "QMUIron Wolves.txt"' "the unit files are offered"
k Enter
check 'wait_for "Examine Characters"' "the loaded unit's headquarters"
check 'screen | grep -qF "\$$(grep -o "^0 4 2 [0-9]*" "$tmp/run/SaveGame/QMUIron%20Wolves.txt" | cut -d" " -f4)"' "with the credits the file holds"
screen
k Up Enter
check 'wait_for "Start RPG Campaign"' "and back"
check '[ "$(cat "$tmp/run/SaveGame/QMUIron%20Wolves.txt")" = "$saved" ]' "the unit saved again is the same file"
tmuxpane_quit
exit $fail
