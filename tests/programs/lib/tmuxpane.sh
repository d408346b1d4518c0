# Steps shared by the scripts that run zorva-con in a tmux pane of 80 x 25.
# Sourced by a script that has set bin (the built programs) and data (the
# shipped data directory); gives it check, the temporary directory tmp
# with a game directory run (the shipped GameData, empty Design, Series and
# SaveGame), T (tmux on the script's own server), screen and wait_for.

fail=0
check() { if ! eval "$1"; then echo "FAILED: $2"; fail=1; fi; }

# Leaves the script with success when tmux is missing; $1 names the checks
# for the message.
tmuxpane_setup() {
  if ! command -v tmux >/dev/null; then
    echo "tmux is not installed; $1 are skipped"
    exit 0
  fi
  tmp=$(mktemp -d)
  sock="$tmp/tmux.sock"
  trap 'tmux -S "$sock" kill-server 2>/dev/null; rm -rf "$tmp"' EXIT
  mkdir -p "$tmp/run/Design" "$tmp/run/Series" "$tmp/run/GameData" "$tmp/run/SaveGame"
  cp "$data"/GameData/*.txt "$tmp/run/GameData/"
}

T() { tmux -S "$sock" "$@"; }
screen() { T capture-pane -t zc -p; }
# Waits until the screen shows the text (at most 30 s: a loaded machine
# can be slow).
wait_for() {
  for _ in $(seq 300); do screen | grep -qF -- "$1" && return 0; sleep 0.1; done
  return 1
}

# Starts zorva-con in the game directory; when it ends, "EXIT=<code>" goes
# to $tmp/exit and the pane shows PANE-DONE.
tmuxpane_start() {
  cat >"$tmp/pane.sh" <<PANE
cd "$tmp/run"
"$bin/zorva-con"
echo "EXIT=\$?" >"$tmp/exit"
echo PANE-DONE
sleep 60
PANE
  T -f /dev/null new-session -d -s zc -x 80 -y 25 "LANG=C.UTF-8 LC_ALL=C.UTF-8 bash $tmp/pane.sh"
}
# Escape from the main menu ends the program, with exit code 0.
tmuxpane_quit() {
  T send-keys -t zc Escape
  check 'wait_for "PANE-DONE"' "the program ends"
  check 'grep -qx "EXIT=0" "$tmp/exit"' "with code 0"
}

# ---- the way into a skirmish of team mode -------------------------------
#
# teamgame_to_battle [FILE_DOWNS [DESIGN_DOWNS]]
# Every script that wants a battle board goes into it this way (and a
# script that walks, aims and fires on the board starts with it). It
# starts at the main menu just shown (its first item selected), with design
# files in $tmp/run/Design and no character file in $tmp/run/SaveGame:
#   "New Zorva Unit" names the unit "Wolves" and opens the headquarters;
#   "Purchase Hardware" buys one mecha: the design file FILE_DOWNS below the
#     first of the sorted file menu, then the design DESIGN_DOWNS below the
#     first of its sorted design menu (a file of one design has no such
#     menu); by default 1 1, Beasts.txt's "RP-4 Rask Prowler" among the
#     shipped designs;
#   "Create New Character" makes "Ilka" (easy mode, a woman) and saves her;
#   "Hire Character" hires her; "Examine Mecha" makes her the pilot;
#   "Enter Combat" on "Easy" sends the mecha ("Rask Prowler (Ilka)").
# It returns when the battle board and its clock show ("Day 0,"); at the
# first screen that does not come it says which, sets fail and returns 1.
# It keeps two screens on the way: $tmp/teamgame_hq.txt (the new unit's
# headquarters) and $tmp/teamgame_lance.txt (the headquarters with the
# pilot assigned).
# On the board the mecha answers the keys of the configured control style
# (the scripts use "MECHACONTROL Roguelike": 5 waits, Q gives up).
# teamgame_leave then goes from the skirmish's outcome ("Press the space
# bar") back through the headquarters (the pay told, Exit saving the unit
# as SaveGame/QMUWolves.txt) to the main menu.
teamgame_key() { T send-keys -t zc "$@"; sleep 0.2; }
teamgame_shows() {
  wait_for "$1" && return 0
  echo "FAILED: on the way into a skirmish, never shown: $1"
  screen
  fail=1
  return 1
}
# Waits until the screen no longer shows the text.
teamgame_gone() {
  local _
  for _ in $(seq 300); do screen | grep -qF -- "$1" || return 0; sleep 0.1; done
  echo "FAILED: on the way into a skirmish, never left: $1"
  fail=1
  return 1
}
teamgame_downs() { local i; for ((i = 0; i < $1; i++)); do teamgame_key Down; done; }
teamgame_to_battle() {
  local file_downs=${1:-1} design_downs=${2:-1}
  teamgame_shows "New Zorva Unit" || return 1
  teamgame_key Down Down Enter
  teamgame_shows "Name of the new unit" || return 1
  T send-keys -t zc -l "Wolves"
  teamgame_key Enter
  teamgame_shows "Examine Characters" || return 1
  screen >"$tmp/teamgame_hq.txt"
  # Purchase Hardware: a design file, a design, the offer taken.
  teamgame_key Down Down Enter
  teamgame_shows "Select a design file." || return 1
  teamgame_downs "$file_downs"
  teamgame_key Enter
  local _
  for _ in $(seq 300); do screen | grep -qE "Search again|Cancel" && break; sleep 0.1; done
  if ! screen | grep -qF "Search again"; then
    teamgame_downs "$design_downs"
    teamgame_key Enter
    teamgame_shows "Search again" || return 1
  fi
  teamgame_key Enter
  teamgame_shows "You bought the" || return 1
  teamgame_key Escape
  teamgame_shows "Examine Characters" || return 1
  # Create New Character: easy mode, a woman, her name.
  teamgame_key Down Down Enter
  teamgame_shows "Easy mode" || return 1
  teamgame_key Enter
  teamgame_shows "Female" || return 1
  teamgame_key Down Enter
  teamgame_shows "Name (empty discards)" || return 1
  T send-keys -t zc -l "Ilka"
  teamgame_key Enter
  teamgame_shows "Ilka has been saved." || return 1
  # Hire Character: her file, the question, then Exit.
  teamgame_key Up Enter
  teamgame_shows "CHAIlka.txt" || return 1
  teamgame_key Enter
  teamgame_shows "Search Again" || return 1
  teamgame_key Enter
  teamgame_gone "CHAIlka.txt" || return 1
  teamgame_key Enter
  teamgame_shows "Examine Characters" || return 1
  # Examine Mecha: the first mecha, Assign Pilot, Ilka; Exit; out.
  teamgame_key Up Up Enter
  teamgame_shows "SELECT MECHA TO EXAMINE" || return 1
  teamgame_key Enter
  teamgame_shows "Assign Pilot" || return 1
  teamgame_key Enter
  teamgame_shows "SELECT CHARACTER" || return 1
  teamgame_key Enter
  teamgame_shows "(Ilka)" || return 1
  teamgame_key Down Down Down Enter
  teamgame_shows "SELECT MECHA TO EXAMINE" || return 1
  teamgame_key Escape
  teamgame_shows "Examine Characters" || return 1
  screen >"$tmp/teamgame_lance.txt"
  # Enter Combat: Easy, the mecha.
  teamgame_key Down Down Down Down Enter
  teamgame_shows "SELECT DIFFICULTY LEVEL" || return 1
  teamgame_key Enter
  teamgame_gone "SELECT DIFFICULTY LEVEL" || return 1
  teamgame_shows "SELECT MECHA" || return 1
  teamgame_key Enter
  teamgame_shows "Day 0," || return 1
}

# teamgame_leave: from the outcome of a skirmish ("Press the space bar")
# back to the main menu: a key, the headquarters with the pay ("The unit
# earned", kept as $tmp/teamgame_pay.txt), the quit key (Exit, which saves
# the unit), the main menu.
teamgame_leave() {
  teamgame_key Space
  teamgame_shows "The unit earned" || return 1
  screen >"$tmp/teamgame_pay.txt"
  teamgame_key Q
  teamgame_shows "Start RPG Campaign" || return 1
}
