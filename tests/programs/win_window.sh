#!/usr/bin/env bash
# zorva-win under a virtual X server: the window of 80 x 25 cells opens at
# 7 x 15 pixels a cell and shows the menu. The picture is kept as
# win_window.png beside the test's build directory for a look.
set -u
bin=$1 data=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xwindow.sh"
xwindow_setup "the window check"
mkdir -p "$tmp/Design" "$tmp/Series" "$tmp/GameData" "$tmp/SaveGame"
cp "$data/GameData/messages.txt" "$tmp/GameData/"
xwindow_run 15 shot.bmp ZORVA_SCREENSHOT="$tmp/shot.bmp" "$bin/zorva-win"
check '[ -s "$tmp/shot.bmp" ]' "the window was drawn"
if [ -s "$tmp/shot.bmp" ]; then
  size=$(python3 "$here/lib/bmp2png.py" "$tmp/shot.bmp" "$bin/win_window.png")
  check '[ "$size" = "560 375" ]' "the window is 80 x 25 cells of 7 x 15 pixels (got $size)"
  # The selected item is drawn in light cyan, the other items in cyan.
  check 'python3 - "$tmp/shot.bmp" <<PY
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
exit $fail
