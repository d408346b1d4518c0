#!/usr/bin/env bash
# zorva-sdl's map editor under a virtual X server, with keys and the mouse:
# reached from the menu, water painted by key and by clicks on the map, the
# map saved into Series, the board filled, the saved map loaded again from
# the file menu, and back to the menu. Two pictures are kept beside the
# programs for a look: sdl_mapedit.png (the painted map) and
# sdl_mapedit_loaded.png (the map loaded again).
set -u
bin=$1 data=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xwindow.sh"
xwindow_setup "the map editor check"
cp -r "$data"/. "$tmp"/
rm -f "$tmp"/Series/MAP_*.txt
xwindow_drive ZORVA_SCREENTEXT=screen.txt ZORVA_SCREENSHOT=shot.bmp zorva-sdl <<DRIVE
# Each step waits until the program has taken its keys and clicks.
await_text "Edit Map"
# Down to "Edit Map" and into the editor.
press move 700 580 Down Down Down Down Down
await_line "^menu> Edit Map"
press Return
# Water (pen 4) on the corner square and two more down the map's diagonal
# by key; then three clicks beside the cursor, which the view keeps in the
# middle of the map zone (its square's centre at 317, 292): one square east
# of it twice, then one south.
press bracketright bracketright bracketright space Down space Down space
press click 349 308 click 349 308 click 285 308
shot painted.bmp
# Save as "pond" (the editor adds MAP_ and .txt).
press shift+s p o n d Return
await Series/MAP_pond.txt && cp Series/MAP_pond.txt saved.txt
# Back to open ground, fill the map, load the pond again.
press bracketleft bracketleft bracketleft shift+c
press shift+l Return
shot loaded.bmp
press shift+s a g a i n Return
await Series/MAP_again.txt && cp Series/MAP_again.txt again.txt
press shift+q
await_text "Edit Map"
python3 "$here/lib/xkeys.py" Escape
DRIVE
xwindow_run 240 "painted.bmp saved.txt loaded.bmp again.txt" bash "$tmp/drive.sh"
check '[ -s "$tmp/painted.bmp" ]' "the editor's screen was drawn and kept"
check '[ -s "$tmp/saved.txt" ]' "the map was saved as Series/MAP_pond.txt"
check 'grep -qx "EXIT=0" "$tmp/exit" 2>/dev/null' "Q left the editor and Escape ended the program with code 0"
# The water squares of a saved record, "X,Y" in map order.
water() {
  python3 - "$1" <<'PY'
import sys
lines = open(sys.argv[1]).read().split("\n")
squares, n, i = [], 0, 3
while lines[i] != "***":
    for k in range(int(lines[i])):
        if lines[i + 1] == "4":
            squares.append("%d,%d" % ((n + k) % 50 + 1, (n + k) // 50 + 1))
    n += int(lines[i])
    i += 2
print(" ".join(squares))
PY
}
if [ -s "$tmp/saved.txt" ]; then
  got=$(water "$tmp/saved.txt")
  check '[ "$got" = "1,1 2,2 3,3 4,3 5,3 5,4" ]' \
    "three squares painted by key, three by the mouse (water at: $got)"
fi
if [ -s "$tmp/again.txt" ] && [ -s "$tmp/saved.txt" ]; then
  check 'cmp -s "$tmp/saved.txt" "$tmp/again.txt"' "the loaded map is the saved one"
fi
if [ -s "$tmp/painted.bmp" ]; then
  size=$(python3 "$here/lib/bmp2png.py" "$tmp/painted.bmp" "$bin/sdl_mapedit.png")
  check '[ "$size" = "800 600" ]' "the screen is 800 x 600 (got $size)"
fi
[ -s "$tmp/loaded.bmp" ] && python3 "$here/lib/bmp2png.py" "$tmp/loaded.bmp" "$bin/sdl_mapedit_loaded.png" >/dev/null
exit $fail
