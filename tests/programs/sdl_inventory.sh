#!/usr/bin/env bash
# zorva-sdl under a virtual X server: through the main menu's "New Zorva
# Unit" into a skirmish, the player's mecha opens its inventory screen
# (a ration in the inventory), '/' goes over to the equipment, the war
# pick is taken off and equipped again, dropped on the map and picked up
# with the get key, and the ration is eaten, which closes the screen. Each
# step is kept with the screenshot key as sdl_inventory_N.png beside the
# test's build directory for a look.
set -u
bin=$1 data=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xwindow.sh"
xwindow_setup "the inventory screen check"
cp -r "$data"/. "$tmp"/
rm -f "$tmp"/Design/*.txt
# Both sides buy this one design: the line mecha with a ration bar in its
# inventory.
cp "$here/lib/wardens.txt" "$tmp/Design/Wardens.txt"
echo "MECHACONTROL Roguelike" >>"$tmp/zorva.cfg"
xwindow_sdl_drive <<DRIVE
keys() { python3 "$here/lib/xkeys.py" "\$@"; }
n=0
# The screenshot key, then the picture put aside under the next number.
shot() { keys F1; n=\$((n + 1)); await Demo.bmp && mv Demo.bmp "shot\$n.bmp"; }
sleep 3
keys move 400 300 wait 0.5 Down Down Return wait 3
keys i wait 1; shot
keys slash wait 1; shot
# Hand everything over, Drop everything, the rifle, the pick.
keys Down Down Down Return wait 1; shot
keys Return wait 1 slash wait 1 b wait 1 Return wait 1; shot
# The mount comes first; the pick goes into the first hand.
keys Down Return wait 1 slash wait 1 Down Down Down Return wait 1 Down Return wait 1; shot
keys Escape wait 1 comma wait 1; shot
keys i wait 1 a wait 1; shot
keys Return wait 1.5; shot
keys shift+q wait 1.5 space wait 1.5 Escape
DRIVE
xwindow_run 120 shot8.bmp bash "$tmp/drive.sh"
check 'grep -qx "EXIT=0" "$tmp/exit" 2>/dev/null' "the program went through the screens and ended with code 0"
for i in 1 2 3 4 5 6 7 8; do
  check '[ -s "$tmp/shot$i.bmp" ]' "screenshot $i was kept"
  [ -s "$tmp/shot$i.bmp" ] && python3 "$here/lib/bmp2png.py" "$tmp/shot$i.bmp" "$bin/sdl_inventory_$i.png" >/dev/null
done
exit $fail
