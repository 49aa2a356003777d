#!/usr/bin/env bash
# Installs the built game into a fresh prefix and plays a few seconds of it
# headless from there, with no access to the build tree's assets.
set -euo pipefail
build=$1
prefix=$2
rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

for f in bin/lumora share/applications/org.lumora.Lumora.desktop \
         share/metainfo/org.lumora.Lumora.metainfo.xml \
         share/icons/hicolor/48x48/apps/org.lumora.Lumora.png \
         share/icons/hicolor/256x256/apps/org.lumora.Lumora.png \
         share/icons/hicolor/scalable/apps/org.lumora.Lumora.svg; do
  [ -e "$prefix/$f" ] || { echo "install-test: missing $f" >&2; exit 1; }
done
desktop-file-validate "$prefix/share/applications/org.lumora.Lumora.desktop"

# Run from a neutral folder with a fresh data folder.
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
out=$(cd / && printf 'wait 1\ndump\nquit\n' |
      "$prefix/bin/lumora" --headless --data-dir "$data" --script -)
echo "$out"
grep -q '"scene"' <<<"$out" || { echo "install-test: no dump from the installed game" >&2; exit 1; }
