#!/usr/bin/env bash
# The Debian package as a player gets it: unpacked into a scratch root, the program there runs from its own prefix,
# and the menu entry, metainfo and package pass the freedesktop and Debian checkers.
# usage: package_test.sh BUILD_DIR BUILT_PROGRAM
set -euo pipefail
build="$1"
built_program="$2"
fail() { echo "FAIL: $*" >&2; exit 1; }

deb=$(ls "$build"/brindle_*_amd64.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "no brindle_<version>_amd64.deb in $build (the package_build test makes it)"
version=$("$built_program" --version | awk '{print $2}')
[ "$(basename "$deb")" = "brindle_${version}_amd64.deb" ] || fail "package $(basename "$deb") is not of version $version"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
root="$scratch/root"
dpkg-deb -x "$deb" "$root"

program="$root/usr/games/brindle"
[ -x "$program" ] || fail "no program at /usr/games/brindle in the package"
for f in usr/share/brindle/ld.bin usr/share/brindle/settings.json usr/share/man/man6/brindle.6.gz \
         usr/share/applications/org.brindlepuzzle.Brindle.desktop usr/share/metainfo/org.brindlepuzzle.Brindle.metainfo.xml \
         usr/share/doc/brindle/copyright; do
  [ -f "$root/$f" ] || fail "the package has no $f"
done
for s in 16 22 24 32 48 64 128 256 512; do
  icon="$root/usr/share/icons/hicolor/${s}x${s}/apps/org.brindlepuzzle.Brindle.png"
  [ -f "$icon" ] || fail "no ${s}x${s} icon"
  file "$icon" | grep -q "PNG image data, $s x $s," || fail "the ${s}x${s} icon is $(file -b "$icon")"
done

# The unpacked program, with nothing pointing it at the source tree: it must find its assets under its own prefix.
unset BRINDLE_ASSETS_DIR BRINDLE_DATA_DIR BRINDLE_CACHE_DIR DBUS_SESSION_BUS_ADDRESS
export XDG_RUNTIME_DIR="$scratch/no-session" HOME="$scratch/home" XDG_DATA_HOME="$scratch/home/data" XDG_CACHE_HOME="$scratch/home/cache"
[ "$("$program" --version)" = "brindle $version" ] || fail "--version of the unpacked program says '$("$program" --version)'"
run() {  # $1: program, $2: data folder, $3: screenshot
  "$1" --headless --fixed-step --seed 7 --frames 240 --no-check-ver --data-dir "$2" --cache-dir "$2/cache" \
       --screenshot "$3" >/dev/null 2>&1
}
run "$program" "$scratch/installed" "$scratch/installed.png" || fail "the unpacked program did not run a headless frame"
[ -f "$scratch/installed.png" ] || fail "no screenshot from the unpacked program"
grep -q "Assets -> $root/usr/share/brindle\$" "$scratch/installed/brindle.log" ||
  fail "the unpacked program took its assets from $(grep -o 'Assets -> .*' "$scratch/installed/brindle.log" | head -n 1)"
# The same frame from the build tree: the installed texts, sounds and settings must give the very same picture.
run "$built_program" "$scratch/built" "$scratch/built.png" || fail "the built program did not run"
cmp -s "$scratch/installed.png" "$scratch/built.png" || fail "the unpacked program's frame differs from the build's"

desktop-file-validate "$root/usr/share/applications/org.brindlepuzzle.Brindle.desktop" ||
  fail "desktop-file-validate"
grep -q '^Categories=Game;LogicGame;$' "$root/usr/share/applications/org.brindlepuzzle.Brindle.desktop" ||
  fail "the menu entry is not in Game;LogicGame;"
# The comment in Korean is the one the localisation table has (a language with its own script).
grep -q '^Comment\[ko\]=조각을 맞바꿔 그림을 제자리에 완성하세요$' "$root/usr/share/applications/org.brindlepuzzle.Brindle.desktop" ||
  fail "the menu entry has no Korean comment from the localisation table"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.brindlepuzzle.Brindle.metainfo.xml" || fail "appstreamcli"
zcat "$root/usr/share/man/man6/brindle.6.gz" | grep -q 'headless' || fail "the manual page does not list the options"

# Lintian: no error (warnings and notes are shown, not failed on).
out=$(lintian --tag-display-limit 0 "$deb" 2>/dev/null || true)
[ -n "$out" ] && echo "$out"
if echo "$out" | grep -q '^E: '; then fail "lintian reports errors"; fi
echo "package test: $(basename "$deb") passes"
