#!/usr/bin/env bash
# zorva-win under a virtual X server: a whole game of team mode
# (teamgame_whole_game), the same as the graphical program's: a new unit,
# two mecha bought, two characters made with the creator and hired, each
# mecha its pilot, both in a skirmish on "Hard" until one side is beaten
# (or given up if the fight drags on), the outcome, the pay, Exit saving
# the unit, the unit loaded again and left unchanged. Each step waits for
# the rows the window shows (ZORVA_SCREENTEXT). The screens are kept as
# win_hq_*.png beside the test's build directory for a look.
set -u
bin=$1 data=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xwindow.sh"
xwindow_setup "the team-mode check"
mkdir -p "$tmp/Design" "$tmp/Series" "$tmp/GameData" "$tmp/SaveGame"
cp "$data"/GameData/*.txt "$tmp/GameData/"
cp "$data"/Design/*.txt "$tmp/Design/"
cp "$data"/Series/*.txt "$tmp/Series/" 2>/dev/null
# Mecha answer to the roguelike keys: 5 waits, shift+q gives up.
echo "MECHACONTROL Roguelike" >"$tmp/zorva.cfg"
xwindow_drive ZORVA_SCREENSHOT=shot.bmp ZORVA_SCREENTEXT=screen.txt zorva-win <<DRIVE
await_text "Start RPG Campaign"
teamgame_whole_game
python3 "$here/lib/xkeys.py" Escape
DRIVE
xwindow_run 300 "hq.bmp loaded.bmp" bash "$tmp/drive.sh"
teamgame_whole_checks win_hq
check 'grep -qE "PV:[0-9]+" "$tmp/battle.txt" 2>/dev/null' "the board shows the panel of the player's mecha"
exit $fail
