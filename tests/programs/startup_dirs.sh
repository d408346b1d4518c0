#!/usr/bin/env bash
# The start-up check of the data directories, run against the real programs.
set -u
bin=$1 data=$2
fail=0
check() { if ! eval "$1"; then echo "FAILED: $2"; fail=1; fi; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Design and GameData missing: both messages, exit code 1.
mkdir -p "$tmp/a/Series" "$tmp/a/Image" "$tmp/a/SaveGame"
for prog in zorva-sdl zorva-win zorva-con; do
  out=$(cd "$tmp/a" && SDL_VIDEODRIVER=dummy "$bin/$prog" 2>&1 </dev/null)
  code=$?
  check '[ $code -eq 1 ]' "$prog exits 1 without Design and GameData (got $code)"
  if [ "$prog" != zorva-con ] || [ "${3:-}" != debug ]; then
    check 'grep -qxF "Directory \"Design\" is not found." <<<"$out"' "$prog reports Design"
    check 'grep -qxF "Directory \"GameData\" is not found." <<<"$out"' "$prog reports GameData"
    check 'grep -qF "runs in its data directory" <<<"$out"' "$prog says where it runs"
  fi
done
# Started far from the data, with no data beside the program either (a
# copy of it in a directory of its own): the message, code 1, and no
# SaveGame made there.
mkdir -p "$tmp/e" "$tmp/lone"
for prog in zorva-sdl zorva-win zorva-con; do
  cp "$bin/$prog" "$tmp/lone/"
  out=$(cd "$tmp/e" && SDL_VIDEODRIVER=dummy "$tmp/lone/$prog" 2>&1 </dev/null)
  code=$?
  check '[ $code -eq 1 ]' "$prog alone exits 1 (got $code)"
  check 'grep -qF "looks for it beside the program too" <<<"$out$(cat "$tmp/e/debug.log" 2>/dev/null)"' "$prog alone says where it runs"
  check '[ ! -e "$tmp/e/SaveGame" ]' "$prog leaves no SaveGame where the data is not"
done
# A program in a build tree finds the data directory beside it
# (build/play/game/programs -> data) and runs there: the text program gets
# past start-up and stops for want of a terminal (code 2), having made
# nothing where it was started (the debug build's log goes with it).
mkdir -p "$tmp/t/build/play/game/programs" "$tmp/t/data/Design" "$tmp/t/data/Series" "$tmp/t/data/GameData" "$tmp/f"
printf '%%%% messages %%%%\nMORETEXT_Prompt <More>\n' >"$tmp/t/data/GameData/messages.txt"
cp "$bin/zorva-con" "$tmp/t/build/play/game/programs/"
out=$(cd "$tmp/f" && timeout 20 "$tmp/t/build/play/game/programs/zorva-con" 2>&1 </dev/null)
code=$?
check '[ $code -eq 2 ]' "zorva-con started away from the data finds it (got $code)"
check 'grep -qF "Using the data directory $tmp/t/data." <<<"$out$(cat "$tmp/t/data/debug.log" 2>/dev/null)"' "and says which it uses"
check '[ -d "$tmp/t/data/SaveGame" ]' "its SaveGame is made there"
check '[ -z "$(ls -A "$tmp/f")" ]' "leaving nothing where it was started"

# SaveGame missing: both SaveGame messages, the directory is made, start-up goes on.
mkdir -p "$tmp/b/Design" "$tmp/b/Series" "$tmp/b/GameData" "$tmp/b/Image"
printf '%%%% messages %%%%\nMORETEXT_Prompt <More>\n' >"$tmp/b/GameData/messages.txt"
out=$(cd "$tmp/b" && SDL_VIDEODRIVER=dummy "$bin/zorva-sdl" 2>&1 </dev/null)
code=$?
check '[ $code -eq 0 ]' "zorva-sdl goes on when SaveGame is missing (got $code)"
check 'grep -qxF "Directory \"SaveGame\" is not found." <<<"$out"' "SaveGame reported"
check 'grep -qxF "Making a directory \"SaveGame\" ..." <<<"$out"' "SaveGame being made"
check '[ -d "$tmp/b/SaveGame" ]' "SaveGame created"

# The text programs do not need Image. Start-up gets past the directory
# check; then there is nobody to type (no terminal, the dummy video driver),
# so they stop with code 2 instead of waiting.
mkdir -p "$tmp/c/Design" "$tmp/c/Series" "$tmp/c/GameData" "$tmp/c/SaveGame"
cp "$tmp/b/GameData/messages.txt" "$tmp/c/GameData/"
for prog in zorva-win zorva-con; do
  out=$(cd "$tmp/c" && SDL_VIDEODRIVER=dummy timeout 20 "$bin/$prog" 2>&1 </dev/null)
  code=$?
  check '[ $code -eq 2 ]' "$prog starts without Image (got $code)"
  check '! grep -qF "Image" <<<"$out"' "$prog does not ask for Image"
done

# No message list (here a directory stands in its place): every menu and
# prompt would be blank, so the program stops with the message and code 1.
# (zorva-con needs a terminal to get that far: con_terminal checks it.)
mkdir -p "$tmp/d/Design" "$tmp/d/Series" "$tmp/d/GameData/messages.txt" "$tmp/d/SaveGame"
cp -r "$data/Image" "$tmp/d/"
for prog in zorva-sdl zorva-win; do
  rm -f "$tmp/d/debug.log"
  out=$(cd "$tmp/d" && SDL_VIDEODRIVER=dummy timeout 20 "$bin/$prog" 2>&1 </dev/null)
  code=$?
  check '[ $code -eq 1 ]' "$prog stops without GameData/messages.txt (got $code)"
  # The line is in the output (standard build) or in debug.log (debug build).
  check '{ printf "%s\n" "$out"; cat "$tmp/d/debug.log" 2>/dev/null; } |
           grep -qF "Standard_Message_File was not found."' \
    "$prog says the message file is missing"
done

# No display and no video driver asked for: one line and the program's
# code for a window that cannot be opened, not a window drawn as coloured
# characters over the terminal.
for pc in zorva-sdl:255 zorva-win:2; do
  prog=${pc%:*} want=${pc#*:}
  out=$(cd "$tmp/d" && env -u DISPLAY -u SDL_VIDEODRIVER timeout 20 "$bin/$prog" 2>&1 </dev/null)
  code=$?
  check '[ $code -eq $want ]' "$prog without a display exits $want (got $code)"
  check 'grep -qE "no display to open a window on|failed" <<<"$out"' "$prog says why it stops"
done
exit $fail
