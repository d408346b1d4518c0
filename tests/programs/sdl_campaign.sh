#!/usr/bin/env bash
# zorva-sdl under a virtual X server: a new campaign from the main menu
# (the creator's easy mode, a portrait, a name), the first town, Harrowgate,
# with its opening lines; the pilot walks the streets with the keypad keys
# (each step taken as the program asks for the next key); then a
# conversation with Orla Venn, the town's provisioner: the drive, which
# cannot see where she stands, has her start the talk with the typed script
# line of the debug keys (FORCECHAT, the call the campaign's scripts use);
# her own choice opens her shop, whose wares are browsed; leaving the shop
# and goodbye give the map back, and Q leaves for the main menu. Pictures
# kept beside the programs for a look: sdl_campaign_town.png (the town at
# the start), sdl_campaign_walk.png (after the walk), sdl_campaign_talk.png
# (the conversation) and sdl_campaign_wares.png (her wares).
set -u
bin=$1 data=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/xwindow.sh"
xwindow_setup "the campaign check"
cp -r "$data"/. "$tmp"/
rm -f "$tmp"/SaveGame/*.txt
printf 'MECHACONTROL Roguelike\nCHEAT_DEBUGKEYS yes\n' >>"$tmp/zorva.cfg"
{
cat <<'DRIVE'

await_text "Start RPG Campaign" && press Return
await_text "Easy mode" && press Return
await_text "Female" && press Down
await_line "^menu> Female" && press Return
await_text "Use this picture" && pick "Use this picture"
press shift+w r e n space shift+h o l l i s Return
await_text "Harrowgate. Foundry stacks" && echo "town" >>campaign.log
shot town.bmp
cp screen.txt town.txt
# The walk: each keypad key is one step (or the turn before it), taken
# when the program waits for the next key.
for k in 4 4 4 4 2 2 6 6 6 6 8 8; do press "KP_$k" && echo "step $k" >>campaign.log; done
shot walk.bmp
cp screen.txt walk.txt
# Orla Venn (character 1) starts the talk.
press shift+3 f o r c e c h a t space 1 Return 5
await_text "menu Goodbye" && echo "talk" >>campaign.log
cp screen.txt greeting.txt
shot talk.bmp
pick "Show me what you have." && await_line "^menu>? Browse wares$" && echo "shop" >>campaign.log
pick "Browse wares" && await_line '^menu>? .*\$[0-9]+' && echo "wares" >>campaign.log
cp screen.txt wares.txt
shot wares.bmp
press Escape
await_line "^menu>? Leave the shop$" && pick "Leave the shop"
await_text "menu Goodbye" && pick Goodbye
talking || echo "closed" >>campaign.log
press shift+q
await_text "Start RPG Campaign"
python3 "$here/lib/xkeys.py" Escape
DRIVE
} | { echo "here='$here'"; cat; } | xwindow_drive ZORVA_SCREENTEXT=screen.txt ZORVA_SCREENSHOT=shot.bmp zorva-sdl
xwindow_run 180 "town.bmp walk.bmp talk.bmp wares.bmp campaign.log" bash "$tmp/drive.sh"
check 'grep -qx town "$tmp/campaign.log" 2>/dev/null' "a new campaign begins in Harrowgate with its opening lines"
# Where the pilot stands on the map: the x and y of her "unit" line.
at() { sed -n 's/^unit \([0-9]*\) \([0-9]*\) .* Wren Hollis$/\1,\2/p' "$tmp/$1.txt" 2>/dev/null | head -1; }
check '[ "$(grep -c "^step " "$tmp/campaign.log" 2>/dev/null)" -eq 12 ] && [ -n "$(at walk)" ] && [ "$(at town)" != "$(at walk)" ]' \
  "the pilot walks twelve steps through the town ($(at town) -> $(at walk))"
check 'grep -qx talk "$tmp/campaign.log" 2>/dev/null' "Orla Venn talks"
check 'grep -qx "menu> Chat" "$tmp/greeting.txt" 2>/dev/null' "her conversation opens on Chat"
check 'grep -qx "menu Show me what you have." "$tmp/greeting.txt" 2>/dev/null' "and offers her own choice"
check 'grep -qx shop "$tmp/campaign.log" 2>/dev/null' "which opens her shop"
check 'grep -qx wares "$tmp/campaign.log" 2>/dev/null' "whose wares are listed with their prices"
check 'grep -qx closed "$tmp/campaign.log" 2>/dev/null' "leaving the shop and goodbye close the conversation"
check 'grep -qx "EXIT=0" "$tmp/exit" 2>/dev/null' "the program left the campaign and ended with code 0"
[ -s "$tmp/failed.txt" ] && { sed 's/^/FAILED: /' "$tmp/failed.txt"; fail=1; }
for p in town walk talk wares; do
  [ -s "$tmp/$p.bmp" ] && python3 "$here/lib/bmp2png.py" "$tmp/$p.bmp" "$bin/sdl_campaign_$p.png" >/dev/null
done
[ -s "$tmp/wares.txt" ] && cp "$tmp/wares.txt" "$bin/sdl_campaign_wares.txt"
for f in town walk; do [ -s "$tmp/$f.txt" ] && cp "$tmp/$f.txt" "$bin/sdl_campaign_$f.txt"; done
exit $fail
