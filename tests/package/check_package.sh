#!/usr/bin/env bash
# Builds the Debian package with cpack, checks what it holds and what it
# depends on with dpkg-deb, and unpacks it with dpkg -x for the run that follows.
# Usage: check_package.sh CPACK_CONFIG OUTPUT_DIRECTORY VERSION
set -euo pipefail
config=$1 out=$2 version=$3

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

# Exactly these files, the program executable by all, all owned by root.
contents=$(dpkg-deb --contents "$deb")
files=$(awk '$1 !~ /^d/ { print $1, $2, $6 }' <<<"$contents" | sort)
expected=$(sort <<'LIST'
-rwxr-xr-x root/root ./usr/games/poker
-rw-r--r-- root/root ./usr/share/man/man6/poker.6.gz
-rw-r--r-- root/root ./usr/share/man/it/man6/poker.6.gz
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
echo "package: $(basename "$deb") holds $(wc -l <<<"$expected") files, depends on: $(field Depends)"
