#!/usr/bin/env bash
# zorva-sdl's character creator under a virtual X server: a woman made in
# regular mode from the main menu, with a portrait chosen from the
# pictures, saved into SaveGame; then the main menu again, a new campaign
# with her and the character view. Pictures kept beside the programs for a
# look: sdl_chargen_portrait.png (the portrait step), sdl_chargen_menu.png
# (the main menu after the creator) and sdl_chargen_view.png (the view).
set -u
bin=$1 data=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xwindow.sh"
xwindow_setup "the character creator check"
cp -r "$data"/. "$tmp"/
rm -f "$tmp"/SaveGame/CHA*.txt
keys() { echo "python3 \"$here/lib/xkeys.py\" $*"; }
downs() { local s=""; for _ in $(seq "$1"); do s="$s Down"; done; echo "$s"; }
pluses() { local s=""; for _ in $(seq "$1"); do s="$s KP_Add"; done; echo "$s"; }
xwindow_sdl_drive <<DRIVE
# Each menu drops keys typed before it opens, so every step first waits
# until the program answers a screenshot key (F1), which it does only
# while a menu or prompt reads keys; what a late screenshot key leaves
# behind is let settle and cleared before the step's own keys go.
ready() {
  rm -f Demo.bmp
  for _ in \$(seq 60); do
    python3 "$here/lib/xkeys.py" F1
    for _ in \$(seq 10); do [ -s Demo.bmp ] && break 2; sleep 0.1; done
  done
  sleep 0.3
  rm -f Demo.bmp
}
python3 "$here/lib/xkeys.py" move 700 580
ready
# "Create Character", regular mode, a woman of 24.
$(keys $(downs 4) Return)
ready
$(keys Down Return)
ready
$(keys Down Return)
ready
$(keys $(downs 8) Return)
# Keep the family; stats: Reflexes +9, Body +8, Speed +9, then Done.
ready
$(keys Return)
ready
$(keys $(pluses 9) Down $(pluses 8) Down $(pluses 9) $(downs 6) Return)
# The first job; skills: Mecha Gunnery +3, Mecha Piloting +5, Done.
ready
$(keys Return)
ready
$(keys $(pluses 3) $(downs 4) $(pluses 5) $(downs 37) Return)
# Three personality picks.
ready
$(keys Return)
ready
$(keys $(downs 3) Return)
ready
$(keys $(downs 2) Return)
# The portrait: looked at, the next picture, then taken.
ready
$(keys Return)
ready
$(keys F1)
await Demo.bmp && mv Demo.bmp portrait.bmp
$(keys Down Down Return)
ready
$(keys shift+i l k a space shift+m o r r o w Return)
await "SaveGame/CHAIlka%20Morrow.txt" && cp "SaveGame/CHAIlka%20Morrow.txt" saved.txt
# A key after the line that says it was kept, and the main menu is back.
ready
$(keys space)
ready
$(keys F1)
await Demo.bmp && mv Demo.bmp menu.bmp
# A new campaign with her, and the character view.
ready
$(keys Up Up Up Up Return)
ready
$(keys Return)
ready
$(keys shift+c)
ready
$(keys F1)
await Demo.bmp && mv Demo.bmp view.bmp
$(keys Escape)
ready
$(keys shift+q)
ready
$(keys Escape)
DRIVE
xwindow_run 180 "portrait.bmp saved.txt menu.bmp view.bmp" bash "$tmp/drive.sh"
check '[ -s "$tmp/portrait.bmp" ]' "the portrait step was drawn and kept"
check '[ -s "$tmp/saved.txt" ]' "the character was saved as SaveGame/CHAIlka%20Morrow.txt"
check 'grep -qE "SDL_PORTRAIT <por_f_[0-9]+\.png>" "$tmp/saved.txt" 2>/dev/null' "with the portrait chosen"
check 'grep -qF "SDL_COLORS <" "$tmp/saved.txt" 2>/dev/null' "and the creator's colours"
check '[ -s "$tmp/menu.bmp" ]' "the main menu was drawn again and kept"
check '[ -s "$tmp/view.bmp" ]' "the character view in the campaign was drawn and kept"
check 'grep -qx "EXIT=0" "$tmp/exit" 2>/dev/null' "Escape ended the program with code 0"
[ -s "$tmp/portrait.bmp" ] && python3 "$here/lib/bmp2png.py" "$tmp/portrait.bmp" "$bin/sdl_chargen_portrait.png" >/dev/null
[ -s "$tmp/menu.bmp" ] && python3 "$here/lib/bmp2png.py" "$tmp/menu.bmp" "$bin/sdl_chargen_menu.png" >/dev/null
[ -s "$tmp/view.bmp" ] && python3 "$here/lib/bmp2png.py" "$tmp/view.bmp" "$bin/sdl_chargen_view.png" >/dev/null
exit $fail
