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
