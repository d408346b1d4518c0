#!/usr/bin/env bash
# zorva-sdl under a virtual X server: through a new unit's headquarters into
# a skirmish (teamgame_to_battle, the unit's one mecha bought from the
# design below), the player's mecha opens its inventory screen (a ration
# in the inventory), '/' goes over to the equipment, the war pick is taken
# off and equipped again, dropped on the map and picked up with the get
# key, and the ration is eaten, which closes the screen. Each step waits
# for what the program says it shows (ZORVA_SCREENTEXT) and is kept as
# sdl_inventory_N.png beside the test's build directory for a look.
set -u
bin=$1 data=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xwindow.sh"
xwindow_setup "the inventory screen check"
cp -r "$data"/. "$tmp"/
rm -f "$tmp"/Design/*.txt
# The unit and the enemy buy this one design: the line mecha with a ration
# bar in its inventory.
cp "$here/lib/wardens.txt" "$tmp/Design/Wardens.txt"
echo "MECHACONTROL Roguelike" >>"$tmp/zorva.cfg"
xwindow_drive ZORVA_SCREENTEXT=screen.txt ZORVA_SCREENSHOT=shot.bmp zorva-sdl <<DRIVE
n=0
# The screen as it stands (picture and text) put aside under the next number.
keep() { n=\$((n + 1)); shot "shot\$n.bmp"; cp screen.txt "shot\$n.txt"; }
# Each key on its own, the next one only once the screen it made waits.
keys() { local k; for k in "\$@"; do press "\$k" || return 1; done; }
await_text "New Zorva Unit"
teamgame_to_battle 0
keys i; keep
keys slash; keep
# Hand everything over, Drop everything, the rifle, the pick.
keys Down Down Down Return; keep
keys Return slash b Return; keep
# The mount comes first; the pick goes into the first hand.
keys Down Return slash Down Down Down Return Down Return; keep
keys Escape comma; keep
keys i a; keep
keys Return; keep
keys shift+q
await_line "You won|The enemy won|A draw"
teamgame_leave
python3 "$here/lib/xkeys.py" Escape
DRIVE
xwindow_run 120 shot8.bmp bash "$tmp/drive.sh"
check 'grep -qx "EXIT=0" "$tmp/exit" 2>/dev/null' "the program went through the screens and ended with code 0"
[ -s "$tmp/failed.txt" ] && { echo "FAILED:"; cat "$tmp/failed.txt"; fail=1; }
for i in 1 2 3 4 5 6 7 8; do
  check '[ -s "$tmp/shot$i.bmp" ]' "screenshot $i was kept"
  [ -s "$tmp/shot$i.bmp" ] && python3 "$here/lib/bmp2png.py" "$tmp/shot$i.bmp" "$bin/sdl_inventory_$i.png" >/dev/null
done
check 'grep -qF "Ration Bar" "$tmp/shot1.txt" 2>/dev/null' "the inventory shows the ration"
check 'grep -qF "Take off War Pick" "$tmp/shot3.txt" 2>/dev/null' "the pick's menu offers taking it off"
check 'grep -qF "You drop War Pick." "$tmp/shot5.txt" 2>/dev/null' "the pick is dropped"
check 'grep -qF "You pick up War Pick." "$tmp/shot6.txt" 2>/dev/null' "the get key picks it up again"
check 'grep -qF "Eat it" "$tmp/shot7.txt" 2>/dev/null' "the ration's menu offers eating it"
check 'grep -qF "eats Ration Bar." "$tmp/shot8.txt" 2>/dev/null' "the pilot eats"
exit $fail
