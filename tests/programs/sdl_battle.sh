#!/usr/bin/env bash
# zorva-sdl under a virtual X server: a new unit's headquarters send its one
# mecha into a skirmish (teamgame_to_battle), whose board is drawn as the
# isometric map; a few waits pass, Q gives the skirmish up, the outcome is
# told, a key takes it away, the headquarters tell the pay, and their Exit
# brings the main menu back with an empty console; Escape leaves. Each
# step waits for what the program says it shows (ZORVA_SCREENTEXT) rather
# than for a fixed time. The battle board is kept as sdl_battle.png beside
# the test's build directory for a look.
set -u
bin=$1 data=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xwindow.sh"
xwindow_setup "the battle board check"
cp -r "$data"/. "$tmp"/
# Mecha answer to the roguelike keys: 5 waits, Q gives up.
echo "MECHACONTROL Roguelike" >>"$tmp/zorva.cfg"
xwindow_drive ZORVA_SCREENTEXT=screen.txt ZORVA_SCREENSHOT=shot.bmp zorva-sdl <<DRIVE
await_text "New Zorva Unit"
teamgame_to_battle && cp screen.txt into.txt && shot Demo.bmp
press 5 5 5
shot waited.bmp
press shift+q
await_line "You won|The enemy won|A draw" && cp screen.txt outcome.txt
teamgame_leave && cp screen.txt back.txt
python3 "$here/lib/xkeys.py" Escape
DRIVE
xwindow_run 90 "Demo.bmp back.txt" bash "$tmp/drive.sh"
check '[ -s "$tmp/into.txt" ] && ! grep -q "^menu" "$tmp/into.txt"' "Enter Combat in the headquarters goes into a skirmish"
check 'grep -qE "You won|The enemy won|A draw" "$tmp/outcome.txt" 2>/dev/null' "giving up ends it with its outcome"
check '[ -s "$tmp/back.txt" ] && ! grep -q "^console" "$tmp/back.txt"' "the main menu is back with an empty console"
check '[ -s "$tmp/Demo.bmp" ]' "the battle board was drawn and kept"
check 'grep -qx "EXIT=0" "$tmp/exit" 2>/dev/null' "the program left the skirmish, the headquarters and the menu and ended with code 0"
[ -s "$tmp/failed.txt" ] && { echo "FAILED:"; cat "$tmp/failed.txt"; fail=1; }
if [ -s "$tmp/Demo.bmp" ]; then
  size=$(python3 "$here/lib/bmp2png.py" "$tmp/Demo.bmp" "$bin/sdl_battle.png")
  check '[ "$size" = "800 600" ]' "the screen is 800 x 600 (got $size)"
  # The map zone is a picture (ground, water, walls, units), not a few
  # flat colours, and nothing of it spills left of the zone.
  check 'map_picture "$tmp/Demo.bmp" edge' "the map zone holds the isometric picture"
fi
exit $fail
