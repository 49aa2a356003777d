#!/usr/bin/env bash
# Installs the built game into a fresh prefix, moves the prefix elsewhere, and
# plays a second of it headless from there: the game must find the installed
# assets relative to its own executable.
set -euo pipefail
build=$1
root=$2
rm -rf "$root"
cmake --install "$build" --prefix "$root/first" >/dev/null
mv "$root/first" "$root/moved"
prefix=$root/moved

for f in bin/lumora share/applications/org.lumora.Lumora.desktop \
         share/metainfo/org.lumora.Lumora.metainfo.xml \
         share/icons/hicolor/48x48/apps/org.lumora.Lumora.png \
         share/icons/hicolor/128x128/apps/org.lumora.Lumora.png \
         share/icons/hicolor/256x256/apps/org.lumora.Lumora.png \
         share/icons/hicolor/scalable/apps/org.lumora.Lumora.svg \
         share/lumora/assets/buttons.plist share/lumora/assets/stars.png; do
  [ -e "$prefix/$f" ] || { echo "install-test: missing $f" >&2; exit 1; }
done
if find "$prefix/share/lumora/assets" -name 'CMakeFiles' -o -name '*.cmake' | grep -q .; then
  echo "install-test: build files installed with the assets" >&2; exit 1
fi
for program in "$prefix"/bin/*; do
  if readelf -S "$program" | grep -q '\.debug_\|\.symtab'; then
    echo "install-test: $program is not stripped" >&2; exit 1
  fi
done
# A small install: the whole of it within 4 MiB, the assets within 3 MiB
# (a sanitizer build's programs are several times larger: only the assets count).
sanitized=${3:-OFF}
kib() { du -sk "$1" | cut -f1; }
[ "$sanitized" = ON ] || [ "$(kib "$prefix")" -le 4096 ] || { echo "install-test: the install takes $(kib "$prefix") KiB (at most 4096)" >&2; exit 1; }
[ "$(kib "$prefix/share/lumora/assets")" -le 3072 ] || {
  echo "install-test: the assets take $(kib "$prefix/share/lumora/assets") KiB (at most 3072)" >&2; exit 1; }
desktop-file-validate "$prefix/share/applications/org.lumora.Lumora.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/org.lumora.Lumora.metainfo.xml" >/dev/null

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
out=$(cd / && printf 'wait 1\ndump\nquit\n' |
      "$prefix/bin/lumora" --headless --data-dir "$data" --script - 2>"$data/stderr")
grep -q '"scene":"MenuScene"' <<<"$out" || {
  echo "install-test: the installed game did not reach its menu" >&2; cat "$data/stderr" >&2; exit 1; }
grep -qi "missing\|cannot\|failed" "$data/stderr" && {
  echo "install-test: the installed game reported problems:" >&2; cat "$data/stderr" >&2; exit 1; }
exit 0
