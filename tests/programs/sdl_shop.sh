#!/usr/bin/env bash
# zorva-sdl under a virtual X server: a purchase in a shop. With the debug
# keys on, the typed script line of a skirmish ("#") opens a stand-in shop
# (DEBUGSHOP); the first ware is bought and the screen kept with the
# screenshot key: the conversation frame, the shop's line, the money left.
# The picture is kept as sdl_shop.png beside the test's build directory
# for a look.
set -u
bin=$1 data=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xwindow.sh"
xwindow_setup "the shop check"
cp -r "$data"/. "$tmp"/
printf 'MECHACONTROL Roguelike\nCHEAT_DEBUGKEYS yes\n' >>"$tmp/zorva.cfg"
xwindow_sdl_drive <<DRIVE
sleep 3
# Into the skirmish, the typed script line, the shop: browse, the first
# ware, buy it, keep the screen; then out of the shop, give up, leave.
python3 "$here/lib/xkeys.py" move 400 300 wait 0.5 Down Down Return wait 3 shift+3 wait 1 d e b u g s h o p space 5 0 0 0 space 4 space 1 1 Return wait 2 Return wait 1.5 Return wait 1.5 Return wait 1.5 F1 wait 1 Escape wait 1 Escape wait 1.5 shift+q wait 1.5 space wait 1.5 Escape
DRIVE
xwindow_run 90 Demo.bmp bash "$tmp/drive.sh"
check '[ -s "$tmp/Demo.bmp" ]' "the shop was drawn and kept"
check 'grep -qx "EXIT=0" "$tmp/exit" 2>/dev/null' "the program left the shop, the skirmish and the menu and ended with code 0"
if [ -s "$tmp/Demo.bmp" ]; then
  size=$(python3 "$here/lib/bmp2png.py" "$tmp/Demo.bmp" "$bin/sdl_shop.png")
  check '[ "$size" = "800 600" ]' "the screen is 800 x 600 (got $size)"
fi
exit $fail
