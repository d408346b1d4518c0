#!/usr/bin/env bash
# zorva-sdl under a virtual X server: a whole game of team mode, played by
# keys with pauses (the graphical program shows no text to wait for). A
# new unit is named, two mecha are bought, two characters are made with the
# creator (the portrait step included) and hired, each mecha gets its
# pilot, and both go into a skirmish on a generated map where the pilots
# hold their ground until one side is beaten; the outcome waits for a key,
# the quit key leaves the headquarters and saves the unit, which is loaded
# again from the main menu and left at once. Screenshots of the
# headquarters, the battle board and the loaded unit are kept as
# sdl_hq_*.png beside the test's build directory for a look.
set -u
bin=$1 data=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xwindow.sh"
xwindow_setup "the team-mode check"
cp -r "$data"/. "$tmp"/
mkdir -p "$tmp/SaveGame"
# Mecha answer to the roguelike keys: 5 waits.
echo "MECHACONTROL Roguelike" >>"$tmp/zorva.cfg"
xwindow_sdl_drive <<DRIVE
sleep 3
# k KEY...: the keys, then a pause for the screen to follow.
k() { python3 "$here/lib/xkeys.py" "\$@" wait 0.6; }
# typed TEXT: its letters and blanks as keys, then Return.
typed() {
  local -a keys=() c i
  for ((i = 0; i < \${#1}; i++)); do
    c=\${1:i:1}
    case "\$c" in
      " ") keys+=(space) ;;
      [A-Z]) keys+=("shift+\${c,,}") ;;
      *) keys+=("\$c") ;;
    esac
  done
  python3 "$here/lib/xkeys.py" "\${keys[@]}" Return wait 0.8
}
# shot NAME: the screenshot key, kept under that name.
shot() { rm -f Demo.bmp; k F1; await Demo.bmp && sleep 0.3 && mv Demo.bmp "\$1.bmp"; }
python3 "$here/lib/xkeys.py" move 400 300 wait 0.5
k Down Down Return
typed "Iron Wolves"
# Purchase Hardware, Beasts.txt: the Rask Prowler and the Grenfang Brute.
k Down Down Return
k Down Return
k Down Return
k Return
k Return
k Return
k Return
k Escape
# Two characters: easy mode, gender, portrait, name.
k Down Down Return
k Return
k Down Return
k Down Down Return
typed "Ilka Morrow"
k Return
k Return
k Return
k Down Down Return
typed "Oren Vask"
# Hire both.
k Up Return
k Return
k Return
k Return
k Return
k Return
# Each mecha its pilot.
k Up Up Return
k Return
k Return
k Return
k Down Down Down Return
k Down Return
k Return
k Down Return
k Down Down Down Return
k Escape
shot hq
# Enter Combat, Hard, both mecha; the pilots hold their ground.
k Down Down Down Down Return
k Down Down Return
k Return
k Return
sleep 2
shot battle
for i in \$(seq 150); do python3 "$here/lib/xkeys.py" 5 wait 0.15; done
shot end
k space
sleep 1
shot pay
# The quit key is Exit in the headquarters; then Load Zorva Unit.
k shift+q
k Down Return
k Return
sleep 1
shot loaded
k shift+q
k Escape
DRIVE
xwindow_run 240 "hq.bmp loaded.bmp" bash "$tmp/drive.sh"
for s in hq battle end pay loaded; do
  check '[ -s "$tmp/$s.bmp" ]' "the $s screen was kept"
  if [ -s "$tmp/$s.bmp" ]; then
    size=$(python3 "$here/lib/bmp2png.py" "$tmp/$s.bmp" "$bin/sdl_hq_$s.png")
    check '[ "$size" = "800 600" ]' "the $s screen is 800 x 600 (got $size)"
  fi
done
check 'grep -qx "EXIT=0" "$tmp/exit" 2>/dev/null' "the program left the headquarters and the menu and ended with code 0"
check 'grep -qF "name <Iron Wolves>" "$tmp/SaveGame/QMUIron%20Wolves.txt" 2>/dev/null' "the unit file was written"
check '[ ! -e "$tmp/SaveGame/CHAIlka%20Morrow.txt" ] && [ ! -e "$tmp/SaveGame/CHAOren%20Vask.txt" ]' "both characters were hired"
# The battle board is a picture (ground, water, walls, units), not a few
# flat colours.
if [ -s "$tmp/battle.bmp" ]; then
  check 'python3 - "$tmp/battle.bmp" <<PY
import sys
sys.path.insert(0, "$here/lib")
import bmp2png
w, h, rows = bmp2png.read_bmp(sys.argv[1])
step = len(rows[0]) // w
inside = set()
for y in range(10, 480, 3):
    for x in range(10, 560, 3):
        inside.add(rows[y][x * step:x * step + 3])
sys.exit(0 if len(inside) > 40 else 1)
PY' "the battle board holds the isometric picture"
fi
exit $fail
