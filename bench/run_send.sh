#!/usr/bin/env bash
# Speed report of quelmaro-cli enviar, as a ratio against a baseline measured in the same run:
#
#   enviar of the worked example's set (HP0000, HP0001, INSTALA) over a socat pseudo-terminal pair
#   to C-Kermit in server mode with the HP 48's limits
#       vs  C-Kermit alone sending the same files with the same settings (the script enviar writes,
#           printed by bench/send_script), to the same server                      target <= 1.1
#
# Both run RUNS times each (default 7) in turns after one warm-up; the figure is the ratio of the
# medians. The server stays up across the runs (no FINISH); what it received is cleared before each
# run and checked after the last. Builds in Release into build-bench/ as bench/run.sh does. Exits 0
# whether the target passes or not. bench/run.sh calls it and adds its PASS/FAIL line to its own
# summary (through SUMMARY_FILE). Usage: bench/run_send.sh   (RUNS=N for another count)
set -euo pipefail
export LC_ALL=C

top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs="${RUNS:-7}"

# --- Packages -----------------------------------------------------------------------------------
packages=(g++ cmake ninja-build pkg-config qt6-base-dev libgl-dev libbenchmark-dev coreutils mawk ckermit socat)
bash "$top/scripts/install-packages.sh" "${packages[@]}"

# --- Build --------------------------------------------------------------------------------------
echo "== Building (Release) into build-bench/: quelmaro-cli, send_script"
cmake -S "$top" -B "$top/build-bench" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DQUELMARO_BENCH=ON -DQUELMARO_TESTS=OFF >/dev/null
cmake --build "$top/build-bench" --target quelmaro-cli send_script >/dev/null
cli="$top/build-bench/src/app/quelmaro-cli"
send_script="$top/build-bench/bench/send_script"

# --- Work folder, set, line and server ----------------------------------------------------------
source "$top/bench/work_folder.sh"
work_folder quelmaro-send
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; wait 2>/dev/null; rm -rf "$tmp"' EXIT

# The worked example: nine lines, two sections.
sep='$.---->>>> Separador <<<<----.$'
printf '%s\r\n' "Lista de exercicios" "$sep" "Vetores:" "Soma de dois vetores" "Produto escalar" "" "$sep" \
    "Matrizes:" "Determinante 2x2" >"$tmp/exemplo.txt"
"$cli" gerar "$tmp/exemplo.txt" --raiz "$tmp" --destino conjunto >/dev/null
set_folder="$tmp/conjunto"

socat -d -d "pty,raw,echo=0,link=$tmp/calculadora" "pty,raw,echo=0,link=$tmp/pc" 2>"$tmp/socat.err" &
pids+=($!)
for _ in $(seq 1000); do [ -e "$tmp/calculadora" ] && [ -e "$tmp/pc" ] && break; sleep 0.01; done

mkdir "$tmp/recebidos"
cat >"$tmp/servidor.ksc" <<KSC
set take error on
set modem type none
set line $tmp/calculadora
set carrier-watch off
set flow-control none
set parity none
set block-check 3
set receive packet-length 94
set window 1
set prefixing all
set file names literal
set transfer mode manual
set file type binary
set reliable off
set streaming off
cd $tmp/recebidos
server
exit 0
KSC
mkfifo "$tmp/servidor.out"
kermit "$tmp/servidor.ksc" -Y </dev/null >"$tmp/servidor.out" 2>&1 &
pids+=($!)
# Ready once it says so.
grep -m 1 -q "Entering server mode" <"$tmp/servidor.out"
cat "$tmp/servidor.out" >/dev/null &
pids+=($!)

"$send_script" "$set_folder" "$tmp/pc" >"$tmp/envio.ksc"

echo "== Machine: $(nproc) cores, load $(cut -d ' ' -f 1-3 /proc/loadavg)"
echo "== Temporary folder: $tmp on $where"
echo "== $(kermit -Y -C 'echo \v(herald),exit' </dev/null 2>/dev/null | tail -n 1 || true)"
echo "== Set: $(cd "$set_folder" && ls | tr '\n' ' ')($(cat "$set_folder"/HP* "$set_folder"/instala | wc -c) bytes sent)"

# --- Helpers ------------------------------------------------------------------------------------
now_us() { local t=$EPOCHREALTIME; echo "${t/./}"; }
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ms_list() { printf '%s\n' "$@" | awk '{ printf "%s%.1f", (NR > 1 ? " " : ""), $1 / 1000 }'; }
ms() { awk -v v="$1" 'BEGIN { printf "%.1f", v / 1000 }'; }

enviar() { "$cli" enviar "$set_folder" --porta "$tmp/pc" >/dev/null 2>&1; }
kermit_alone() { (cd "$set_folder" && kermit "$tmp/envio.ksc" -Y </dev/null >/dev/null 2>&1); }

# run_us CMD: microseconds CMD took, what the server holds cleared first; fails if CMD does.
run_us() {
    local t0 t1
    rm -f "$tmp/recebidos"/*
    t0=$(now_us)
    "$1" || { echo "$1 failed" >&2; exit 1; }
    t1=$(now_us)
    echo $((t1 - t0))
}

# --- Speed --------------------------------------------------------------------------------------
echo
echo "== enviar against C-Kermit alone ($runs runs each, in turns, after one warm-up)"
run_us enviar >/dev/null
run_us kermit_alone >/dev/null
a=()
b=()
for ((i = 0; i < runs; i++)); do
    a+=("$(run_us enviar)")
    b+=("$(run_us kermit_alone)")
done
# The last run of enviar delivered the set whole.
run_us enviar >/dev/null
for f in HP0000 HP0001; do cmp -s "$set_folder/$f" "$tmp/recebidos/$f" || echo "   WARNING: $f did not arrive whole"; done
cmp -s "$set_folder/instala" "$tmp/recebidos/INSTALA" || echo "   WARNING: INSTALA did not arrive whole"

ma=$(median "${a[@]}")
mb=$(median "${b[@]}")
ratio=$(awk -v a="$ma" -v b="$mb" 'BEGIN { printf "%.2f", a / b }')
printf '   %-34s median %9s ms   runs: %s\n' "enviar" "$(ms "$ma")" "$(ms_list "${a[@]}")"
printf '   %-34s median %9s ms   runs: %s\n' "kermit alone (same script)" "$(ms "$mb")" "$(ms_list "${b[@]}")"
word=$(awk -v r="$ratio" 'BEGIN { print (r <= 1.1) ? "PASS" : "FAIL" }')
line=$(printf '%-4s  %-34s %10s   (target %s %s)   %s' "$word" "enviar / kermit alone" "$ratio" "<=" 1.1 \
    "$(ms "$ma") ms / $(ms "$mb") ms")
echo "   -> $line"

# --- Summary ------------------------------------------------------------------------------------
if [ -n "${SUMMARY_FILE:-}" ]; then
    echo "$line" >>"$SUMMARY_FILE"
else
    echo
    echo "== Summary (ratio of medians, same run; tmp on $where)"
    echo "$line"
fi
exit 0
