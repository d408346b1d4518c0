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
# $tmp/exit before each try) has been written.
xwindow_run() {
  local seconds=$1 files=$2 attempt num f done
  local -a assigns=()
  shift 2
  while [ $# -gt 0 ] && [[ $1 == *=* ]]; do assigns+=("$1"); shift; done
  # Two virtual servers started at the same moment can pick the same
  # display number; a start that failed is tried again on another.
  for attempt in 1 2 3; do
    for f in $files exit; do rm -f "$tmp/$f"; done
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
