# Walking zorva-con's map as a player reads it: the screen's map panel
# (rows 2..19, columns 2..48 of the 80 x 25 pane) shows the player's
# character as "@" and the people about as capital letters. Sourced after
# tmuxpane.sh (it uses screen and T).

# campaign_step SCREEN: the keypad digit of one step from "@" towards the
# nearest person, along the floor the screen shows ("." and the like; a
# door "+" is walked into, which opens it); "talk" when a person stands
# beside "@" (the next step into them talks), "none" when nobody is in
# sight or no way leads there.
campaign_step() {
  python3 - "$1" <<'PY'
import sys
from collections import deque
rows = sys.argv[1].split("\n")[1:19]
grid = [r[1:48].ljust(47) for r in rows]
me = None
people = []
for y, r in enumerate(grid):
    for x, c in enumerate(r):
        if c == "@":
            me = (x, y)
        elif "A" <= c <= "Z":
            people.append((x, y))
floor = set(".,:;'\"`_+=")
digit = {(-1, -1): 7, (0, -1): 8, (1, -1): 9, (-1, 0): 4, (1, 0): 6, (-1, 1): 1, (0, 1): 2, (1, 1): 3}
if me is None or not people:
    print("none"); sys.exit()
for p in people:
    if max(abs(p[0] - me[0]), abs(p[1] - me[1])) == 1:
        print("talk %d" % digit[(p[0] - me[0], p[1] - me[1])]); sys.exit()
# Breadth first from "@" to any tile beside a person.
goal = {(p[0] + dx, p[1] + dy) for p in people for dx in (-1, 0, 1) for dy in (-1, 0, 1)}
seen = {me: None}
q = deque([me])
end = None
while q:
    c = q.popleft()
    if c in goal and c != me:
        end = c; break
    for d in digit:
        n = (c[0] + d[0], c[1] + d[1])
        if n in seen or not (0 <= n[0] < 47 and 0 <= n[1] < 18) or grid[n[1]][n[0]] not in floor:
            continue
        seen[n] = c
        q.append(n)
if end is None:
    print("none"); sys.exit()
while seen[end] != me:
    end = seen[end]
print(digit[(end[0] - me[0], end[1] - me[1])])
PY
}

# Where "@" stands on the screen, as "x,y" (empty when not shown).
campaign_at() { screen | awk 'NR >= 2 && NR <= 19 { i = index(substr($0, 2, 47), "@"); if (i) { print i "," NR; exit } }'; }
# The game clock as the status line shows it.
campaign_clock() { screen | grep -o "Day [0-9]*, [0-9:]*" | head -1; }

# Presses a digit and waits until the game has taken the step: the clock
# shows another time (at most 30 s).
campaign_walk() {
  local t0 t1
  t0=$(campaign_clock)
  T send-keys -t zc "$1"
  for _ in $(seq 300); do
    t1=$(campaign_clock)
    [ -n "$t1" ] && [ "$t1" != "$t0" ] && return 0
    screen | grep -qF "[Zz]" && return 0
    sleep 0.1
  done
  return 1
}
