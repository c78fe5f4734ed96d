#!/usr/bin/env bash
# Builds the Debian package with cpack, checks what it holds and what it
# depends on with dpkg-deb, and unpacks it with dpkg -x for the run that follows.
# Usage: check_package.sh CPACK_CONFIG OUTPUT_DIRECTORY VERSION LICENSE
set -euo pipefail
config=$1 out=$2 version=$3 licence=$4

fail() { echo "package: $*" >&2; exit 1; }

rm -rf "$out"
mkdir -p "$out"
cpack --config "$config" -G DEB -B "$out" >"$out/cpack.log" 2>&1 ||
    { cat "$out/cpack.log" >&2; fail "cpack failed"; }
debs=("$out"/*.deb)
[ ${#debs[@]} -eq 1 ] || fail "expected one package, found: ${debs[*]}"
deb=${debs[0]}
[ "$(basename "$deb")" = "gioco-del-poker_${version}_$(dpkg --print-architecture).deb" ] ||
    fail "unexpected file name $(basename "$deb")"

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = gioco-del-poker ] || fail "Package is $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version is $(field Version), the build says $version"
[ "$(field Section)" = games ] || fail "Section is $(field Section)"

# Exactly these files, the program executable by all, all owned by root: the
# program, its manual pages, its licence and history, and its entry in the
# desktop's menus with its icons and metadata (checked by check_desktop.sh).
contents=$(dpkg-deb --contents "$deb")
files=$(awk '$1 !~ /^d/ { print $1, $2, $6 }' <<<"$contents" | sort)
expected=$(sort <<'LIST'
-rwxr-xr-x root/root ./usr/games/poker
-rw-r--r-- root/root ./usr/share/man/man6/poker.6.gz
-rw-r--r-- root/root ./usr/share/man/it/man6/poker.6.gz
-rw-r--r-- root/root ./usr/share/doc/gioco-del-poker/copyright
-rw-r--r-- root/root ./usr/share/doc/gioco-del-poker/changelog.gz
-rw-r--r-- root/root ./usr/share/applications/gioco-del-poker.desktop
-rw-r--r-- root/root ./usr/share/metainfo/org.example.gioco_del_poker.metainfo.xml
-rw-r--r-- root/root ./usr/share/icons/hicolor/scalable/apps/gioco-del-poker.svg
-rw-r--r-- root/root ./usr/share/icons/hicolor/16x16/apps/gioco-del-poker.png
-rw-r--r-- root/root ./usr/share/icons/hicolor/22x22/apps/gioco-del-poker.png
-rw-r--r-- root/root ./usr/share/icons/hicolor/24x24/apps/gioco-del-poker.png
-rw-r--r-- root/root ./usr/share/icons/hicolor/32x32/apps/gioco-del-poker.png
-rw-r--r-- root/root ./usr/share/icons/hicolor/48x48/apps/gioco-del-poker.png
-rw-r--r-- root/root ./usr/share/icons/hicolor/64x64/apps/gioco-del-poker.png
-rw-r--r-- root/root ./usr/share/icons/hicolor/128x128/apps/gioco-del-poker.png
-rw-r--r-- root/root ./usr/share/icons/hicolor/256x256/apps/gioco-del-poker.png
LIST
)
[ "$files" = "$expected" ] || fail "contents differ:"$'\n'"$contents"

dpkg -x "$deb" "$out/root"
program=$out/root/usr/games/poker

# The dependencies are those of the libraries the packaged program loads:
# every one of them, and nothing else.
owner() {
    local path=$1 found
    for candidate in "$path" "${path#/usr}" "/usr$path"; do
        if found=$(dpkg-query --search "$candidate" 2>/dev/null); then
            echo "${found%%:*}"
            return
        fi
    done
    fail "no Debian package owns $path"
}
needed=$(ldd "$program" | awk '$2 == "=>" && $3 ~ /^\// { print $3 }' | while read -r lib; do
    owner "$(readlink -f "$lib")"
done | sort -u)
depends=$(field Depends | tr ',|' '\n\n' | sed 's/(.*)//; s/ //g' | grep -v '^$' | sort -u)
[ -n "$needed" ] || fail "ldd found no libraries"
[ "$needed" = "$depends" ] ||
    fail "Depends: $(field Depends)"$'\n'"the program loads libraries of: $(echo $needed)"

[ "$("$program" --version)" = "poker (Gioco del Poker) $version" ] ||
    fail "the unpacked program says $("$program" --version)"

# The manual pages format without a warning and tell where the rankings are.
for page in "$out"/root/usr/share/man/man6/poker.6.gz "$out"/root/usr/share/man/it/man6/poker.6.gz; do
    warnings=$(zcat "$page" | LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z 2>&1)
    [ -z "$warnings" ] || fail "$page: $warnings"
    text=$(zcat "$page" | LC_ALL=C.UTF-8 groff -man -Tutf8 -P-cbou -rLL=1000n -rHY=0 2>/dev/null)
    for word in SCHIAPPE.YAT CHAMPION.YAT "Gioco del Poker $version" "tmux attach"; do
        grep -qF "$word" <<<"$text" || fail "$page does not say $word"
    done
done

# Compressed without a name or a time (gzip -n), so the same sources give
# the same bytes: flags 0 and a time of 0 after the magic and the method.
while read -r compressed; do
    header=$(od -An -tx1 -N8 "$compressed" | tr -d ' ')
    [ "$header" = 1f8b080000000000 ] || fail "${compressed#"$out"/root} keeps a name or a time: $header"
done < <(find "$out/root" -name '*.gz')

# The copyright file in Debian's machine-readable form, under the licence and
# the copyright holders of LICENSE, its terms word for word.
doc=$out/root/usr/share/doc/gioco-del-poker
copyright=$doc/copyright
[ "$(head -n 1 "$copyright")" = \
    "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] ||
    fail "copyright does not start with the format it follows"
holders=$(sed -n 's/^Copyright (c) //p' "$licence")
grep -qxF "Copyright: $holders" "$copyright" || fail "copyright does not name $holders"
terms() { tr -s ' \n' '  ' | sed 's/^ //; s/ $//'; }
packed=$(sed -n '/^License: Expat$/,/^$/p' "$copyright" | sed '1d; s/^ \.$//' | terms)
[ "$packed" = "$(sed '1,/^Copyright/d' "$licence" | terms)" ] ||
    fail "the licence in copyright is not that of LICENSE"

# The changelog's newest entry is the version packed.
newest=$(zcat "$doc/changelog.gz" | head -n 1)
[[ "$newest" == "gioco-del-poker ($version) "* ]] ||
    fail "the changelog's newest entry is not $version: $newest"

echo "package: $(basename "$deb") holds $(wc -l <<<"$expected") files, depends on: $(field Depends)"
