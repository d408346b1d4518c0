# Steps of the checks that walk a mecha and fire at an enemy (con_fire.sh
# under tmux, sdl_fire.sh under a virtual X server), beside the shared ones
# of tmuxpane.sh and xwindow.sh.

# The lines of the attack report the console shows: a hit, a miss dodged or
# blocked, the armour holding, a wreck (GameData/effects.txt).
FIRE_REPORT=' is hit| takes a critical hit| evades the attack| dodges at the last moment| steps out of the way| blocks the attack| turns the attack aside| armour holds| wrecked!'

# --- zorva-con ----------------------------------------------------------------
# Needs T and screen of tmuxpane.sh.

# Waits until the pane has stood still for a few looks in a row (at most
# 20 s): the program has drawn what the last key did and waits again.
fire_con_settle() {
  local last="" now same=0
  for _ in $(seq 200); do
    now=$(T capture-pane -t zc -p -e)
    if [ "$now" = "$last" ]; then
      same=$((same + 1))
      [ $same -ge 3 ] && return 0
    else
      same=0
    fi
    last=$now
    sleep 0.1
  done
  return 1
}

# Reads the map zone of the pane (columns 2..47, rows 2..19 of the 80 x 25
# screen) in its colours and prints "MX MY KEY EX EY": the cell of the mek
# whose turn it is (the unit glyph the turn marks in bright white), the
# keypad digit of a step toward the nearest enemy in sight (a unit in red) that
# goes round walls and other units, and that enemy's cell. Without an enemy
# in sight "MX MY KEY", the step going toward the middle of the map zone,
# where the view keeps a mek that is not near the board's edge (5, a wait,
# when it stands there). Cells named in FIRE_BLOCKED ("X,Y X,Y ...", found
# blocked by steps that went nowhere) are not stepped on. Nothing when no
# mek is marked.
fire_con_map() {
  T capture-pane -t zc -p -e | python3 -c '
import re, sys
rows = sys.stdin.read().split("\n")
# What the map draws for terrain (the rest are units and items).
terrain = " .=#%^-+_$|"
blocked = {tuple(int(v) for v in c.split(",")) for c in sys.argv[1].split()}
cells, marked, enemies = {}, None, []
for y, row in enumerate(rows[1:19], start=2):
    col, colour = 0, 0
    for m in re.finditer(r"\x1b\[([0-9;]*)m|([^\x1b])", row):
        if m.group(1) is not None:
            for c in [int(c) for c in m.group(1).split(";") if c] or [0]:
                if c == 0 or 30 <= c <= 37 or 90 <= c <= 97:
                    colour = c
            continue
        col += 1
        ch = m.group(2)
        if not 2 <= col <= 47:
            continue
        cells[(col, y)] = ch
        if ch in terrain:
            continue
        if colour == 97:
            marked = (col, y)
        elif colour in (31, 91):
            enemies.append((col, y))
if marked is None:
    sys.exit(0)
dist = lambda a, b: max(abs(a[0] - b[0]), abs(a[1] - b[1]))
goal = min(enemies, key=lambda e: dist(e, marked)) if enemies else (24, 10)
keys = {(-1, 1): 1, (0, 1): 2, (1, 1): 3, (-1, 0): 4, (1, 0): 6, (-1, -1): 7, (0, -1): 8, (1, -1): 9}
key, best = 5, dist(marked, goal)
for (dx, dy), k in keys.items():
    c = (marked[0] + dx, marked[1] + dy)
    free = c in cells and cells[c] in terrain and cells[c] not in "#+|-" and c not in blocked
    # A straight step first when two are as good.
    d = dist(c, goal) + (0.5 if dx and dy else 0)
    if free and d < best:
        key, best = k, d
out = [marked[0], marked[1], key] + (list(goal) if enemies else [])
print(" ".join(str(v) for v in out))
' "${FIRE_BLOCKED:-}"
}

# The cell "X,Y" a keypad digit steps to from (X, Y): fire_con_cell X Y KEY.
fire_con_cell() {
  local dx=0 dy=0
  case $3 in 1|4|7) dx=-1 ;; 3|6|9) dx=1 ;; esac
  case $3 in 7|8|9) dy=-1 ;; 1|2|3) dy=1 ;; esac
  echo "$(($1 + dx)),$(($2 + dy))"
}

# --- zorva-sdl ----------------------------------------------------------------
# For the steps of xwindow_drive (sourced inside the drive): screen.txt is
# what the window said at its last wait for a key, with a "unit" line for
# every master on the map.

# Prints "MX MY MPX MPY EX EY EPX EPY": the square and pixel of the marked
# ally (the mek whose turn it is) and of the nearest enemy; the first four
# alone without an enemy in sight; nothing when no ally is marked.
fire_sdl_map() {
  python3 - screen.txt <<'PY'
import sys
me, enemies = None, []
for line in open(sys.argv[1], errors="replace"):
    w = line.split()
    if len(w) < 7 or w[0] != "unit":
        continue
    x, y, px, py = (int(v) for v in w[1:5])
    if w[5] == "ally" and w[6] == "marked":
        me = (x, y, px, py)
    elif w[5] == "enemy":
        enemies.append((x, y, px, py))
if me is None:
    sys.exit(0)
out = list(me)
if enemies:
    out += min(enemies, key=lambda e: max(abs(e[0] - me[0]), abs(e[1] - me[1])))
print(" ".join(str(v) for v in out))
PY
}

# The label (a pilot's name) of the master on square (X, Y).
fire_sdl_label() {
  awk -v x="$1" -v y="$2" '$1 == "unit" && $2 == x && $3 == y {
    for (i = 8; i <= NF; i++) printf "%s%s", $i, (i < NF ? " " : ""); exit }' screen.txt
}

# The pixel "PX PY" of the square beside (X, Y) toward (GX, GY), given the
# pixel PX0 PY0 of (X, Y): fire_sdl_step X Y PX0 PY0 GX GY. The isometric
# map puts a square one east 32 pixels right and 16 down, one south 32
# left and 16 down.
fire_sdl_step() {
  local dx=$(($5 - $1)) dy=$(($6 - $2))
  [ $dx -gt 1 ] && dx=1
  [ $dx -lt -1 ] && dx=-1
  [ $dy -gt 1 ] && dy=1
  [ $dy -lt -1 ] && dy=-1
  echo "$(($3 + 32 * (dx - dy))) $(($4 + 16 * (dx + dy)))"
}
