#!/usr/bin/env bash
# zorva-win's map editor under a virtual X server, by key: reached from the
# menu, water painted, the map saved into Series, the board filled, the
# saved map loaded again from the file menu and saved once more under
# another name (the two files are the same), and back to the menu. The
# window with the loaded map is kept as win_mapedit.png beside the programs.
set -u
bin=$1 data=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xwindow.sh"
xwindow_setup "the map editor check of zorva-win"
mkdir -p "$tmp/Design" "$tmp/Series" "$tmp/GameData" "$tmp/SaveGame"
cp "$data"/GameData/*.txt "$tmp/GameData/"
keys() { echo "python3 \"$here/lib/xkeys.py\" $*"; }
xwindow_drive ZORVA_SCREENSHOT="$tmp/shot.bmp" zorva-win <<DRIVE
# The window keeps a picture each time it waits for a key: it is up.
await shot.bmp
$(keys move 512 384 wait 0.5 Down Down Down Down Down Return wait 1)
# Water (pen 4) on the corner square and the two east of it.
$(keys bracketright bracketright bracketright space Right space Right space wait 0.5)
$(keys shift+s wait 0.8 p o n d Return)
await Series/MAP_pond.txt && cp Series/MAP_pond.txt saved.txt
$(keys bracketleft bracketleft bracketleft shift+c wait 0.5)
$(keys shift+l wait 0.8 Return wait 1)
[ -s shot.bmp ] && cp shot.bmp loaded.bmp
$(keys shift+s wait 0.8 a g a i n Return)
await Series/MAP_again.txt && cp Series/MAP_again.txt again.txt
$(keys shift+q wait 0.8 Escape)
DRIVE
xwindow_run 60 "saved.txt loaded.bmp again.txt" bash "$tmp/drive.sh"
check '[ -s "$tmp/saved.txt" ]' "the map was saved as Series/MAP_pond.txt"
check '[ -s "$tmp/again.txt" ] && cmp -s "$tmp/saved.txt" "$tmp/again.txt"' \
  "the map loaded again is the saved one"
check 'grep -qx "EXIT=0" "$tmp/exit" 2>/dev/null' "Q left the editor and Escape ended the program with code 0"
if [ -s "$tmp/saved.txt" ]; then
  # Runs of the record: the corner and the two squares east of it water.
  check '[ "$(sed -n 4,9p "$tmp/saved.txt" | tr "\n" " ")" = "3 4 2497 1 *** 2500 " ]' \
    "three water squares at the corner"
fi
[ -s "$tmp/loaded.bmp" ] && python3 "$here/lib/bmp2png.py" "$tmp/loaded.bmp" "$bin/win_mapedit.png" >/dev/null
exit $fail
