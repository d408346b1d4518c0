#!/usr/bin/env bash
# zorva-sdl under a virtual X server: the demonstration menu's battle board
# is drawn as the isometric map, kept with the screenshot key, and a key
# leaves it for the menu. The picture is kept as sdl_battle.png beside the
# test's build directory for a look.
set -u
bin=$1 data=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xwindow.sh"
xwindow_setup "the battle board check"
cp -r "$data"/. "$tmp"/
xwindow_sdl_drive <<DRIVE
sleep 3
# Down to "Look at a battle", show it, keep the screen, then leave.
python3 "$here/lib/xkeys.py" move 400 300 wait 0.5 Down Down Down Return wait 2 F1 wait 1 space wait 1 Escape
DRIVE
xwindow_run 60 Demo.bmp bash "$tmp/drive.sh"
check '[ -s "$tmp/Demo.bmp" ]' "the battle board was drawn and kept"
check 'grep -qx "EXIT=0" "$tmp/exit" 2>/dev/null' "the program left the board and ended with code 0"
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
