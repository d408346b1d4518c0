#!/usr/bin/env bash
# zorva-win under a virtual X server: team mode from the main menu. "New
# Zorva Unit" names the unit and opens the headquarters; a mecha is
# bought, a character made with the creator is hired and made its pilot,
# and the mecha goes into a skirmish; the board, the clock and the mecha's
# panel show, a few waits pass game time, Q gives the skirmish up, the
# outcome waits for a key, the headquarters come back with the pay, and
# the quit key leaves them (saving the unit); Escape ends the program.
# Each step waits for the rows the window shows (ZORVA_SCREENTEXT). The
# board is kept as win_battle.png beside the test's build directory.
set -u
bin=$1 data=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xwindow.sh"
xwindow_setup "the team-mode check"
mkdir -p "$tmp/Design" "$tmp/Series" "$tmp/GameData" "$tmp/SaveGame"
cp "$data"/GameData/*.txt "$tmp/GameData/"
cp "$data"/Design/*.txt "$tmp/Design/"
cp "$data"/Series/*.txt "$tmp/Series/" 2>/dev/null
# Mecha answer to the roguelike keys: 5 waits, Q gives up.
echo "MECHACONTROL Roguelike" >"$tmp/zorva.cfg"
xwindow_drive ZORVA_SCREENSHOT=shot.bmp ZORVA_SCREENTEXT=screen.txt zorva-win <<'DRIVE'
await_text "Start RPG Campaign" && cp screen.txt menu.txt
send Down Down Return
await_text "Name of the new unit"
send shift+w o l v e s Return
await_text "Examine Characters" && cp screen.txt hq.txt
# Purchase Hardware, Beasts.txt, the Rask Prowler.
send Down Down Return
await_text "Beasts.txt"
send Down Return
await_text "RP-4 Rask Prowler"
send Down Return
await_text "Search again"
send Return
await_text "You bought the Rask Prowler."
send Escape
await_text "Examine Characters"
# Create New Character: easy mode, female, a name.
send Down Down Return
await_text "Easy mode"
send Return
await_text "Female"
send Down Return
await_text "Name (empty discards)"
send shift+i l k a Return
await_text "Ilka has been saved."
# Hire Character: the file, confirmed, then Exit.
send Up Return
await_text "CHAIlka.txt"
send Return
await_text "Hire Character"
send Return
await_text "Exit"
send Return
await_text "Examine Characters"
# Examine Mecha: the Rask Prowler gets Ilka as its pilot.
send Up Up Return
await_text "SELECT MECHA TO EXAMINE"
send Return
await_text "Assign Pilot"
send Return
await_text "SELECT CHARACTER"
send Return
await_text "Rask Prowler (Ilka)"
send Down Down Down Return
await_text "SELECT MECHA TO EXAMINE"
send Escape
await_text "Examine Characters" && cp screen.txt assigned.txt
# Enter Combat, Easy, the mecha.
send Down Down Down Down Return
await_text "SELECT DIFFICULTY LEVEL"
send Return
await_text "SELECT MECHA"
send Return
await_text "Day 0," && cp screen.txt board.txt && cp shot.bmp board.bmp
send 5 5 5 5 5
await_line "Day 0, 00:0[0-9]:[0-9][1-9]|Day 0, 00:0[1-9]" && cp screen.txt waited.txt
send shift+q
await_text "Press the space bar" && cp screen.txt outcome.txt
send space
await_text "The unit earned" && cp screen.txt pay.txt
send shift+q
await_text "Start RPG Campaign" && cp screen.txt back.txt
send Escape
DRIVE
xwindow_run 120 "back.txt exit" bash "$tmp/drive.sh"
check 'grep -qF "Quellmark Zorva 1.100" "$tmp/menu.txt" 2>/dev/null' "the main menu shows with its caption"
check 'grep -qF "\$250000" "$tmp/hq.txt" 2>/dev/null' "a new unit opens the headquarters with its credits"
check 'grep -qF "Rask Prowler (Ilka)" "$tmp/assigned.txt" 2>/dev/null' "the mecha has its pilot"
check 'grep -qE "PV:[0-9]+" "$tmp/board.txt" 2>/dev/null' "the panel of the player's mecha shows"
check '[ -s "$tmp/waited.txt" ]' "waiting passes game time"
check 'grep -qE "A draw|You won|The enemy won" "$tmp/outcome.txt" 2>/dev/null' "the outcome is told"
check '[ -s "$tmp/pay.txt" ]' "the headquarters come back with the pay"
check 'grep -qF "name <Wolves>" "$tmp/SaveGame/QMUWolves.txt" 2>/dev/null' "the unit file was written"
check 'grep -qx "EXIT=0" "$tmp/exit" 2>/dev/null' "Escape ended the program with code 0"
[ -s "$tmp/board.bmp" ] && python3 "$here/lib/bmp2png.py" "$tmp/board.bmp" "$bin/win_battle.png" >/dev/null
exit $fail
