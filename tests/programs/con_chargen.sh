#!/usr/bin/env bash
# zorva-con's character creator under tmux: a character made in regular
# mode from the main menu (age, family, stats, job, skills, traits, name)
# and saved into SaveGame; back at the main menu a campaign is started with
# it and the character view opened. The sheet before the name is typed and
# the view are kept beside the programs for a look: con_chargen_sheet.txt
# and con_chargen_view.txt.
set -u
bin=$1 data=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/tmuxpane.sh"
tmuxpane_setup "the character creator checks"
cp -r "$data/Series/." "$tmp/run/Series/"
cp -r "$data/Design/." "$tmp/run/Design/"
keys() { for k in "$@"; do T send-keys -t zc "$k"; sleep 0.05; done; }
downs() { for _ in $(seq "$1"); do T send-keys -t zc Down; sleep 0.03; done; }
tmuxpane_start

check 'wait_for "Create Character"' "the main menu offers the creator"
downs 4
keys Enter
check 'wait_for "Choose a mode."' "the creator asks for the mode"
keys Down Enter
check 'wait_for "Choose a gender."' "then the gender"
keys Down Enter
check 'wait_for "Choose an age."' "then the age"
downs 8
keys Enter
check 'wait_for "Your family history."' "then the family"
keys Enter
check 'wait_for "Points left: 92"' "the stat points, less one for each stat at 1"
keys + + + + + + + + + Down + + + + + + + + Down + + + + + + + + +
check 'wait_for "Points left: 66"' "each raise costs a point"
downs 6
keys Enter
check 'wait_for "Choose a job."' "then the job"
keys Enter
check 'wait_for "Points left: 50"' "then the skill points"
keys + + + Down Down Down Down + + + + +
check 'wait_for "Points left: 35"' "ranks cost the ranks added so far"
downs 37
keys Enter
check 'wait_for "Picks left: 3"' "then the personality"
keys Enter Down Down Down Enter Down Down Enter
check 'wait_for "Name (empty discards):"' "then the name"
screen >"$bin/con_chargen_sheet.txt"
T send-keys -t zc -l "Tamsin Reed"
keys Enter
check 'wait_for "Tamsin Reed has been saved."' "the character is saved"
check '[ -s "$tmp/run/SaveGame/CHATamsin%20Reed.txt" ]' "as SaveGame/CHATamsin%20Reed.txt"
check 'grep -qF "JOB <Mecha Pilot>" "$tmp/run/SaveGame/CHATamsin%20Reed.txt"' "with the job chosen"
check 'grep -qF "VERSION_GENERATE <" "$tmp/run/SaveGame/CHATamsin%20Reed.txt"' "and the version stamp"
keys Space
check 'wait_for "Load RPG Campaign"' "a key brings the main menu back"
keys Up Up Up Up Enter
check 'wait_for "CHATamsin Reed.txt"' "a new campaign offers the character"
keys Enter
check 'wait_for "Day 0, 00:00"' "the campaign starts with her"
keys C
check 'wait_for "Training"' "the character view opens"
check 'wait_for "24 year old Female Mecha Pilot"' "showing who she is"
screen >"$bin/con_chargen_view.txt"
check '[ -s "$tmp/run/SaveGame/RPGTamsin%20Reed.txt" ]' "the campaign was saved at its start"
check '[ ! -e "$tmp/run/SaveGame/CHATamsin%20Reed.txt" ]' "and the character file taken into it"
keys Escape
keys Q
check 'wait_for "Load RPG Campaign"' "Q leaves the campaign for the main menu"
keys Escape
check 'wait_for "PANE-DONE"' "the program ends"
check 'grep -qx "EXIT=0" "$tmp/exit"' "with code 0"
exit $fail
