#!/usr/bin/env bash
# Soak of quelmaro-cli gerar under signals: runs that replace a big set with a small one and back,
# each sent SIGINT, SIGTERM or SIGHUP at a random moment from its start to past its end. After each
# run the exit status and the disk must agree: 0 with the new set whole, ended by the signal with
# the earlier set whole, and nothing hidden below the output root either way.
#
#   bash tests/app/signal_soak.sh QUELMARO_CLI [RUNS]     (default 30; QUELMARO_SOAK_RUNS too)
#
# Exits non-zero at the first run that breaks the rule, saying which and how.
set -uo pipefail

cli="${1:?usage: $0 QUELMARO_CLI [RUNS]}"
runs="${2:-${QUELMARO_SOAK_RUNS:-30}}"
case "$runs" in
'' | *[!0-9]*) echo "usage: $0 QUELMARO_CLI [RUNS]" >&2; exit 2 ;;
esac

# Job control: a run started in the background takes SIGINT as a run in a terminal does.
set -m
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
root="$work/raiz"
declare -A sections=([A]=3000 [B]=40)

# A text of N sections whose labels start with TAG.
make_text() {
    awk -v tag="$1" -v n="$2" 'BEGIN {
        for (k = 0; k < n; ++k)
            printf "$.---->>>> Separador <<<<----.$\r\n%s%d:\r\n%s\r\n\r\n", tag, k, "linha de texto " k
    }' > "$work/$1.txt"
}
make_text A "${sections[A]}"
make_text B "${sections[B]}"

# The tag of the text whose whole set the destination holds, or "none".
whole_set() {
    local folder="$root/d" tag
    for tag in A B; do
        cmp -s "$folder/Original.txt" "$work/$tag.txt" || continue
        [ "$(find "$folder" -mindepth 1 | wc -l)" -eq $((sections[$tag] + 2)) ] || continue
        grep -qa "^1 ${sections[$tag]}"$'\r'"\$" "$folder/instala" 2>/dev/null || continue
        echo "$tag"
        return
    done
    echo none
}

fail() {
    echo "signal_soak: run $1: $2" >&2
    find "$root" -mindepth 1 -maxdepth 2 -name '.*' >&2
    exit 1
}

gerar() {
    "$cli" gerar "$work/$1.txt" --raiz "$root" --destino d >/dev/null 2>"$work/err"
}

gerar A || fail 0 "the first run failed: $(cat "$work/err")"
start=$(date +%s%N)
gerar B || fail 0 "the second run failed: $(cat "$work/err")"
length_us=$((($(date +%s%N) - start) / 1000))
gerar A || fail 0 "the third run failed: $(cat "$work/err")"

signals=(INT TERM HUP)
stopped=0
for ((run = 1; run <= runs; ++run)); do
    earlier="$(whole_set)"
    [ "$earlier" != none ] || fail "$run" "no whole set before the run"
    next=B
    [ "$earlier" = B ] && next=A
    signal="${signals[RANDOM % 3]}"
    delay_us=$(((RANDOM * 32768 + RANDOM) % (length_us * 5 / 4 + 1)))
    "$cli" gerar "$work/$next.txt" --raiz "$root" --destino d >/dev/null 2>"$work/err" &
    pid=$!
    sleep "$(printf '%d.%06d' $((delay_us / 1000000)) $((delay_us % 1000000)))"
    kill -s "$signal" "$pid" 2>/dev/null
    wait "$pid"
    status=$?
    now="$(whole_set)"
    if [ "$status" -eq 0 ]; then
        [ "$now" = "$next" ] || fail "$run" "exit 0 after SIG$signal, yet the folder holds: $now"
    elif [ "$status" -eq $((128 + $(kill -l "$signal"))) ]; then
        stopped=$((stopped + 1))
        [ "$now" = "$earlier" ] || fail "$run" "ended by SIG$signal, yet the folder holds: $now (was $earlier)"
    else
        fail "$run" "status $status after SIG$signal: $(cat "$work/err")"
    fi
    left="$(find "$root" -mindepth 1 -name '.*' | head -5)"
    [ -z "$left" ] || fail "$run" "hidden files left after SIG$signal (status $status): $left"
done
echo "signal_soak: $runs runs, $stopped ended by their signal, every status agreeing with the disk"
