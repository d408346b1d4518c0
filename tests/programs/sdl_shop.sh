#!/usr/bin/env bash
# zorva-sdl under a virtual X server: a purchase in a shop. With the debug
# keys on, the typed script line of a skirmish ("#", the skirmish reached
# through a new unit's headquarters by teamgame_to_battle) opens a
# stand-in shop (DEBUGSHOP); the first ware is bought and the screen kept:
# the conversation frame, the shop's line, the money left. Then out of the
# shop, the skirmish given up, the headquarters left, the program ended.
# Each step waits for what the program says it shows (ZORVA_SCREENTEXT).
# The picture is kept as sdl_shop.png beside the test's build directory
# for a look.
set -u
bin=$1 data=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xwindow.sh"
xwindow_setup "the shop check"
cp -r "$data"/. "$tmp"/
printf 'MECHACONTROL Roguelike\nCHEAT_DEBUGKEYS yes\n' >>"$tmp/zorva.cfg"
xwindow_drive ZORVA_SCREENTEXT=screen.txt ZORVA_SCREENSHOT=shot.bmp zorva-sdl <<DRIVE
await_text "New Zorva Unit"
teamgame_to_battle
# The typed script line, the shop: browse, the first ware, buy it.
press shift+3
press d e b u g s h o p space 5 0 0 0 space 4 space 1 1 Return
await_text "Browse wares" && cp screen.txt shop.txt
press Return
press Return
await_line "^menu> Buy "
press Return
await_text "You bought the" && cp screen.txt bought.txt && shot Demo.bmp
press Escape
press Escape
press shift+q
await_line "You won|The enemy won|A draw"
teamgame_leave && cp screen.txt back.txt
python3 "$here/lib/xkeys.py" Escape
DRIVE
xwindow_run 120 "Demo.bmp back.txt" bash "$tmp/drive.sh"
check 'grep -qF "Leave the shop" "$tmp/shop.txt" 2>/dev/null' "the shop menu opens with its way out"
check 'grep -qF "You bought the" "$tmp/bought.txt" 2>/dev/null' "the purchase is told"
check '[ -s "$tmp/Demo.bmp" ]' "the shop was drawn and kept"
check '[ -s "$tmp/back.txt" ]' "the main menu is back"
check 'grep -qx "EXIT=0" "$tmp/exit" 2>/dev/null' "the program left the shop, the skirmish, the headquarters and the menu and ended with code 0"
[ -s "$tmp/failed.txt" ] && { echo "FAILED:"; cat "$tmp/failed.txt"; fail=1; }
if [ -s "$tmp/Demo.bmp" ]; then
  size=$(python3 "$here/lib/bmp2png.py" "$tmp/Demo.bmp" "$bin/sdl_shop.png")
  check '[ "$size" = "800 600" ]' "the screen is 800 x 600 (got $size)"
fi
exit $fail
