#!/usr/bin/env bash
# The three programs against hostile settings files: control bytes in
# zorva.cfg reach no terminal (standard output, standard error, debug.log),
# and a FIFO, /dev/zero or a directory as zorva.cfg or win.cfg ends start-up
# as without the file, with one line saying why.
set -u
bin=$1
fail=0
check() { if ! eval "$1"; then echo "FAILED: $2"; fail=1; fi; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/Design" "$tmp/Series" "$tmp/GameData" "$tmp/Image" "$tmp/SaveGame"
printf '%%%% messages %%%%\nMORETEXT_Prompt <More>\n' >"$tmp/GameData/messages.txt"

# One run of a program in the directory: its output (and debug.log) in
# $out, its exit code in $code.
run() {
  rm -f "$tmp/debug.log"
  out=$(cd "$tmp" && SDL_VIDEODRIVER=dummy timeout 20 "$bin/$1" 2>&1 </dev/null)
  code=$?
  [ -f "$tmp/debug.log" ] && out+=$'\n'$(cat "$tmp/debug.log")
}

esc=$(printf '\033')
for prog in zorva-con zorva-win zorva-sdl; do
  rm -rf "$tmp/zorva.cfg" "$tmp/win.cfg"
  run "$prog"
  normal=$code
  check '[ $normal -ne 124 ]' "$prog starts and stops in the bare directory"

  printf 'TITLE\033]2;PWNED\007\nWIPE\033[2J\n' >"$tmp/zorva.cfg"
  run "$prog"
  check '[ $code -eq $normal ]' "$prog with control bytes in zorva.cfg (got $code)"
  check '! grep -qF "$esc" <<<"$out"' "$prog lets an ESC byte of zorva.cfg through"
  check 'grep -qF "Unknown option : TITLE\\x1B]2;PWNED\\x07" <<<"$out"' "$prog shows the bytes escaped"

  for kind in fifo zero dir; do
    for file in zorva.cfg win.cfg; do
      [ "$file" = win.cfg ] && [ "$prog" != zorva-win ] && continue
      rm -rf "$tmp/zorva.cfg" "$tmp/win.cfg"
      case $kind in
        fifo) mkfifo "$tmp/$file" ;;
        zero) ln -s /dev/zero "$tmp/$file" ;;
        dir) mkdir "$tmp/$file" ;;
      esac
      run "$prog"
      check '[ $code -eq $normal ]' "$prog with a $kind as $file ends start-up normally (got $code)"
      n=$(grep -cF "WARNING: \"$file\" is not a regular file" <<<"$out")
      check '[ "$n" -eq 1 ]' "$prog says once that $file ($kind) is not a regular file (said $n times)"
      check '! grep -qF bad_alloc <<<"$out"' "$prog runs out of memory on a $kind as $file"
    done
  done
done
exit $fail
