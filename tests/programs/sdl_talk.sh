#!/usr/bin/env bash
# zorva-sdl under a virtual X server: the conversation with Pell Ashdown in
# the first town of a new campaign. A player walks up to her; the drive,
# which cannot see where she stands, has her start the talk with the typed
# script line of the debug keys (FORCECHAT, the call the campaign's own
# scripts use). The full stop of the editing keys (CHEAT_NPC_EDIT) puts
# each of her lines into the message console, where the drive reads it.
# Her own choice makes her offer to join, Join gets her answer, chats
# bring a rumour; the portrait key opens the portrait chooser for her.
# Pictures kept beside the programs for a look: sdl_talk.png (the
# conversation), sdl_talk_rumour.png (after the rumour) and her lines in
# sdl_talk.txt.
set -u
bin=$1 data=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xwindow.sh"
. "$here/lib/talk.sh"
xwindow_setup "the conversation check"
cp -r "$data"/. "$tmp"/
rm -f "$tmp"/SaveGame/*.txt
printf 'CHEAT_DEBUGKEYS yes\nCHEAT_NPC_EDIT yes\n' >>"$tmp/zorva.cfg"
talk_leadins "$data" >"$tmp/leadins.txt"
for k in JOIN_REFUSE JOIN_BUSY JOIN_JOIN JOIN_NOPOINT; do talk_message "$data" "$k"; done >"$tmp/answers.txt"
{
echo "here='$here'"
cat <<'DRIVE'
# Her line as the full stop repeats it in the console.
# A long line goes on in the console's next lines (without "> ").
said() {
  press period && awk '/^console > /{l = substr($0, 11); next} /^console /{l = l " " substr($0, 9)} END{print l}' screen.txt
}
# The typed script line that has her start the talk; the wait that follows
# runs the trigger.
forcechat() { press shift+3 f o r c e c h a t space 7 Return 5 && await_text "menu Goodbye"; }

await_text "Start RPG Campaign" && press Return
await_text "Easy mode" && press Return
await_text "Female" && press Down
await_line "^menu> Female" && press Return
await_text "Use this picture" && pick "Use this picture"
press shift+t a m s i n space shift+r e e d Return
await_text "Harrowgate. Foundry stacks"
forcechat
shot talk.bmp
cp screen.txt greeting.txt
echo "greeting $(said)" >>talk.log
pick "Ride with me."
echo "offer $(said)" >>talk.log
cp screen.txt offer.txt
pick Join
echo "join $(said)" >>talk.log
for _ in $(seq 12); do
  talking || forcechat
  pick Chat
  talking || continue
  line=$(said)
  echo "chat $line" >>talk.log
  while read -r lead; do
    case "$line" in "$lead "*) echo "rumour $line" >>talk.log ;; esac
  done <leadins.txt
  grep -q '^rumour ' talk.log && break
done
shot rumour.bmp
# The portrait key: the chooser offers the female portraits; Escape keeps
# hers and the talk goes on.
press slash
await_line "^menu>? por_f_" && cp screen.txt portraits.txt
press Escape
await_text "menu Goodbye" && pick Goodbye
talking || echo "closed" >>talk.log
press shift+q
await_text "Start RPG Campaign"
python3 "$here/lib/xkeys.py" Escape
DRIVE
} | xwindow_drive ZORVA_SCREENTEXT=screen.txt ZORVA_SCREENSHOT=shot.bmp zorva-sdl
xwindow_run 180 "talk.bmp talk.log portraits.txt" bash "$tmp/drive.sh"
log() { sed -n "s/^$1 //p" "$tmp/talk.log" 2>/dev/null | head -1; }
check '[ -s "$tmp/talk.bmp" ]' "the conversation was drawn and kept"
check 'grep -qx "menu> Chat" "$tmp/greeting.txt" 2>/dev/null' "its menu opens on Chat"
check 'grep -qx "menu Ride with me." "$tmp/greeting.txt" 2>/dev/null' "and offers her own choice"
check '[ -n "$(log greeting)" ]' "the full stop repeats her greeting in the console ($(log greeting))"
check 'grep -qx "menu Join" "$tmp/offer.txt" 2>/dev/null' "after her choice she would join: the menu offers Join ($(log offer))"
check 'grep -qxF -- "$(log join)" "$tmp/answers.txt"' "she answers the request to join ($(log join))"
check '[ -n "$(log rumour)" ]' "a chat passes a rumour on ($(log rumour))"
check 'grep -q "^menu>\? por_f_" "$tmp/portraits.txt" 2>/dev/null' "the portrait key opens the chooser of female portraits"
check 'grep -qx closed "$tmp/talk.log" 2>/dev/null' "goodbye closes the conversation"
check 'grep -qx "EXIT=0" "$tmp/exit" 2>/dev/null' "the program left the campaign and ended with code 0"
[ -s "$tmp/failed.txt" ] && { sed 's/^/FAILED: /' "$tmp/failed.txt"; fail=1; }
[ -s "$tmp/talk.log" ] && cp "$tmp/talk.log" "$bin/sdl_talk.txt"
[ -s "$tmp/talk.bmp" ] && python3 "$here/lib/bmp2png.py" "$tmp/talk.bmp" "$bin/sdl_talk.png" >/dev/null
[ -s "$tmp/rumour.bmp" ] && python3 "$here/lib/bmp2png.py" "$tmp/rumour.bmp" "$bin/sdl_talk_rumour.png" >/dev/null
exit $fail
