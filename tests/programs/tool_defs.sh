#!/usr/bin/env bash
# zorva-tool check, designs and savetext on the shipped content and on a
# copy of it with a broken design added.
set -u
tool=$1/../../tools/zorva-tool
data=$2
fail=0
check() { if ! eval "$1"; then echo "FAILED: $2"; fail=1; fi; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

pending=$(cd "$(dirname "$0")/../fixtures/check" && pwd)/pending_words.txt
(cd "$data" && "$tool" check --pending "$pending") >"$tmp/check.txt" 2>"$tmp/err.txt"
check '[ $? -eq 0 ]' "check of the shipped content exits 0"
check 'grep -q " 0 problems$" "$tmp/check.txt"' "check of the shipped content finds no problem"

mkdir "$tmp/data"
cp -r "$data/Design" "$data/Series" "$data/GameData" "$tmp/data/"
printf 'Battroid 5\nName <Paper Tiger>\nMOD Body\nFROBNICATE\nMOD Leg\nMOD Leg\nEND\n' >"$tmp/data/Design/Broken.txt"
printf '%% Named things\nGun 3\nName <Odd Gun>\nSDL_Sprite <no_such_sprite.png>\nChara\nName <Wick>\nJob <Lamplighter>\n' >"$tmp/data/Design/Named.txt"
cp -r "$data/Image" "$tmp/data/"
(cd "$tmp/data" && "$tool" check --pending "$pending") >"$tmp/check.txt" 2>"$tmp/err.txt"
check '[ $? -eq 1 ]' "check of a broken design exits 1"
check 'grep -q "^ERROR: Design.Broken.txt:4: Unknown command FROBNICATE" "$tmp/check.txt"' "an unknown command is printed with file and line"
check 'grep -q "^ERROR: Design.Broken.txt:1: mecha \"Paper Tiger\".*has 0 cockpits" "$tmp/check.txt"' "a mecha without a cockpit is printed"
check 'grep -q "SDL_SPRITE \"no_such_sprite.png\" is not in Image" "$tmp/check.txt"' "a sprite the data names and Image lacks is printed"
check 'grep -q "the job \"Lamplighter\" has no name" "$tmp/check.txt"' "a job without a shown name is printed"
check '[ "$(grep -c "is not in Image" "$tmp/check.txt")" -eq 1 ]' "every shipped sprite is in Image"

(cd "$data" && "$tool" designs Design/Battroids.txt Design/PC_Equipment.txt) >"$tmp/designs.txt" 2>"$tmp/err.txt"
check '[ $? -eq 0 ]' "designs of readable files exits 0"
check 'grep -q "^Tessel Warden	mecha/Battroid	[0-9.]*t	[0-9]*	legal$" "$tmp/designs.txt"' "a mecha line has name, form, mass, value, legal"
check '[ "$(head -n 1 "$tmp/designs.txt")" = "$(printf "name\tkind\tmass\tvalue\tlegality")" ]' "designs begins with a header line"
check '[ "$(awk -F"\t" "NF != 5" "$tmp/designs.txt" | wc -l)" -eq 0 ]' "every line has five fields"
check '! grep -q "illegal$" "$tmp/designs.txt"' "every shipped vrenn is legal"
printf 'Gun 40\n' >"$tmp/gun.txt"
(cd "$data" && "$tool" designs "$tmp/gun.txt") >"$tmp/designs.txt" 2>/dev/null
check 'grep -q "illegal$" "$tmp/designs.txt"' "a repaired vrenn is illegal"
(cd "$data" && "$tool" designs "$tmp/none.txt") >/dev/null 2>&1
check '[ $? -eq 1 ]' "designs of a missing file exits 1"

(cd "$data" && "$tool" savetext Design/Vehicles.txt) >"$tmp/save.txt" 2>/dev/null
check '[ $? -eq 0 ]' "savetext exits 0"
"$tool" roundtrip "$tmp/save.txt" >"$tmp/again.txt" 2>/dev/null
check '[ $? -eq 0 ]' "the save text reads back"
check 'cmp -s "$tmp/save.txt" "$tmp/again.txt"' "the save text reads back to the same bytes"
exit $fail
