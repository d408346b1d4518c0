#!/usr/bin/env bash
# Locale values and the encoding stop, run against the real programs.
set -u
bin=$1
data=$2
fail=0
check() { if ! eval "$1"; then echo "FAILED: $2"; fail=1; fi; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/run/SaveGame"
for d in Design Series GameData Image; do
  if [ -d "$data/$d" ]; then cp -r "$data/$d" "$tmp/run/"; else mkdir -p "$tmp/run/$d"; fi
done
cp "$data/zorva.cfg" "$tmp/run/"

run() {  # environment assignments, then the program
  (cd "$tmp/run" && env -u LANG -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LOCALE -u QUELLMARK_LANG \
     SDL_VIDEODRIVER=dummy "$@" </dev/null 2>&1)
}

# Locales that name no encoding, or one the converter knows, never stop a
# program. Past start-up the graphical program ends at once on the dummy
# video driver (0); the text programs find nobody to type and stop with 2.
expected() { if [ "$1" = zorva-sdl ]; then echo 0; else echo 2; fi; }
for prog in zorva-sdl zorva-win zorva-con; do
  want=$(expected $prog)
  for locale in C POSIX C.UTF-8 en_US.utf8 "en_US:en" ""; do
    out=$(run LANG="$locale" LANGUAGE="$locale" timeout 20 "$bin/$prog")
    code=$?
    check '[ $code -eq $want ]' "$prog starts with LANG=$locale (got $code: $out)"
  done
  out=$(run timeout 20 "$bin/$prog")
  code=$?
  check '[ $code -eq $want ]' "$prog starts with no locale variables (got $code)"
done

# A named encoding the converter cannot open stops with the message and 255.
for prog in zorva-sdl zorva-win zorva-con; do
  out=$(run QUELLMARK_LANG=xx_XX.NO-SUCH-CHARSET timeout 20 "$bin/$prog")
  code=$?
  check '[ $code -eq 255 ]' "$prog stops with 255 on an unknown encoding (got $code)"
  if [ "$prog" != zorva-con ] || [ "${3:-}" != debug ]; then
    check 'grep -qF "iconv initialization failed. (system encoding \"UTF-8\", terminal encoding \"NO-SUCH-CHARSET\")" <<<"$out"' \
      "$prog shows the encoding message"
  fi
done
exit $fail
