#!/usr/bin/env bash
# zorva-sdl opens its window with the shipped data on the headless video
# driver, finds its fonts and message file, and shuts down cleanly.
set -u
bin=$1 data=$2 config=${3:-standard}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cp -r "$data"/. "$tmp"/
cd "$tmp"
out=$(SDL_VIDEODRIVER=dummy timeout 60 "$bin/zorva-sdl" 2>&1 </dev/null)
code=$?
[ $code -eq 0 ] || { echo "FAILED: zorva-sdl exited with $code"; echo "$out"; exit 1; }
if [ "$config" = debug ]; then
  for line in "DEBUG: sdlgfx.pp" "DEBUG: sdlmenus.pp" "DEBUG: w32eb.pp" \
              "DEBUG: sdlgfx.pp(finalization)" "DEBUG: sdlmenus.pp(finalization)" \
              "DEBUG: sdlmap.pp" "DEBUG: sdlmap.pp(finalization)" \
              "DEBUG: sdlinfo.pp" "DEBUG: sdlinfo.pp(finalization)"; do
    grep -qxF "$line" debug.log || { echo "FAILED: no line \"$line\" in debug.log"; exit 1; }
  done
fi
exit 0
