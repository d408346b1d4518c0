#!/usr/bin/env bash
# zorva-con under tmux: on a skirmish board a mecha walks toward the
# nearest enemy it sees (read from the map's colours: the turn marks its
# own mek in white, enemies stand in red), step by step round walls and
# other units; once near, the attack key opens the looker on that enemy
# (its panel and the range shown), space fires, and the console shows the
# attack and the damage report. Q gives the skirmish up (when it has not
# ended yet). The screens are printed for a look: the board, the looker on
# the target, the report, the outcome.
set -u
bin=$1 data=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/tmuxpane.sh"
. "$here/lib/fire.sh"
tmuxpane_setup "the firing checks"
# The unit buys its mecha, and the enemy its forces, from the shipped designs.
cp "$data"/Design/*.txt "$tmp/run/Design/"
# Mecha answer to the roguelike keys: digits step, a attacks, Q gives up.
echo "MECHACONTROL Roguelike" >"$tmp/run/zorva.cfg"
tmuxpane_start
check 'wait_for "Start RPG Campaign"' "the main menu shows"
check 'teamgame_to_battle' "a new unit's mecha goes into a skirmish"
screen

# The text of the panel's pilot line: the first word is the pilot of the
# mek it shows.
pilot() { screen | sed -n 6p | cut -c51-79 | awk '{print $1}'; }
over() { screen | grep -qF "Press the space bar"; }
# How often each pilot's mek changed cells, and the steps sent.
declare -A cell moves toward
FIRE_BLOCKED=""
steps=0 shot=0 me="" target="" aim="" after=""
for _ in $(seq 150); do
  fire_con_settle
  over && break
  read -r mx my key ex ey <<<"$(fire_con_map)"
  [ -n "${mx:-}" ] || { T send-keys -t zc 5; continue; }
  who=$(pilot)
  if [ "${cell[$who]:-}" = "$mx,$my" ]; then
    # The last step this mek was sent did not take it anywhere: its way is
    # blocked there.
    [ -n "${toward[$who]:-}" ] && FIRE_BLOCKED="$FIRE_BLOCKED ${toward[$who]}"
  elif [ -n "${cell[$who]:-}" ]; then
    moves[$who]=$((${moves[$who]:-0} + 1))
  fi
  cell[$who]="$mx,$my"
  toward[$who]=""
  if [ -n "${ex:-}" ] && [ $(( (ex - mx) * (ex - mx) + (ey - my) * (ey - my) )) -le 36 ]; then
    # Near enough: aim with the attack key; the looker starts on the
    # nearest enemy in sight.
    T send-keys -t zc a
    wait_for "next target" || continue
    fire_con_settle
    aim=$(screen)
    target=$(pilot)
    T send-keys -t zc Space
    # The attack and its report, caught before later attacks push them
    # off the console; or the screen standing still without them.
    after="" prev=""
    for _ in $(seq 100); do
      now=$(screen)
      if grep -A1 -E "> $who attacks $target with " <<<"$now" | tail -1 | grep -qE "^> $target"; then
        after=$now
        break
      fi
      [ "$now" = "${prev:-}" ] && break
      prev=$now
      sleep 0.2
    done
    if [ -n "$after" ]; then
      me=$who
      shot=1
      break
    fi
    # Out of range or out of sight after all: walk on.
    continue
  fi
  T send-keys -t zc "$key"
  [ "$key" != 5 ] && toward[$who]=$(fire_con_cell "$mx" "$my" "$key")
  steps=$((steps + 1))
done
walked=0
for who in "${!moves[@]}"; do [ "${moves[$who]}" -ge 3 ] && walked=1; done
echo "$aim"
echo "$after"
check '[ $walked = 1 ]' "a mecha walked across the board ($steps steps sent)"
check '[ $shot = 1 ]' "the mecha aimed at an enemy in the looker and fired"
check 'grep -qF "next target" <<<"$aim" && grep -qE "Range: [0-9]+ +Cover:" <<<"$aim"' "the looker showed the target's range"
check 'grep -A1 -E "> $me attacks $target with " <<<"$after" | tail -1 | grep -qE "^> $target($FIRE_REPORT)"' "the damage report follows the shot"
over || T send-keys -t zc Q
check 'wait_for "Press the space bar"' "the skirmish ends (given up) with its outcome"
screen
check 'teamgame_leave' "back through the headquarters to the main menu"
tmuxpane_quit
exit $fail
