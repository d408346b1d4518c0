#!/usr/bin/env bash
# zorva-win under a virtual X server: the main menu's "New Zorva Unit"
# leads into a skirmish; the board, the clock and the mecha's panel show; a
# few waits pass game time; Q gives the skirmish up, the outcome waits for
# a key, and the menu comes back with an empty console. Escape ends the
# program. Each step waits for the rows the window shows (ZORVA_SCREENTEXT).
# The board is kept as win_battle.png beside the test's build directory.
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
send Down Down Return
await_text "Day 0," && cp screen.txt board.txt && cp shot.bmp board.bmp
send 5 5 5 5 5
await_line "Day 0, 00:0[0-9]:[0-9][1-9]|Day 0, 00:0[1-9]" && cp screen.txt waited.txt
send shift+q
await_text "Press the space bar" && cp screen.txt outcome.txt
send space
await_text "Start RPG Campaign" && cp screen.txt back.txt
send Escape
DRIVE
xwindow_run 90 "back.txt exit" bash "$tmp/drive.sh"
check 'grep -qF "Quellmark Zorva 1.100" "$tmp/menu.txt" 2>/dev/null' "the main menu shows with its caption"
check 'grep -qF "goes straight into a" "$tmp/board.txt" 2>/dev/null' "a new unit goes into a skirmish"
check 'grep -qE "PV:[0-9]+" "$tmp/board.txt" 2>/dev/null' "the panel of the player's mecha shows"
check '[ -s "$tmp/waited.txt" ]' "waiting passes game time"
check 'grep -qE "A draw|You won|The enemy won" "$tmp/outcome.txt" 2>/dev/null' "the outcome is told"
check '[ -s "$tmp/back.txt" ] && ! grep -qF "skirmish" "$tmp/back.txt"' "the menu is back with an empty console"
check 'grep -qx "EXIT=0" "$tmp/exit" 2>/dev/null' "Escape ended the program with code 0"
[ -s "$tmp/board.bmp" ] && python3 "$here/lib/bmp2png.py" "$tmp/board.bmp" "$bin/win_battle.png" >/dev/null
exit $fail
