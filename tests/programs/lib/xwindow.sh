# Steps shared by the scripts that run a program under a virtual X server.
# Sourced by a script that has set bin (the built programs) and here (its
# own directory); gives it check, the temporary directory tmp and the runs.

fail=0
check() { if ! eval "$1"; then echo "FAILED: $2"; fail=1; fi; }

# Leaves the script with success when there is no virtual X server to run,
# else makes the temporary directory tmp, removed at the end. $1 names the
# check for the message.
xwindow_setup() {
  if ! command -v xvfb-run >/dev/null; then
    echo "xvfb-run is not installed; $1 is skipped"
    exit 0
  fi
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
}

# Writes $tmp/drive.sh, which starts zorva-sdl in the background as pid,
# runs the steps read from standard input and then waits for the program
# to end, writing "EXIT=<code>" (or "EXIT=hung") to $tmp/exit.
xwindow_sdl_drive() { xwindow_drive zorva-sdl; }

# The same for any of the programs: xwindow_drive [NAME=VALUE...] PROGRAM
# starts it with those variables set. The steps may call "await FILE" to
# wait for a file the program writes.
xwindow_drive() {
  local -a assigns=()
  while [ $# -gt 1 ] && [[ $1 == *=* ]]; do assigns+=("$1"); shift; done
  local prog=$1
  # The X library keeps a few strings to the end of the program; a leak
  # check of a sanitizer build should look at the game's memory only.
  printf 'leak:libX11.so\n' >"$tmp/lsan.supp"
  {
    cat <<HEAD
LSAN_OPTIONS="suppressions=$tmp/lsan.supp" ${assigns[*]} "$bin/$prog" &
pid=\$!
# Waits until the file is there (at most 30 s: a loaded machine, or a
# sanitizer build, can be slow).
await() { for _ in \$(seq 300); do [ -s "\$1" ] && return 0; sleep 0.1; done; return 1; }
# zorva-win writes the text of its rows to screen.txt each time it waits
# for a key (with ZORVA_SCREENTEXT=screen.txt). send presses keys (the
# words of xkeys.py) after removing the last one, so await_text TEXT then
# waits until the program has taken keys and shows the text: a menu, which
# drops keys typed before it opens, gets its keys only once it is up.
send() { rm -f screen.txt; python3 "$here/lib/xkeys.py" "\$@"; }
# await_line PATTERN does the same for an extended regular expression
# that a row must match.
await_text() { await_grep -F "\$1"; }
await_line() { await_grep -E "\$1"; }
await_grep() {
  for _ in \$(seq 300); do grep -q "\$1" -- "\$2" screen.txt 2>/dev/null && return 0; sleep 0.1; done
  echo "never shown: \$2" >>failed.txt
  return 1
}
# zorva-sdl (with ZORVA_SCREENTEXT=screen.txt) rewrites screen.txt each time
# its key reader is entered: "keys N", the keys and buttons it has taken,
# then the open menu's items and the console's lines. press KEYS... presses
# keys (the words of xkeys.py) and waits until the program has taken every
# one and waits again, so what follows sees the screen they made; a click
# is two (the press and the release), F1, F9 and F12 none. A key that ends
# the program is sent with xkeys.py itself.
keys_taken() { sed -n 's/^keys //p' screen.txt 2>/dev/null | head -1; }
press() {
  local before n=0 now
  for _ in \$(seq 300); do before=\$(keys_taken); [ -n "\$before" ] && break; sleep 0.1; done
  set -- "\$@"
  local -a words=("\$@")
  local i=0
  while [ \$i -lt \${#words[@]} ]; do
    case \${words[\$i]} in
      move) i=\$((i + 3)) ;;
      wait) i=\$((i + 2)) ;;
      click) n=\$((n + 2)); i=\$((i + 3)) ;;
      F1|F9|F12) i=\$((i + 1)) ;;
      *) n=\$((n + 1)); i=\$((i + 1)) ;;
    esac
  done
  python3 "$here/lib/xkeys.py" "\$@"
  for _ in \$(seq 300); do
    now=\$(keys_taken)
    [ -n "\$now" ] && [ "\$now" -ge \$((\${before:-0} + n)) ] && return 0
    sleep 0.1
  done
  echo "keys not taken: \$*" >>failed.txt
  return 1
}
# shot NAME keeps the screen as it stands (ZORVA_SCREENSHOT=shot.bmp, saved
# at the first wait after each key) under NAME.
shot() { [ -s shot.bmp ] && cp shot.bmp "\$1"; }
# The way into a skirmish of team mode and back (below, where it is told).
prog=$prog
$(declare -f pick talking teamgame_keys teamgame_shows teamgame_rows teamgame_downs teamgame_typed teamgame_new_unit teamgame_buy \
  teamgame_new_character teamgame_hire teamgame_assign teamgame_combat teamgame_to_battle teamgame_leave \
  teamgame_whole_game)
HEAD
    cat
    cat <<TAIL
for _ in \$(seq 100); do kill -0 \$pid 2>/dev/null || break; sleep 0.1; done
if kill -0 \$pid 2>/dev/null; then kill -KILL \$pid; wait \$pid; echo "EXIT=hung" >"$tmp/exit"; exit 0; fi
wait \$pid
echo "EXIT=\$?" >"$tmp/exit"
TAIL
  } >"$tmp/drive.sh"
}

# xwindow_run SECONDS "FILES" [NAME=VALUE...] COMMAND [ARGS...]
# Runs the command in $tmp under a virtual X server of 1024 x 768 for at
# most SECONDS, until each of the FILES (names in $tmp, cleared with
# $tmp/exit and the steps' failed.txt before each try) has been written.
xwindow_run() {
  local seconds=$1 files=$2 attempt num f done
  local -a assigns=()
  shift 2
  while [ $# -gt 0 ] && [[ $1 == *=* ]]; do assigns+=("$1"); shift; done
  # Two virtual servers started at the same moment can pick the same
  # display number; a start that failed is tried again on another.
  for attempt in 1 2 3; do
    for f in $files exit failed.txt; do rm -f "$tmp/$f"; done
    num=$((100 + RANDOM % 800))
    # xvfb-run keeps its authority file in a directory of TMPDIR, which it
    # cannot remove when the time runs out: in $tmp it goes with the rest.
    (cd "$tmp" && env -u SDL_VIDEODRIVER TMPDIR="$tmp" "${assigns[@]}" timeout "$seconds" \
       xvfb-run -n "$num" -s "-screen 0 1024x768x24" "$@" >/dev/null 2>&1)
    done=1
    for f in $files; do [ -s "$tmp/$f" ] || done=0; done
    [ $done = 1 ] && break
    sleep 1
  done
}

# Steps the drives share (copied into each drive): pick ITEM moves the bar
# of the open menu down to the item and chooses it; an item the menu does
# not have is written to failed.txt. talking: a conversation is open (its
# menu offers Goodbye).
pick() {
  for _ in $(seq 30); do
    grep -qxF "menu> $1" screen.txt && { press Return; return 0; }
    grep -qxF "menu $1" screen.txt || { echo "no menu item: $1" >>failed.txt; return 1; }
    press Down
  done
  return 1
}
talking() { grep -qE '^menu>? Goodbye$' screen.txt; }

# ---- team mode: the way into a skirmish, and a whole game -----------------
#
# Steps of a drive (the steps of xwindow_drive, for zorva-sdl or zorva-win,
# run with ZORVA_SCREENTEXT=screen.txt and ZORVA_SCREENSHOT=shot.bmp).
# Keys go with teamgame_keys: press for zorva-sdl (which counts the keys it
# takes), send for zorva-win (then the first screen after them); a step
# waits with teamgame_shows for a text of the open menu or the console
# (both programs write them), with teamgame_rows for a text only
# zorva-win's rows hold (zorva-sdl goes on once its keys are taken). A
# screen that does not come is noted in failed.txt and the step returns 1.
# On the board the mecha answers the keys of the configured control style
# (the scripts use "MECHACONTROL Roguelike": 5 waits, shift+q gives up).
#
# teamgame_to_battle [FILE_DOWNS [DESIGN_DOWNS]]
# Every window script that wants a battle board goes into it this way (and
# a script that walks, aims and fires on the board starts with it). It
# starts at the main menu just shown (its first item selected), with
# design files in Design and no character file in SaveGame:
#   "New Zorva Unit" names the unit "Wolves" and opens the headquarters;
#   "Purchase Hardware" buys one mecha: the design file FILE_DOWNS below the
#     first of the sorted file menu, then the design DESIGN_DOWNS below the
#     first of its sorted design menu (a file of one design has no such
#     menu); by default 1 1, Beasts.txt's "RP-4 Rask Prowler" among the
#     shipped designs;
#   "Create New Character" makes "Ilka" (easy mode, a woman; in zorva-sdl
#     the second portrait) and saves her;
#   "Hire Character" hires her; "Examine Mecha" makes her the pilot;
#   "Enter Combat" on "Easy" sends the mecha ("Rask Prowler (Ilka)").
# It returns when the battle board is up: for zorva-win when its clock
# shows ("Day 0,"), for zorva-sdl when the program waits for a key with no
# menu open. It keeps two screens on the way: teamgame_hq.txt (the new
# unit's headquarters) and teamgame_lance.txt (the headquarters with the
# pilot assigned).
#
# teamgame_leave then goes from the skirmish's outcome ("Press the space
# bar") back through the headquarters (the pay told, their Exit saving the
# unit as SaveGame/QMUWolves.txt) to the main menu.
#
# teamgame_whole_game is a whole game of team mode from the main menu just
# shown: the unit "Iron Wolves" buys the Rask Prowler and the Grenfang
# Brute (Beasts.txt), makes and hires "Ilka Morrow" and "Oren Vask", gives
# each mecha its pilot and sends both into a skirmish on "Hard", where the
# pilots hold their ground until one side is beaten (or give up if the
# fight drags on); then the pay, Exit, "Load Zorva Unit" of the unit and
# Exit again, back at the main menu. Kept on the way: hq.bmp (the lance
# ready), battle.bmp and battle.txt (the board), end.bmp and end.txt (the
# outcome), pay.bmp (the headquarters after it), saved.txt (the unit file
# Exit wrote) and loaded.bmp (the unit loaded again).
teamgame_keys() {
  if [ "$prog" = zorva-sdl ]; then press "$@"; else send "$@" && await screen.txt; fi
}
teamgame_shows() { await_text "$1" || { echo "team mode: $1" >>failed.txt; return 1; }; }
teamgame_rows() { [ "$prog" = zorva-sdl ] || teamgame_shows "$1"; }
teamgame_downs() { local i; for ((i = 0; i < $1; i++)); do echo Down; done; }
# teamgame_typed TEXT: the keys of its letters and blanks.
teamgame_typed() {
  local c i
  for ((i = 0; i < ${#1}; i++)); do
    c=${1:i:1}
    case "$c" in
      " ") echo space ;;
      [A-Z]) echo "shift+${c,,}" ;;
      *) echo "$c" ;;
    esac
  done
}
# From the main menu: "New Zorva Unit" and the unit's NAME.
teamgame_new_unit() {
  # The pointer away from the menus, whose items follow it in zorva-sdl.
  if [ "$prog" = zorva-sdl ]; then press move 400 300; fi
  teamgame_shows "New Zorva Unit" || return 1
  teamgame_keys Down Down Return
  teamgame_rows "Name of the new unit" || return 1
  teamgame_keys $(teamgame_typed "$1") Return
  teamgame_shows "Examine Characters" || return 1
}
# In the open design file menu: the file FILE_DOWNS below the selected one,
# the design DESIGN_DOWNS below the first (no such menu for a file of one
# design), the offer taken; back in the file menu.
teamgame_buy() {
  teamgame_keys $(teamgame_downs "$1") Return
  await_line "Search again|Cancel" || { echo "team mode: the designs" >>failed.txt; return 1; }
  if ! grep -qF "Search again" screen.txt; then
    teamgame_keys $(teamgame_downs "$2") Return
    teamgame_shows "Search again" || return 1
  fi
  teamgame_keys Return
  teamgame_shows "You bought the" || return 1
}
# From the headquarters with "Create New Character" selected: easy mode,
# the gender (GENDER_DOWNS: 0 a man, 1 a woman), in zorva-sdl the second
# portrait, the NAME; until the character is saved.
teamgame_new_character() {
  teamgame_keys Return
  teamgame_shows "Easy mode" || return 1
  teamgame_keys Return
  teamgame_shows "Female" || return 1
  teamgame_keys $(teamgame_downs "$2") Return
  if [ "$prog" = zorva-sdl ]; then
    teamgame_shows "Use this picture" || return 1
    teamgame_keys Down Down Return
  fi
  teamgame_rows "Name (empty discards)" || return 1
  teamgame_keys $(teamgame_typed "$1") Return
  teamgame_shows "$1 has been saved." || return 1
}
# From the headquarters with "Hire Character" selected: the first
# character file N times, each hire confirmed; then Exit.
teamgame_hire() {
  local i
  teamgame_keys Return
  teamgame_shows "Select a character to hire." || return 1
  for ((i = 0; i < $1; i++)); do
    teamgame_shows "CHA" || return 1
    teamgame_keys Return
    teamgame_shows "Search Again" || return 1
    teamgame_keys Return
  done
  teamgame_shows "Exit" || return 1
  teamgame_keys Return
  teamgame_shows "Examine Characters" || return 1
}
# From the headquarters with "Examine Mecha" selected: the unit's first N
# mecha get its first N pilots, one each, in order; back in the
# headquarters.
teamgame_assign() {
  local i
  teamgame_keys Return
  for ((i = 0; i < $1; i++)); do
    teamgame_rows "SELECT MECHA TO EXAMINE" || return 1
    if [ "$i" -gt 0 ]; then teamgame_keys Down Return; else teamgame_keys Return; fi
    teamgame_shows "Assign Pilot" || return 1
    teamgame_keys Return
    teamgame_rows "SELECT CHARACTER" || return 1
    teamgame_keys $(teamgame_downs "$i") Return
    teamgame_shows "Assign Pilot" || return 1
    teamgame_keys Down Down Down Return
  done
  teamgame_rows "SELECT MECHA TO EXAMINE" || return 1
  teamgame_keys Escape
  teamgame_shows "Examine Characters" || return 1
}
# From the headquarters with "Enter Combat" selected: the difficulty
# DIFFICULTY_DOWNS below "Easy", then N piloted mecha; until the board.
teamgame_combat() {
  local i
  teamgame_keys Return
  teamgame_shows "Suicidal" || return 1
  teamgame_keys $(teamgame_downs "$1") Return
  for ((i = 0; i < $2; i++)); do
    teamgame_shows "(" || return 1
    teamgame_keys Return
  done
  if [ "$prog" = zorva-sdl ]; then
    ! grep -q "^menu" screen.txt || { echo "team mode: the board" >>failed.txt; return 1; }
  else
    teamgame_shows "Day 0," || return 1
  fi
}
teamgame_to_battle() {
  teamgame_new_unit "Wolves" || return 1
  cp screen.txt teamgame_hq.txt
  # Purchase Hardware; Create New Character; Hire Character.
  teamgame_keys Down Down Return
  teamgame_shows "Select a design file." || return 1
  teamgame_buy "${1:-1}" "${2:-1}" || return 1
  teamgame_keys Escape
  teamgame_shows "Examine Characters" || return 1
  teamgame_keys Down Down
  teamgame_new_character "Ilka" 1 || return 1
  teamgame_keys Up
  teamgame_hire 1 || return 1
  # Examine Mecha; Enter Combat.
  teamgame_keys Up Up
  teamgame_assign 1 || return 1
  cp screen.txt teamgame_lance.txt
  teamgame_keys Down Down Down Down
  teamgame_combat 0 1
}
teamgame_leave() {
  teamgame_keys space
  teamgame_shows "The unit earned" || return 1
  cp screen.txt teamgame_pay.txt
  teamgame_keys shift+q
  teamgame_shows "Start RPG Campaign" || return 1
}
teamgame_whole_game() {
  local i
  teamgame_new_unit "Iron Wolves" || return 1
  # Purchase Hardware: the Rask Prowler, then the Grenfang Brute (the
  # first of the file's sorted designs), the file menu still on Beasts.txt.
  teamgame_keys Down Down Return
  teamgame_shows "Select a design file." || return 1
  teamgame_buy 1 1 || return 1
  teamgame_buy 0 0 || return 1
  teamgame_keys Escape
  teamgame_shows "Examine Characters" || return 1
  teamgame_keys Down Down
  teamgame_new_character "Ilka Morrow" 1 || return 1
  teamgame_new_character "Oren Vask" 0 || return 1
  teamgame_keys Up
  teamgame_hire 2 || return 1
  teamgame_keys Up Up
  teamgame_assign 2 || return 1
  shot hq.bmp
  teamgame_keys Down Down Down Down
  teamgame_combat 2 2 || return 1
  shot battle.bmp
  cp screen.txt battle.txt
  # One key at a time while the battle goes on.
  for ((i = 0; i < 400; i++)); do
    grep -qF "Press the space bar" screen.txt && break
    teamgame_keys 5 || break
  done
  grep -qF "Press the space bar" screen.txt || teamgame_keys shift+q
  teamgame_shows "Press the space bar" || return 1
  shot end.bmp
  cp screen.txt end.txt
  teamgame_keys space
  teamgame_shows "The unit earned" || return 1
  shot pay.bmp
  # Exit (the quit key) saves the unit; the main menu stands on "New Zorva
  # Unit": Load Zorva Unit is the next.
  teamgame_keys shift+q
  teamgame_shows "Start RPG Campaign" || return 1
  cp "SaveGame/QMUIron%20Wolves.txt" saved.txt
  teamgame_keys Down Return
  teamgame_shows "QMUIron Wolves.txt" || return 1
  teamgame_keys Return
  teamgame_shows "Examine Characters" || return 1
  shot loaded.bmp
  teamgame_keys shift+q
  teamgame_shows "Start RPG Campaign" || return 1
}

# teamgame_whole_checks PREFIX, after the run of a drive with
# teamgame_whole_game: its screens kept as PREFIX_*.png beside the
# programs, and what the game must have left.
teamgame_whole_checks() {
  local s
  [ -s "$tmp/failed.txt" ] && { echo "FAILED:"; cat "$tmp/failed.txt"; fail=1; }
  for s in hq battle end pay loaded; do
    check '[ -s "$tmp/$s.bmp" ]' "the $s screen was kept"
    [ -s "$tmp/$s.bmp" ] && python3 "$here/lib/bmp2png.py" "$tmp/$s.bmp" "$bin/$1_$s.png" >/dev/null
  done
  check 'grep -qE "You won|The enemy won|A draw" "$tmp/end.txt" 2>/dev/null' "the skirmish ends with its outcome"
  check 'grep -qx "EXIT=0" "$tmp/exit" 2>/dev/null' "the program left the headquarters and the menu and ended with code 0"
  check 'grep -qF "name <Iron Wolves>" "$tmp/SaveGame/QMUIron%20Wolves.txt" 2>/dev/null' "the unit file was written"
  check '[ -s "$tmp/saved.txt" ] && cmp -s "$tmp/saved.txt" "$tmp/SaveGame/QMUIron%20Wolves.txt"' "the unit loaded and left again is the same file"
  check '[ ! -e "$tmp/SaveGame/CHAIlka%20Morrow.txt" ] && [ ! -e "$tmp/SaveGame/CHAOren%20Vask.txt" ]' "both characters were hired"
}

# map_picture BMP [edge]: succeeds when the map zone of the screenshot (an
# 800 x 600 screen of zorva-sdl) holds a picture (ground, water, walls,
# units), not a few flat colours; with "edge", also when nothing of it
# spills left of the zone.
map_picture() {
  python3 - "$1" "${2:-}" "$here/lib" <<'PY'
import sys
sys.path.insert(0, sys.argv[3])
import bmp2png
w, h, rows = bmp2png.read_bmp(sys.argv[1])
step = len(rows[0]) // w
inside = set()
for y in range(10, 480, 3):
    for x in range(10, 560, 3):
        inside.add(rows[y][x * step:x * step + 3])
left = set(rows[y][x * step:x * step + 3] for y in range(0, 600) for x in range(0, 9))
sys.exit(0 if len(inside) > 40 and (sys.argv[2] != "edge" or len(left) == 1) else 1)
PY
}
