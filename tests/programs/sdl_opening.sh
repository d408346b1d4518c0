#!/usr/bin/env bash
# zorva-sdl under a virtual X server: after start-up the menu stands over
# the title screen, a random map with mecha on it, and the view glides
# along its path (two screenshots a second apart differ in the map zone);
# Escape ends the program. The first picture is kept as sdl_opening.png
# beside the test's build directory for a look.
set -u
bin=$1 data=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xwindow.sh"
xwindow_setup "the title screen check"
cp -r "$data"/. "$tmp"/
xwindow_sdl_drive <<DRIVE
sleep 2
# The screenshot key until the window is up and has kept a picture (a
# loaded machine may take a while to start the program).
for _ in \$(seq 30); do
  python3 "$here/lib/xkeys.py" F1 wait 0.5
  [ -s Demo.bmp ] && break
done
[ -s Demo.bmp ] && mv Demo.bmp first.bmp
python3 "$here/lib/xkeys.py" wait 1
for _ in \$(seq 10); do
  python3 "$here/lib/xkeys.py" F1 wait 0.5
  [ -s Demo.bmp ] && break
done
[ -s Demo.bmp ] && mv Demo.bmp second.bmp
python3 "$here/lib/xkeys.py" Escape
DRIVE
xwindow_run 60 "first.bmp second.bmp" bash "$tmp/drive.sh"
check '[ -s "$tmp/first.bmp" ] && [ -s "$tmp/second.bmp" ]' "the title screen was drawn and kept twice"
check 'grep -qx "EXIT=0" "$tmp/exit" 2>/dev/null' "Escape ended the program with code 0"
if [ -s "$tmp/first.bmp" ] && [ -s "$tmp/second.bmp" ]; then
  size=$(python3 "$here/lib/bmp2png.py" "$tmp/first.bmp" "$bin/sdl_opening.png")
  check '[ "$size" = "800 600" ]' "the screen is 800 x 600 (got $size)"
  # The map zone is a picture, not a few flat colours, and the view has
  # moved between the two pictures; the menu column beside it has text.
  check 'python3 - "$tmp/first.bmp" "$tmp/second.bmp" <<PY
import sys
sys.path.insert(0, "$here/lib")
import bmp2png
w, h, a = bmp2png.read_bmp(sys.argv[1])
_, _, b = bmp2png.read_bmp(sys.argv[2])
step = len(a[0]) // w
colours = set()
moved = 0
for y in range(10, 480, 3):
    for x in range(10, 560, 3):
        pa = a[y][x * step:x * step + 3]
        colours.add(pa)
        moved += pa != b[y][x * step:x * step + 3]
menu = set(a[y][x * step:x * step + 3] for y in range(170, 450) for x in range(570, 790))
sys.exit(0 if len(colours) > 40 and moved > 500 and len(menu) > 1 else 1)
PY' "the map zone holds the title picture, the view glides, the menu stands beside it"
fi
exit $fail
