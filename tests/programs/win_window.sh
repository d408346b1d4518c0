#!/usr/bin/env bash
# zorva-win under a virtual X server: the window of 80 x 25 cells opens at
# 7 x 15 pixels a cell and shows the menu; Escape ends the program with
# code 0, and a termination signal ends it too (the refusal of the close
# request is for the window's close button only). The picture is kept as
# win_window.png beside the test's build directory for a look.
set -u
bin=$1 data=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xwindow.sh"
xwindow_setup "the window check"
mkdir -p "$tmp/Design" "$tmp/Series" "$tmp/GameData" "$tmp/SaveGame"
cp "$data/GameData/messages.txt" "$tmp/GameData/"
xwindow_drive ZORVA_SCREENSHOT=shot.bmp ZORVA_SCREENTEXT=screen.txt zorva-win <<'DRIVE'
await_text "Start RPG Campaign" && cp shot.bmp menu.bmp && cp screen.txt menu.txt
send Escape
DRIVE
xwindow_run 60 "menu.bmp exit" bash "$tmp/drive.sh"
check 'grep -qx "EXIT=0" "$tmp/exit" 2>/dev/null' "Escape ended the program with code 0 ($(cat "$tmp/exit" 2>/dev/null))"
check '[ -s "$tmp/menu.bmp" ]' "the window was drawn"
check 'grep -qF "Start RPG Campaign" "$tmp/menu.txt" 2>/dev/null' "the menu's first item is shown"
if [ -s "$tmp/menu.bmp" ]; then
  size=$(python3 "$here/lib/bmp2png.py" "$tmp/menu.bmp" "$bin/win_window.png")
  check '[ "$size" = "560 375" ]' "the window is 80 x 25 cells of 7 x 15 pixels (got $size)"
  # The selected item is drawn in light cyan, the other items in cyan.
  check 'python3 - "$tmp/menu.bmp" <<PY
import sys
sys.path.insert(0, "$here/lib")
import bmp2png
w, h, rows = bmp2png.read_bmp(sys.argv[1])
pix = set()
for r in rows:
    for x in range(0, len(r), 3):
        pix.add(r[x:x + 3])
sys.exit(0 if bytes((0, 255, 255)) in pix and bytes((0, 128, 128)) in pix else 1)
PY' "the menu is drawn in its colours"
fi

# A termination signal while the menu waits: the program ends of it at once.
xwindow_drive ZORVA_SCREENTEXT=screen.txt zorva-win <<'DRIVE'
await_text "Start RPG Campaign" && kill -TERM $pid
DRIVE
xwindow_run 60 exit bash "$tmp/drive.sh"
check 'grep -qx "EXIT=143" "$tmp/exit" 2>/dev/null' "SIGTERM ended the program ($(cat "$tmp/exit" 2>/dev/null))"
exit $fail
