#!/usr/bin/env bash
# zorva-sdl under a virtual X server: a whole game of team mode
# (teamgame_whole_game). A new unit is named, two mecha are bought, two
# characters are made with the creator (the portrait step included) and
# hired, each mecha gets its pilot, and both go into a skirmish on a
# generated map where the pilots hold their ground until one side is
# beaten (or give up if the fight drags on); the outcome waits for a key,
# the pay shows in the headquarters, the quit key leaves them and saves the
# unit, which is loaded again from the main menu and left at once,
# unchanged. Each step waits for what the program says it shows
# (ZORVA_SCREENTEXT: the keys taken, the open menu, the console).
# Screenshots of the headquarters, the battle board, its end, the pay and
# the loaded unit are kept as sdl_hq_*.png beside the test's build
# directory for a look.
set -u
bin=$1 data=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xwindow.sh"
xwindow_setup "the team-mode check"
cp -r "$data"/. "$tmp"/
mkdir -p "$tmp/SaveGame"
# Mecha answer to the roguelike keys: 5 waits, shift+q gives up.
echo "MECHACONTROL Roguelike" >>"$tmp/zorva.cfg"
xwindow_drive ZORVA_SCREENTEXT=screen.txt ZORVA_SCREENSHOT=shot.bmp zorva-sdl <<DRIVE
teamgame_whole_game
python3 "$here/lib/xkeys.py" Escape
DRIVE
xwindow_run 300 "hq.bmp loaded.bmp" bash "$tmp/drive.sh"
teamgame_whole_checks sdl_hq
for s in hq battle end pay loaded; do
  [ -s "$bin/sdl_hq_$s.png" ] && check '[ "$(python3 "$here/lib/bmp2png.py" "$tmp/$s.bmp" /dev/null)" = "800 600" ]' "the $s screen is 800 x 600"
done
# The battle board is a picture (ground, water, walls, units), not a few
# flat colours.
if [ -s "$tmp/battle.bmp" ]; then
  check 'map_picture "$tmp/battle.bmp"' "the battle board holds the isometric picture"
fi
exit $fail
