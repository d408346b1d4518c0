#!/usr/bin/env bash
# zorva-sdl under a virtual X server: the demonstration menu's battle board
# is drawn as the isometric map, kept with the screenshot key, and a key
# leaves it for the menu. The picture is kept as sdl_battle.png beside the
# test's build directory for a look.
set -u
bin=$1 data=$2
here=$(cd "$(dirname "$0")" && pwd)
fail=0
check() { if ! eval "$1"; then echo "FAILED: $2"; fail=1; fi; }
if ! command -v xvfb-run >/dev/null; then
  echo "xvfb-run is not installed; the battle board check is skipped"
  exit 0
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cp -r "$data"/. "$tmp"/
# The X library keeps a few strings to the end of the program; a leak check
# of a sanitizer build should look at the game's memory only.
printf 'leak:libX11.so\n' >"$tmp/lsan.supp"
cat >"$tmp/drive.sh" <<DRIVE
LSAN_OPTIONS="suppressions=$tmp/lsan.supp" "$bin/zorva-sdl" &
pid=\$!
sleep 3
# Down to "Look at a battle", show it, keep the screen, then leave.
python3 "$here/lib/xkeys.py" move 400 300 wait 0.5 Down Down Down Return wait 2 F1 wait 1 space wait 1 Escape
for _ in \$(seq 100); do kill -0 \$pid 2>/dev/null || break; sleep 0.1; done
if kill -0 \$pid 2>/dev/null; then kill \$pid; echo "EXIT=hung" >"$tmp/exit"; exit 0; fi
wait \$pid
echo "EXIT=\$?" >"$tmp/exit"
DRIVE
# Two virtual servers started at the same moment can pick the same display
# number; a start that failed is tried again on another.
for attempt in 1 2 3; do
  rm -f "$tmp/Demo.bmp" "$tmp/exit"
  num=$((100 + RANDOM % 800))
  (cd "$tmp" && env -u SDL_VIDEODRIVER timeout 60 xvfb-run -n "$num" -s "-screen 0 1024x768x24" \
     bash "$tmp/drive.sh" >/dev/null 2>&1)
  [ -s "$tmp/Demo.bmp" ] && break
  sleep 1
done
check '[ -s "$tmp/Demo.bmp" ]' "the battle board was drawn and kept"
check 'grep -qx "EXIT=0" "$tmp/exit" 2>/dev/null' "the program left the board and ended with code 0"
if [ -s "$tmp/Demo.bmp" ]; then
  size=$(python3 "$here/lib/bmp2png.py" "$tmp/Demo.bmp" "$bin/sdl_battle.png")
  check '[ "$size" = "800 600" ]' "the screen is 800 x 600 (got $size)"
  # The map zone is a picture (ground, water, walls, units), not a few
  # flat colours, and nothing of it spills left of the zone.
  check 'python3 - "$tmp/Demo.bmp" <<PY
import sys
sys.path.insert(0, "$here/lib")
import bmp2png
w, h, rows = bmp2png.read_bmp(sys.argv[1])
step = len(rows[0]) // w
inside = set()
for y in range(10, 480, 3):
    for x in range(10, 560, 3):
        inside.add(rows[y][x * step:x * step + 3])
left = set(rows[y][x * step:x * step + 3] for y in range(0, 600) for x in range(0, 9))
sys.exit(0 if len(inside) > 40 and len(left) == 1 else 1)
PY' "the map zone holds the isometric picture"
fi
exit $fail
