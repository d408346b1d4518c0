#!/usr/bin/env bash
# zorva-sdl under a virtual X server, with the mouse: on a skirmish board
# a mecha walks by clicks on the square beside it toward the nearest enemy
# it sees (the window's screen text names each master on the map with its
# square and the pixel a click picks it at); once near, the attack key
# opens the looker, a click on the enemy makes it the target and Return
# fires; then a click on the enemy itself attacks it straight away. The
# console shows each attack and its damage report. Q gives the skirmish
# up. Pictures kept beside the programs for a look: sdl_fire_walk.png (the
# mecha under way), sdl_fire_aim.png (the looker on the target),
# sdl_fire_fired.png (the report of the shot) and sdl_fire_click.png (the
# report of the click's attack).
set -u
bin=$1 data=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xwindow.sh"
. "$here/lib/fire.sh"
xwindow_setup "the firing check"
cp -r "$data"/. "$tmp"/
# Mecha answer to the roguelike keys: a attacks, shift+q gives up.
echo "MECHACONTROL Roguelike" >>"$tmp/zorva.cfg"
{
  echo "here=$here"
  cat <<'DRIVE'
. "$here/lib/fire.sh"
teamgame_to_battle || { python3 "$here/lib/xkeys.py" Escape; exit 0; }
cp screen.txt board.txt
# Each pass reads the square of the mek whose turn it is and of the
# nearest enemy from the screen text, then clicks or presses.
moves=0 last="" stage=walk me="" target=""
for _ in $(seq 150); do
  grep -qF "Press the space bar" screen.txt && break
  set -- $(fire_sdl_map)
  if [ $# -lt 4 ]; then press 5; continue; fi
  me=$(fire_sdl_label "$1" "$2")
  [ -n "$last" ] && [ "$last" != "$1,$2" ] && moves=$((moves + 1))
  last="$1,$2"
  [ $moves = 3 ] && shot walk.bmp
  if [ $# -ge 8 ] && [ $(( ($5 - $1) * ($5 - $1) + ($6 - $2) * ($6 - $2) )) -le 36 ]; then
    target=$(fire_sdl_label "$5" "$6")
    if [ $stage = walk ]; then
      # The looker: it opens on an enemy; a click picks this one.
      press a
      set -- $(fire_sdl_map)
      [ $# -ge 8 ] || continue
      target=$(fire_sdl_label "$5" "$6")
      press click $7 $8
      cp screen.txt aim.txt
      shot aim.bmp
      press Return
      if grep -qF "console > $me attacks $target with " screen.txt; then
        cp screen.txt fired.txt
        shot fired.bmp
        stage=click
      fi
    else
      # A click on the enemy itself: the attack at once.
      press click $7 $8
      if [ "$(grep -cF "console > $me attacks $target with " screen.txt)" -gt \
           "$(grep -cF "console > $me attacks $target with " fired.txt)" ]; then
        cp screen.txt click.txt
        shot click.bmp
        break
      fi
    fi
    continue
  fi
  # On toward the enemy, or toward the middle of the board while none is
  # in sight.
  if [ $# -ge 8 ]; then
    press click $(fire_sdl_step $1 $2 $3 $4 $5 $6)
  else
    press click $(fire_sdl_step $1 $2 $3 $4 25 25)
  fi
done
echo "$moves $me" >walked.txt
grep -qF "Press the space bar" screen.txt || press shift+q
await_text "Press the space bar" && cp screen.txt outcome.txt
teamgame_leave
python3 "$here/lib/xkeys.py" Escape
DRIVE
} | xwindow_drive ZORVA_SCREENTEXT=screen.txt ZORVA_SCREENSHOT=shot.bmp zorva-sdl
xwindow_run 300 "walked.txt outcome.txt" bash "$tmp/drive.sh"
[ -s "$tmp/failed.txt" ] && { echo "the drive noted:"; cat "$tmp/failed.txt"; }
read -r moves me <"$tmp/walked.txt" 2>/dev/null
check '[ "${moves:-0}" -ge 3 ]' "the mecha walked across the board by clicks (${moves:-0} squares)"
check '[ -s "$tmp/aim.txt" ] && grep -qE "^unit .* enemy marked " "$tmp/aim.txt"' "the looker's cursor stood on the enemy clicked"
check 'grep -A1 -F "console > $me attacks " "$tmp/fired.txt" 2>/dev/null | tail -1 | grep -qE "^console > [^>]*($FIRE_REPORT)"' "the shot fired from the looker and its damage report show"
check 'grep -A1 -F "console > $me attacks " "$tmp/click.txt" 2>/dev/null | tail -1 | grep -qE "^console > [^>]*($FIRE_REPORT)"' "a click on the enemy attacks it and the report shows"
check 'grep -qE "You won|The enemy won|A draw" "$tmp/outcome.txt" 2>/dev/null' "the skirmish ends with its outcome"
check 'grep -qx "EXIT=0" "$tmp/exit" 2>/dev/null' "back to the main menu and the program ended with code 0"
for f in walk aim fired click; do
  [ -s "$tmp/$f.bmp" ] && python3 "$here/lib/bmp2png.py" "$tmp/$f.bmp" "$bin/sdl_fire_${f}.png" >/dev/null
done
grep -h "^console" "$tmp/click.txt" "$tmp/fired.txt" 2>/dev/null | tail -6
exit $fail
