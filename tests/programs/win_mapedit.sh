#!/usr/bin/env bash
# zorva-win's map editor under a virtual X server, by key: reached from the
# menu, water painted, the map saved into Series, the board filled, the
# saved map loaded again from the file menu and saved once more under
# another name (the two files are the same), and back to the menu. The
# window with the loaded map is kept as win_mapedit.png beside the programs.
# Each step waits until the window shows what the step leads to.
set -u
bin=$1 data=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xwindow.sh"
xwindow_setup "the map editor check of zorva-win"
mkdir -p "$tmp/Design" "$tmp/Series" "$tmp/GameData" "$tmp/SaveGame"
cp "$data"/GameData/*.txt "$tmp/GameData/"
xwindow_drive ZORVA_SCREENSHOT=shot.bmp ZORVA_SCREENTEXT=screen.txt zorva-win <<'DRIVE'
run() {
  await_text "Start RPG Campaign" || return
  send Down Down Down Down Down Return
  await_text "S saves" || return
  # Water (pen 4) on the corner square and the two east of it.
  send bracketright bracketright bracketright space Right space Right space shift+s
  await_text "Enter filename" || return
  send p o n d Return
  await_text "Map saved as MAP_pond.txt" && cp Series/MAP_pond.txt saved.txt
  # Open ground over the whole board, then the pond from the file menu.
  send bracketleft bracketleft bracketleft shift+c shift+l
  await_line 'MAP_pond\.txt$' || return
  send Return
  await_text "MAP_pond.txt loaded" && cp shot.bmp loaded.bmp
  send shift+s
  await_text "Enter filename" || return
  send a g a i n Return
  await_text "Map saved as MAP_again.txt" && cp Series/MAP_again.txt again.txt
  send shift+q
  await_text "Start RPG Campaign" || return
  send Escape
}
run
DRIVE
xwindow_run 120 "saved.txt loaded.bmp again.txt exit" bash "$tmp/drive.sh"
[ -s "$tmp/failed.txt" ] && cat "$tmp/failed.txt"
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
