#!/usr/bin/env bash
# zorva-sdl under a virtual X server: the main menu's "New Zorva Unit"
# leads into a skirmish whose board is drawn as the isometric map, kept
# with the screenshot key; a few waits, Q gives the skirmish up, a key
# takes the outcome away and Escape leaves the main menu. The picture is kept as sdl_battle.png beside the
# test's build directory for a look.
set -u
bin=$1 data=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xwindow.sh"
xwindow_setup "the battle board check"
cp -r "$data"/. "$tmp"/
# Mecha answer to the roguelike keys: 5 waits, Q gives up.
echo "MECHACONTROL Roguelike" >>"$tmp/zorva.cfg"
xwindow_sdl_drive <<DRIVE
sleep 3
# Down to "New Zorva Unit", into the skirmish, keep the screen, wait a
# few times, give up, then leave.
python3 "$here/lib/xkeys.py" move 400 300 wait 0.5 Down Down Return wait 3 F1 wait 1 5 wait 0.5 5 wait 0.5 shift+q wait 1.5 space wait 1.5 Escape
DRIVE
xwindow_run 60 Demo.bmp bash "$tmp/drive.sh"
check '[ -s "$tmp/Demo.bmp" ]' "the battle board was drawn and kept"
check 'grep -qx "EXIT=0" "$tmp/exit" 2>/dev/null' "the program left the skirmish and the menu and ended with code 0"
if [ -s "$tmp/Demo.bmp" ]; then
  size=$(python3 "$here/lib/bmp2png.py" "$tmp/Demo.bmp" "$bin/sdl_battle.png")
  check '[ "$size" = "800 600" ]' "the screen is 800 x 600 (got $size)"
  # The map zone is a picture (ground, water, walls, units), not a few
  # flat colours, and nothing of it spills left of the zone.
  check 'python3 - "$tmp/Demo.bmp" <<PY
import sys
sys.path.insert(0, "$here/lib")
import bmp2png
w, h, rows = bmp2png.read_bmp(sys.argv[1])
step = len(rows[0]) // w
inside = set()
for y in range(10, 480, 3):
    for x in range(10, 560, 3):
        inside.add(rows[y][x * step:x * step + 3])
left = set(rows[y][x * step:x * step + 3] for y in range(0, 600) for x in range(0, 9))
sys.exit(0 if len(inside) > 40 and len(left) == 1 else 1)
PY' "the map zone holds the isometric picture"
fi
exit $fail
