#!/usr/bin/env bash
# zorva-con on a real terminal (tmux, 80 x 25, UTF-8): the menu shows, the
# arrow keys move it, Escape cancels, and the terminal is handed back sane,
# also after a hang-up. Without a terminal the program stops with code 2.
set -u
bin=$1 data=$2
fail=0
check() { if ! eval "$1"; then echo "FAILED: $2"; fail=1; fi; }

tmp=$(mktemp -d)
sock="$tmp/tmux.sock"
trap 'tmux -S "$sock" kill-server 2>/dev/null; rm -rf "$tmp"' EXIT
mkdir -p "$tmp/run/Design" "$tmp/run/Series" "$tmp/run/GameData" "$tmp/run/SaveGame"
cp "$data/GameData/messages.txt" "$data/GameData/I18N_messages.txt" "$tmp/run/GameData/"

# Not a terminal: a clear message and code 2, no waiting.
out=$(cd "$tmp/run" && timeout 10 "$bin/zorva-con" 2>&1 </dev/null)
code=$?
check '[ $code -eq 2 ]' "without a terminal zorva-con exits 2 (got $code)"
check 'grep -q "needs a terminal" <<<"$out"' "without a terminal zorva-con says why"

if ! command -v tmux >/dev/null; then
  echo "tmux is not installed; the terminal checks are skipped"
  exit $fail
fi

T() { tmux -S "$sock" "$@"; }
screen() { T capture-pane -t zc -p; }
# Waits until the screen shows the text (at most 30 s: a loaded machine
# can be slow to start the program).
wait_for() {
  for _ in $(seq 300); do screen | grep -qF -- "$1" && return 0; sleep 0.1; done
  return 1
}

# The pane runs the program, then records the exit code and the settings.
cat >"$tmp/pane.sh" <<PANE
cd "$tmp/run"
stty -g >"$tmp/before"
bash -c 'echo \$\$ >"$tmp/pid"; exec "$bin/zorva-con"'
echo "EXIT=\$?" >"$tmp/exit"
stty -g >"$tmp/after"
echo PANE-DONE
sleep 60
PANE
T -f /dev/null new-session -d -s zc -x 80 -y 25 "LANG=C.UTF-8 LC_ALL=C.UTF-8 bash $tmp/pane.sh"

check 'wait_for "Start RPG Campaign"' "the main menu shows"
check 'wait_for "Quellmark Zorva 1.100"' "the caption shows over the map area"
T send-keys -t zc Down Down Up Enter
check 'wait_for "There are no saved campaigns"' "Down, Down and Up end on the second item"
T send-keys -t zc Space
check 'wait_for "Start RPG Campaign"' "a key goes back to the menu"
check '! screen | grep -qF "There are no saved campaigns"' "the console is empty again"
T send-keys -t zc Up
T send-keys -t zc -l $'\e[99~'  # an escape sequence nobody knows: consumed whole
sleep 0.3
check 'screen | grep -qF "Start RPG Campaign"' "an unknown sequence does not cancel"
T send-keys -t zc Enter
# Without character files the campaign starts with the character creator;
# Escape at its first question goes back.
check 'wait_for "Easy mode"' "an unknown sequence does not move"
T send-keys -t zc Escape
check 'wait_for "Start RPG Campaign"' "back at the menu"
# A smaller terminal says what size is needed and the game waits, dropping
# keys typed meanwhile; back at full size all is drawn again.
T resize-window -t zc -x 60 -y 20
check 'wait_for "needs a terminal of 80 x 25"' "a smaller terminal says what size is needed"
check '! screen | grep -qF "Start RPG Campaign"' "a smaller terminal shows no clipped menu"
T send-keys -t zc Escape
sleep 0.3
T resize-window -t zc -x 80 -y 25
check 'wait_for "Quellmark Zorva 1.100"' "the screen is drawn again after the terminal changed its size"
check 'screen | grep -qF "Start RPG Campaign"' "the key typed while the terminal was too small did nothing"
T send-keys -t zc Escape
check 'wait_for "PANE-DONE"' "Escape cancels the menu and the program ends"
check 'grep -qx "EXIT=0" "$tmp/exit"' "the program ends with 0 after Escape"
check 'cmp -s "$tmp/before" "$tmp/after"' "the terminal settings are restored"
check '! screen | grep -qF "Start RPG Campaign"' "the main screen is back"

# Hang-up: the terminal is restored and the program ends with an error.
T kill-server 2>/dev/null
rm -f "$tmp/exit" "$tmp/after" "$tmp/pid"
T -f /dev/null new-session -d -s zc -x 80 -y 25 "LANG=C.UTF-8 LC_ALL=C.UTF-8 bash $tmp/pane.sh"
check 'wait_for "Start RPG Campaign"' "the menu shows again"
pid=$(cat "$tmp/pid" 2>/dev/null)
check '[ -n "$pid" ]' "the program's process is found"
[ -n "$pid" ] && kill -HUP "$pid"
check 'wait_for "PANE-DONE"' "a hang-up ends the program"
check '! grep -qx "EXIT=0" "$tmp/exit"' "a hang-up ends with a non-zero code"
check 'cmp -s "$tmp/before" "$tmp/after"' "the terminal settings are restored after a hang-up"

# No message list: the program stops with the message and code 1 instead
# of showing a menu of blank items.
T kill-server 2>/dev/null
rm -f "$tmp/exit" "$tmp/after" "$tmp/pid" "$tmp/run/debug.log"
mv "$tmp/run/GameData/messages.txt" "$tmp/messages.txt"
T -f /dev/null new-session -d -s zc -x 80 -y 25 "LANG=C.UTF-8 LC_ALL=C.UTF-8 bash $tmp/pane.sh"
check 'wait_for "PANE-DONE"' "without GameData/messages.txt the program ends"
check 'grep -qx "EXIT=1" "$tmp/exit"' "without GameData/messages.txt the exit code is 1 ($(cat "$tmp/exit" 2>/dev/null))"
check 'screen | grep -qF "Standard_Message_File was not found." || grep -qF "Standard_Message_File was not found." "$tmp/run/debug.log"' \
  "the missing message file is reported"
mv "$tmp/messages.txt" "$tmp/run/GameData/messages.txt"
exit $fail
