#!/usr/bin/env bash
# zorva-win under a virtual X server: team mode from the main menu. "New
# Zorva Unit" names the unit and opens the headquarters; a mecha is
# bought, a character made with the creator is hired and made its pilot,
# and the mecha goes into a skirmish (all of it teamgame_to_battle); the
# board, the clock and the mecha's panel show; a few waits pass game time;
# Q gives the skirmish up, the outcome waits for a key, the headquarters
# tell the pay, and their Exit (saving the unit) brings the main menu back
# with an empty console. Escape ends the program. Each step waits for the rows the window shows
# (ZORVA_SCREENTEXT). The board is kept as win_battle.png beside the
# test's build directory.
set -u
bin=$1 data=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xwindow.sh"
xwindow_setup "the skirmish check"
mkdir -p "$tmp/Design" "$tmp/Series" "$tmp/GameData" "$tmp/SaveGame"
cp "$data"/GameData/*.txt "$tmp/GameData/"
cp "$data"/Design/*.txt "$tmp/Design/"
# Mecha answer to the roguelike keys: 5 waits, Q gives up.
echo "MECHACONTROL Roguelike" >"$tmp/zorva.cfg"
xwindow_drive ZORVA_SCREENSHOT=shot.bmp ZORVA_SCREENTEXT=screen.txt zorva-win <<'DRIVE'
await_text "Start RPG Campaign" && cp screen.txt menu.txt
teamgame_to_battle && cp screen.txt board.txt && cp shot.bmp board.bmp
send 5 5 5 5 5
await_line "Day 0, 00:0[0-9]:[0-9][1-9]|Day 0, 00:0[1-9]" && cp screen.txt waited.txt
send shift+q
await_text "Press the space bar" && cp screen.txt outcome.txt
teamgame_leave && cp screen.txt back.txt
send Escape
DRIVE
xwindow_run 120 "back.txt exit" bash "$tmp/drive.sh"
check 'grep -qF "Quellmark Zorva 1.100" "$tmp/menu.txt" 2>/dev/null' "the main menu shows with its caption"
check 'grep -qF "\$250000" "$tmp/teamgame_hq.txt" 2>/dev/null' "a new unit opens the headquarters with its credits"
check 'grep -qF "Rask Prowler (Ilka)" "$tmp/teamgame_lance.txt" 2>/dev/null' "the mecha has its pilot"
check 'grep -qF "Day 0," "$tmp/board.txt" 2>/dev/null' "Enter Combat in the headquarters goes into a skirmish"
check 'grep -qE "PV:[0-9]+" "$tmp/board.txt" 2>/dev/null' "the panel of the player's mecha shows"
check '[ -s "$tmp/waited.txt" ]' "waiting passes game time"
check 'grep -qE "A draw|You won|The enemy won" "$tmp/outcome.txt" 2>/dev/null' "the outcome is told"
check 'grep -qE "The unit earned [$][0-9]+" "$tmp/teamgame_pay.txt" 2>/dev/null' "the headquarters come back with the pay"
check 'grep -qF "name <Wolves>" "$tmp/SaveGame/QMUWolves.txt" 2>/dev/null' "the unit file was written"
check '[ -s "$tmp/back.txt" ] && ! grep -qF "The unit earned" "$tmp/back.txt"' "the menu is back with an empty console"
check 'grep -qx "EXIT=0" "$tmp/exit" 2>/dev/null' "Escape ended the program with code 0"
[ -s "$tmp/failed.txt" ] && { echo "FAILED:"; cat "$tmp/failed.txt"; fail=1; }
[ -s "$tmp/board.bmp" ] && python3 "$here/lib/bmp2png.py" "$tmp/board.bmp" "$bin/win_battle.png" >/dev/null
exit $fail
