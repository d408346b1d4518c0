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
downs() { local s=""; for _ in $(seq "$1"); do s="$s Down"; done; echo "$s"; }
pluses() { local s=""; for _ in $(seq "$1"); do s="$s KP_Add"; done; echo "$s"; }
# Each press waits until the program has taken its keys and waits for the
# next (ZORVA_SCREENTEXT), so no key reaches a menu before it is open.
xwindow_drive ZORVA_SCREENTEXT=screen.txt ZORVA_SCREENSHOT=shot.bmp zorva-sdl <<DRIVE
await_text "Create Character"
# "Create Character", regular mode, a woman of 24.
press $(downs 4)
await_line "^menu> Create Character" && press Return
press Down Return
press Down Return
press $(downs 8) Return
# Keep the family; stats: Reflexes +9, Body +8, Speed +9, then Done.
press Return
press $(pluses 9) Down $(pluses 8) Down $(pluses 9) $(downs 6) Return
# The first job; skills: Mecha Gunnery +3, Mecha Piloting +5, Done.
press Return
press $(pluses 3) $(downs 4) $(pluses 5) $(downs 37) Return
# Three personality picks.
press Return
press $(downs 3) Return
press $(downs 2) Return
# The portrait: looked at, the next picture, then taken.
await_text "Use this picture" && shot portrait.bmp
press Down Down Return
press shift+i l k a space shift+m o r r o w Return
await "SaveGame/CHAIlka%20Morrow.txt" && cp "SaveGame/CHAIlka%20Morrow.txt" saved.txt
# A key after the line that says it was kept, and the main menu is back.
press space
await_text "Start RPG Campaign" && shot menu.bmp
# A new campaign with her, and the character view.
press Up Up Up Up
await_line "^menu> Start RPG Campaign" && press Return
await_text "CHAIlka Morrow.txt" && press Return
await_text "Harrowgate"
press shift+c
await_text "Training" && cp screen.txt view.txt && shot view.bmp
press Escape
press shift+q
await_text "Start RPG Campaign"
python3 "$here/lib/xkeys.py" Escape
DRIVE
xwindow_run 180 "portrait.bmp saved.txt menu.bmp view.bmp view.txt" bash "$tmp/drive.sh"
check '[ -s "$tmp/portrait.bmp" ]' "the portrait step was drawn and kept"
check '[ -s "$tmp/saved.txt" ]' "the character was saved as SaveGame/CHAIlka%20Morrow.txt"
check 'grep -qE "SDL_PORTRAIT <por_f_[0-9]+\.png>" "$tmp/saved.txt" 2>/dev/null' "with the portrait chosen"
check 'grep -qF "SDL_COLORS <" "$tmp/saved.txt" 2>/dev/null' "and the creator's colours"
check '[ -s "$tmp/menu.bmp" ]' "the main menu was drawn again and kept"
check '[ -s "$tmp/view.bmp" ]' "the character view in the campaign was drawn and kept"
check 'grep -qF "Personal history" "$tmp/view.txt" 2>/dev/null' "the view offers its commands"
check 'grep -qx "EXIT=0" "$tmp/exit" 2>/dev/null' "Escape ended the program with code 0"
[ -s "$tmp/portrait.bmp" ] && python3 "$here/lib/bmp2png.py" "$tmp/portrait.bmp" "$bin/sdl_chargen_portrait.png" >/dev/null
[ -s "$tmp/menu.bmp" ] && python3 "$here/lib/bmp2png.py" "$tmp/menu.bmp" "$bin/sdl_chargen_menu.png" >/dev/null
[ -s "$tmp/view.bmp" ] && python3 "$here/lib/bmp2png.py" "$tmp/view.bmp" "$bin/sdl_chargen_view.png" >/dev/null
exit $fail
