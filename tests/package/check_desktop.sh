#!/usr/bin/env bash
# Checks the unpacked package's entry in the desktop's menus, its icons and
# its AppStream metadata, where Debian puts them, with Debian's own
# validators (desktop-file-validate, appstreamcli, offline).
# Usage: check_desktop.sh OUTPUT_DIRECTORY VERSION LICENSE
set -euo pipefail
out=$1 version=$2 licence=$3
root=$out/root
share=$root/usr/share

fail() { echo "desktop: $*" >&2; exit 1; }
for tool in desktop-file-validate appstreamcli file; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/setup.sh test installs it)"
done

entry=$share/applications/gioco-del-poker.desktop
[ -f "$entry" ] || fail "no $entry"
desktop-file-validate "$entry" || fail "desktop-file-validate refuses $entry"
key() { sed -n "s/^$1=//p" "$entry"; }
[ "$(key Exec)" = poker ] && [ -x "$root/usr/games/poker" ] || fail "Exec is $(key Exec)"
[ "$(key Terminal)" = true ] || fail "Terminal is $(key Terminal)"
[ "$(key Categories)" = "Game;BoardGame;" ] || fail "Categories are $(key Categories)"
for name in Name 'Name\[it\]' Comment 'Comment\[it\]'; do
    [ -n "$(key "$name")" ] || fail "no $name"
done
[ "$(key Name)" != "$(key 'Name\[it\]')" ] || fail "the English Name is the Italian one"

# The icon the entry names, as SVG and in every size the hicolor theme lists
# a directory for, each PNG as large as its directory says.
icon=$(key Icon)
[ -f "$share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no scalable $icon.svg"
for size in 16 22 24 32 48 64 128 256; do
    png=$share/icons/hicolor/${size}x${size}/apps/$icon.png
    file "$png" | grep -q "PNG image data, $size x $size," ||
        fail "${png#"$root"}: $(file -b "$png")"
done

metainfo=$share/metainfo/org.example.gioco_del_poker.metainfo.xml
[ -f "$metainfo" ] || fail "no $metainfo"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli refuses $metainfo"
appstreamcli validate-tree --no-net "$root" || fail "appstreamcli refuses the tree"
tag() { sed -n "s:.*<$1>\(.*\)</$1>.*:\1:p" "$metainfo" | head -n 1; }
[ "$(tag project_license)" = "$(sed -n '1s/ License$//p' "$licence")" ] ||
    fail "project_license is $(tag project_license), LICENSE says $(head -n 1 "$licence")"
grep -q '<launchable type="desktop-id">gioco-del-poker.desktop</launchable>' "$metainfo" ||
    fail "the metadata does not launch the entry"
grep -q "<release version=\"$version\"" "$metainfo" || fail "no release $version"
grep -q '<caption>..*</caption>' "$metainfo" || fail "the screenshot has no caption"

echo "desktop: the entry, $icon in 8 sizes and SVG, and the metadata are valid"
