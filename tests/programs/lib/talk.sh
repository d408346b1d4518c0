# Steps of the conversation scripts: what the shipped data says a
# townsperson may answer, and for zorva-con in a tmux pane (sourced after
# tmuxpane.sh, which gives T and screen) what the conversation shows.

# The lead-ins with which a townsperson passes a rumour on (the shipped
# list, its first line skipped), one a line.
talk_leadins() { tail -n +2 "$1/GameData/rumors.txt"; }
# The text of a message key of the shipped messages.
talk_message() { sed -n "s/^$2 <\(.*\)>\$/\1/p" "$1/GameData/messages.txt" | head -1; }

# The NPC's last line in the conversation box (rows 5 to 10, between the
# frames), its wrapped rows joined into one.
talk_line() {
  screen | sed -n 5,10p | cut -c3-46 | sed 's/ *$//' | tr '\n' ' ' | sed 's/  */ /g; s/^ //; s/ $//'
}
# The highlighted item of the conversation menu: the row of the menu box
# that starts in the selected colour (bright cyan).
talk_selected() {
  T capture-pane -t zc -p -e | sed -n 12,19p | sed -n 's/^.*|\x1b\[96m\([^\x1b]*\)\x1b.*$/\1/p' | sed 's/ *$//' | head -1
}
# Moves the menu's bar down to the item and chooses it; fails when the
# menu has no such item.
talk_pick() {
  local seen=""
  for _ in $(seq 12); do
    local now
    for _ in $(seq 50); do now=$(talk_selected); [ -n "$now" ] && break; sleep 0.1; done
    if [ "$now" = "$1" ]; then T send-keys -t zc Enter; return 0; fi
    case " $seen " in *" [$now] "*) return 1 ;; esac
    seen="$seen [$now]"
    T send-keys -t zc Down
    for _ in $(seq 50); do [ "$(talk_selected)" != "$now" ] && break; sleep 0.1; done
  done
  return 1
}
# Waits until the NPC's line differs from $1 (at most 30 s) and echoes it.
talk_next_line() {
  local l
  for _ in $(seq 300); do
    l=$(talk_line)
    [ -n "$l" ] && [ "$l" != "$1" ] && break
    sleep 0.1
  done
  sleep 0.2
  talk_line
}
