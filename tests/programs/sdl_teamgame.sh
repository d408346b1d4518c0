#!/usr/bin/env bash
# zorva-sdl under a virtual X server: a whole game of team mode. A new unit
# is named, two mecha are bought, two characters are made with the creator
# (the portrait step included) and hired, each mecha gets its pilot, and
# both go into a skirmish on a generated map where the pilots hold their
# ground until one side is beaten (or give up if the fight drags on); the
# outcome waits for a key, the pay shows in the headquarters, the quit key
# leaves them and saves the unit, which is loaded again from the main menu
# and left at once, unchanged. Each step waits for what the program says
# it shows (ZORVA_SCREENTEXT: the keys taken, the open menu, the console).
# Screenshots of the headquarters, the battle board, its end, the pay and
# the loaded unit are kept as sdl_hq_*.png beside the test's build
# directory for a look.
set -u
bin=$1 data=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xwindow.sh"
xwindow_setup "the team-mode check"
cp -r "$data"/. "$tmp"/
mkdir -p "$tmp/SaveGame"
# Mecha answer to the roguelike keys: 5 waits, shift+q gives up.
echo "MECHACONTROL Roguelike" >>"$tmp/zorva.cfg"
xwindow_drive ZORVA_SCREENTEXT=screen.txt ZORVA_SCREENSHOT=shot.bmp zorva-sdl <<DRIVE
# typed TEXT: its letters and blanks as keys, then Return.
typed() {
  local -a keys=()
  local c i
  for ((i = 0; i < \${#1}; i++)); do
    c=\${1:i:1}
    case "\$c" in
      " ") keys+=(space) ;;
      [A-Z]) keys+=("shift+\${c,,}") ;;
      *) keys+=("\$c") ;;
    esac
  done
  press "\${keys[@]}" Return
}
await_text "New Zorva Unit"
press move 400 300
press Down Down Return
typed "Iron Wolves"
await_text "Examine Characters"
# Purchase Hardware, Beasts.txt: the Rask Prowler, then the Grenfang Brute
# (the first of the file's sorted designs).
press Down Down Return
await_text "Beasts.txt" && press Down Return
await_text "RP-4 Rask Prowler" && press Down Return
await_text "Search again" && press Return
await_text "You bought the Rask Prowler." && press Return
await_text "Cancel" && press Return
await_text "Search again" && press Return
await_text "You bought the Grenfang Brute." && press Escape
await_text "Examine Characters"
# Two characters: easy mode, gender, portrait, name.
press Down Down Return
await_text "Easy mode" && press Return
await_text "Female" && press Down Return
await_text "Use this picture" && press Down Down Return
typed "Ilka Morrow"
await_text "Ilka Morrow has been saved." && press Return
await_text "Easy mode" && press Return
await_text "Female" && press Return
await_text "Use this picture" && press Down Down Return
typed "Oren Vask"
await_text "Oren Vask has been saved."
# Hire both: each file, the question; then Exit.
press Up Return
await_text "CHAIlka Morrow.txt" && press Return
await_text "Search Again" && press Return
await_line "^menu> CHAOren Vask.txt" && press Return
await_text "Search Again" && press Return
await_line "^menu> Exit" && press Return
await_text "Examine Characters"
# Each mecha its pilot: the Rask Prowler Ilka, the Grenfang Brute Oren.
press Up Up Return
await_line "^menu> Rask Prowler" && press Return
await_line "^menu> Assign Pilot" && press Return
await_line "^menu> Ilka Morrow" && press Return
await_line "^menu> Assign Pilot" && press Down Down Down Return
await_text "Rask Prowler (Ilka Morrow)" && press Down Return
await_line "^menu> Assign Pilot" && press Return
await_line "^menu> Ilka Morrow" && press Down Return
await_line "^menu> Assign Pilot" && press Down Down Down Return
await_text "Grenfang Brute (Oren Vask)" && press Escape
await_text "Examine Characters" && shot hq.bmp
# Enter Combat, Hard, both mecha.
press Down Down Down Down Return
await_text "Suicidal" && press Down Down Return
await_text "(Ilka Morrow)" && press Return
await_text "(Oren Vask)" && press Return
grep -q "^menu" screen.txt || { shot battle.bmp; cp screen.txt battle.txt; }
# The pilots hold their ground, one key at a time while the battle goes on.
for i in \$(seq 400); do
  grep -qF "Press the space bar" screen.txt && break
  press 5 || break
done
grep -qF "Press the space bar" screen.txt || press shift+q
await_text "Press the space bar" && shot end.bmp && cp screen.txt end.txt
press space
await_text "The unit earned" && shot pay.bmp
# The quit key is Exit in the headquarters (the unit saved as it stands);
# then Load Zorva Unit.
press shift+q
await_line "^menu> New Zorva Unit" && cp "SaveGame/QMUIron%20Wolves.txt" saved.txt
press Down Return
await_text "QMUIron Wolves.txt" && press Return
await_text "Examine Characters" && shot loaded.bmp
press shift+q
await_text "Start RPG Campaign"
python3 "$here/lib/xkeys.py" Escape
DRIVE
xwindow_run 300 "hq.bmp loaded.bmp" bash "$tmp/drive.sh"
[ -s "$tmp/failed.txt" ] && { echo "FAILED:"; cat "$tmp/failed.txt"; fail=1; }
for s in hq battle end pay loaded; do
  check '[ -s "$tmp/$s.bmp" ]' "the $s screen was kept"
  if [ -s "$tmp/$s.bmp" ]; then
    size=$(python3 "$here/lib/bmp2png.py" "$tmp/$s.bmp" "$bin/sdl_hq_$s.png")
    check '[ "$size" = "800 600" ]' "the $s screen is 800 x 600 (got $size)"
  fi
done
check 'grep -qE "You won|The enemy won|A draw" "$tmp/end.txt" 2>/dev/null' "the skirmish ends with its outcome"
check 'grep -qx "EXIT=0" "$tmp/exit" 2>/dev/null' "the program left the headquarters and the menu and ended with code 0"
check 'grep -qF "name <Iron Wolves>" "$tmp/SaveGame/QMUIron%20Wolves.txt" 2>/dev/null' "the unit file was written"
check '[ -s "$tmp/saved.txt" ] && cmp -s "$tmp/saved.txt" "$tmp/SaveGame/QMUIron%20Wolves.txt"' "the unit loaded and left again is the same file"
check '[ ! -e "$tmp/SaveGame/CHAIlka%20Morrow.txt" ] && [ ! -e "$tmp/SaveGame/CHAOren%20Vask.txt" ]' "both characters were hired"
# The battle board is a picture (ground, water, walls, units), not a few
# flat colours.
if [ -s "$tmp/battle.bmp" ]; then
  check 'map_picture "$tmp/battle.bmp"' "the battle board holds the isometric picture"
fi
exit $fail
