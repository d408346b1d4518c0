#!/usr/bin/env bash
# zorva-con's map editor under tmux: reached from the menu, a few tiles
# painted by key, the map saved into Series (a second save under the same
# name asks first and is refused), the board filled, the saved
# map loaded again from the file menu, and back to the menu. The last
# screen is kept as con_mapedit.txt beside the programs for a look.
set -u
bin=$1 data=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/tmuxpane.sh"
tmuxpane_setup "the map editor checks"
# The map's first row on the screen (tiles 1..47 of row 1).
row1() { screen | sed -n 2p | cut -c1-10; }
wait_row1() {
  for _ in $(seq 300); do [ "$(row1)" = "$1" ] && return 0; sleep 0.1; done
  return 1
}
tmuxpane_start

check 'wait_for "Edit Map"' "the main menu offers the map editor"
T send-keys -t zc Down Down Down Down Down Enter
check 'wait_for "Map editor: "' "the editor tells its keys"
check 'wait_for "1,1"' "the cursor starts at 1,1"
check 'wait_row1 "|........."' "the board starts as open ground"
# Water (pen 4), two tiles east of the corner, one below.
T send-keys -t zc ']' ']' ']' Right Space Right Space Down Space
check 'wait_for "[=] Water"' "the panel shows the pen"
check 'wait_for "3,2"' "the clock zone shows the cursor"
check 'wait_row1 "|.==......"' "the painted tiles show"
T send-keys -t zc S
check 'wait_for "Enter filename - format \"MAP_*.txt\""' "the save asks for a name"
T send-keys -t zc -l pond
T send-keys -t zc Enter
check 'wait_for "Map saved as MAP_pond.txt."' "the map is saved"
check '[ -s "$tmp/run/Series/MAP_pond.txt" ]' "the file is in Series"
check 'head -1 "$tmp/run/Series/MAP_pond.txt" | grep -qF "*** Quellmark Location Record ***"' \
  "as a location record"
# The same name again: asked first, and kept.
T send-keys -t zc S
check 'wait_for "Enter filename"' "the save asks again"
T send-keys -t zc -l pond
T send-keys -t zc Enter
check 'wait_for "MAP_pond.txt is already in"' "an existing file is asked about"
T send-keys -t zc Down Enter
check 'wait_for "Nothing saved; MAP_pond.txt is as it was."' "and kept when the player says so"
# Back to open ground and fill the map: nothing of the pond is left.
T send-keys -t zc '[' '[' '[' C
check 'wait_row1 "|........."' "the filled map shows no water"
T send-keys -t zc L
check 'wait_for "MAP_pond.txt"' "the file menu lists the saved map"
T send-keys -t zc Enter
check 'wait_for "MAP_pond.txt loaded."' "the map is loaded"
check 'wait_row1 "|.==......"' "the loaded map is the painted one"
screen >"$bin/con_mapedit.txt"
cat "$bin/con_mapedit.txt"
T send-keys -t zc q
sleep 0.3
check 'screen | grep -qF "Map editor: "' "a lower-case q does not leave"
T send-keys -t zc Q
check 'wait_for "Start RPG Campaign"' "Q leaves the editor for the menu"
tmuxpane_quit
exit $fail
