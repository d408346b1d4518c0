#!/usr/bin/env bash
# zorva-sdl under a virtual X server: the main menu's "New Zorva Unit"
# leads into a skirmish whose board is drawn as the isometric map; a few
# waits pass, Q gives the skirmish up, the outcome is told, a key takes it
# away and the main menu is back with an empty console; Escape leaves. Each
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
press move 400 300 Down Down
await_line "^menu> New Zorva Unit" && press Return
await_text "goes straight into a" && cp screen.txt into.txt && shot Demo.bmp
press 5 5 5
shot waited.bmp
press shift+q
await_line "You won|The enemy won|A draw" && cp screen.txt outcome.txt
press space
await_text "New Zorva Unit" && cp screen.txt back.txt
python3 "$here/lib/xkeys.py" Escape
DRIVE
xwindow_run 90 "Demo.bmp back.txt" bash "$tmp/drive.sh"
check 'grep -qF "Your lance deploys" "$tmp/into.txt" 2>/dev/null' "a new unit goes into a skirmish"
check 'grep -qE "You won|The enemy won|A draw" "$tmp/outcome.txt" 2>/dev/null' "giving up ends it with its outcome"
check '[ -s "$tmp/back.txt" ] && ! grep -q "^console" "$tmp/back.txt"' "the main menu is back with an empty console"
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
