#!/usr/bin/env bash
# Checks the manual page of quelmaro-cli against the program itself: it formats without a warning;
# it documents every command and every option that --help lists, each with the default --help
# gives when that default is one word; its exit statuses are exactly those of --help; it names the
# files that gerar writes; and its version is the one --version prints.
# Usage: manual_page.sh QUELMARO_CLI MANUAL_PAGE VERSION
set -uo pipefail
cli=$1 page=$2 version=$3

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
command -v man >/dev/null || { echo "FAIL: man is missing (Debian packages man-db, groff-base)"; exit 1; }
[ -f "$page" ] || { echo "FAIL: no manual page at $page"; exit 1; }

export LC_ALL=C.UTF-8
help=$("$cli" --help) || { echo "FAIL: $cli --help"; exit 1; }

warnings=$(MANWIDTH=200 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
if [ -n "$warnings" ]; then
    echo "$warnings"
    fail "the manual page formats with warnings"
fi
text=$(MANWIDTH=200 man -E UTF-8 -l "$page" 2>/dev/null | col -bx)

# The lines of one section of the formatted page (between its heading and the next heading).
section() { awk -v name="$1" '/^[^ ]/ { inside = ($0 == name); next } inside' <<<"$text"; }
# The tags of a section's items (the words at the item indentation), one per line; "--help, -h"
# gives both names.
tags() { sed -n 's/^       \([^ ].*\)$/\1/p' | sed 's/  .*//; s/, /\n/g' | awk '{print $1}'; }
# The text of the item whose tag starts with the given name, in one line with single spaces.
item() {
    awk -v name="$1" '
        /^       [^ ]/ { split(substr($0, 8), w, /[ ,]/); inside = (w[1] == name) }
        inside' | tr -s ' \n' '  '
}

options=$(section "OPÇÕES")
commands=$(section "COMANDOS")
statuses=$(section "STATUS DE SAÍDA")
files=$(section "ARQUIVOS")
for s in options commands statuses files; do
    [ -n "${!s}" ] || fail "the page has no section for $s"
done

# The commands and options of --help.
help_commands=$(sed -n '/^Comandos:/,/^$/p' <<<"$help" | sed -n 's/^  \([a-z][a-z]*\) .*/\1/p')
help_options=$(sed -n '/^Opções:/,/^$/p' <<<"$help" | sed -n 's/^  \(-[^ ]*\).*/\1/p')
[ -n "$help_commands" ] && [ -n "$help_options" ] || fail "no commands or options found in --help"

for c in $help_commands; do
    tags <<<"$commands" | grep -qxF -- "$c" || fail "the command $c is not documented"
done
for o in $help_options; do
    tags <<<"$options" | grep -qxF -- "$o" || fail "the option $o is not documented"
done

# Every default --help gives in one word, such as "(padrão: 3)", is given by the page's item.
while read -r option default; do
    [ -n "$option" ] || continue
    item "$option" <<<"$options" | grep -qiF -- "padrão: $default" ||
        fail "the page does not give \"$default\" as the default of $option"
done < <(sed -n '/^Opções:/,/^$/p' <<<"$help" |
    sed -n 's/^  \(-[^ ]*\) .*(padrão: \([^ )]*\))$/\1 \2/p')
if ! sed -n '/^Opções:/,/^$/p' <<<"$help" | grep -q '(padrão: [^ )]*)$'; then
    fail "no one-word default found in --help"
fi

# The exit statuses: those of the "Saída:" line of --help, no more and no fewer.
help_statuses=$(grep '^Saída:' <<<"$help" | sed 's/^Saída://' | tr ';' '\n' | awk '{print $1}' | sort -n)
page_statuses=$(tags <<<"$statuses" | sort -n)
[ -n "$help_statuses" ] || fail "no exit statuses found in --help"
if [ "$help_statuses" != "$page_statuses" ]; then
    fail "exit statuses: --help gives $(echo $help_statuses), the page $(echo $page_statuses)"
fi

for f in Original.txt HP0000 instala; do
    tags <<<"$files" | grep -qxF -- "$f" || fail "the file $f is not documented"
done

# The version in the page's title line against the program's.
page_version=$(sed -n 's/^\.TH [^"]*"[^"]*" "\([^"]*\)".*/\1/p' "$page")
program_version=$("$cli" --version)
[ "$page_version" = "$program_version" ] ||
    fail "the page is for \"$page_version\", the program is \"$program_version\""
[ "$program_version" = "quelmaro-cli $version" ] ||
    fail "the program is \"$program_version\", the build is for $version"

grep -q 'EXEMPLO' <<<"$text" && grep -q '^ *quelmaro-cli gerar ' <<<"$text" ||
    fail "no example of quelmaro-cli gerar"

if [ $failures -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "manual page: all checks passed"
