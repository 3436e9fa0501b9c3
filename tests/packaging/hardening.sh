#!/usr/bin/env bash
# Checks the hardening of an optimised build. In the programs: full RELRO (a GNU_RELRO segment and
# immediate binding), the stack protector's failure routine, and printf-family calls only in their
# fortified (_chk) forms. In the compile commands of every source file under the source folder:
# -fstack-protector-strong, _FORTIFY_SOURCE=2 as the last word on it, and optimisation, without
# which _FORTIFY_SOURCE does nothing (and glibc warns).
# Usage: hardening.sh COMPILE_COMMANDS SOURCE_DIR PROGRAM...
set -uo pipefail
commands=$1 sources=$2
shift 2

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
command -v readelf >/dev/null || { echo "FAIL: readelf is missing (Debian package binutils)"; exit 1; }

for program in "$@"; do
    name=$(basename "$program")
    readelf -l -W "$program" | grep -q 'GNU_RELRO' || fail "$name has no GNU_RELRO segment"
    readelf -d -W "$program" | grep -qE '\(FLAGS\).*BIND_NOW|\(FLAGS_1\).*NOW' ||
        fail "$name is not bound immediately (-z now)"
    symbols=$(readelf --dyn-syms -W "$program" | awk '$8 != "" {sub(/@.*/, "", $8); print $8}' | sort -u)
    grep -qx '__stack_chk_fail' <<<"$symbols" || fail "$name has no stack protector"
    for f in printf fprintf sprintf snprintf vprintf vfprintf vsprintf vsnprintf; do
        grep -qx "$f" <<<"$symbols" && fail "$name calls $f unfortified"
    done
done

# One line per compile command of a file below the source folder.
lines=$(grep -F '"command":' "$commands" | grep -F -- " $sources/")
[ -n "$lines" ] || fail "no compile command for a file under $sources in $commands"
while IFS= read -r line; do
    file=$(sed 's/.* -c \([^ "]*\).*/\1/' <<<"$line")
    grep -qF -- ' -fstack-protector-strong ' <<<"$line" || fail "$file: no -fstack-protector-strong"
    last=$(grep -oE -- '-[UD]_FORTIFY_SOURCE(=[0-9]+)?' <<<"$line" | tail -n 1)
    [ "$last" = "-D_FORTIFY_SOURCE=2" ] || fail "$file: _FORTIFY_SOURCE ends as \"$last\""
    level=$(grep -oE -- ' -O[0-9sgz]?' <<<"$line" | tail -n 1 | tr -d ' ')
    case "$level" in
        -O1 | -O2 | -O3 | -Os | -Oz | -O) ;;
        *) fail "$file: optimisation is \"$level\", too little for _FORTIFY_SOURCE" ;;
    esac
done <<<"$lines"

if [ $failures -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "hardening: all checks passed ($(wc -l <<<"$lines") compile commands, $# programs)"
