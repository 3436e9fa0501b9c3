#!/usr/bin/env bash
# Speed and memory report of quelmaro-cli. Every figure is a ratio against a baseline measured in
# the same run on the same machine, so it does not depend on how fast the machine is:
#
#   analisar 1M lines       vs  cat IN > OUT                       target ratio <= 3
#   analisar 1M lines       vs  awk 'length' IN > OUT (drops empty lines)   target ratio < 1
#   analisar 1M lines       vs  analisar 100k lines (scaling)      target ratio <= 11
#   gerar 1M lines (~50,000 section files)  vs  csplit into as many files   target ratio <= 1.2
#   peak memory (max RSS) of analisar and of gerar on 1M lines     target <= 2 x input + 20 MiB
#
# and then the Google Benchmark program bench_analysis (analyseText in memory, 100k and 1M lines),
# and bench/run_gui.sh (the window's steps and start-up against their baselines, see there).
#
# Builds in Release into build-bench/, makes the inputs with bench/make_input (fixed seed) in a
# temporary folder (on tmpfs, /dev/shm, when there is one), and times each command RUNS times
# (default 7) after one warm-up, taking the median; the command and its baseline run in turns so
# that both see the same state of the machine. Output folders are cleared before every run.
# Exits 0 whether the targets pass or not: it is a report. Installs what it needs (Debian 12, as
# root or through sudo). Usage: bench/run.sh   (RUNS=N bench/run.sh for another count)
set -euo pipefail
export LC_ALL=C

top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs="${RUNS:-7}"

# --- Packages -----------------------------------------------------------------------------------
packages=(
    g++ cmake ninja-build pkg-config qt6-base-dev libgl-dev libbenchmark-dev
    time coreutils mawk
)
bash "$top/scripts/install-packages.sh" "${packages[@]}"

# --- Build --------------------------------------------------------------------------------------
echo "== Building (Release) into build-bench/"
cmake -S "$top" -B "$top/build-bench" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DQUELMARO_BENCH=ON -DQUELMARO_TESTS=OFF >/dev/null
cmake --build "$top/build-bench" --target quelmaro-cli make_input bench_analysis >/dev/null
cli="$top/build-bench/src/app/quelmaro-cli"
make_input="$top/build-bench/bench/make_input"
bench_analysis="$top/build-bench/bench/bench_analysis"

# --- Inputs -------------------------------------------------------------------------------------
source "$top/bench/work_folder.sh"
work_folder quelmaro-bench

in1m="$tmp/in1m.txt"
in100k="$tmp/in100k.txt"
"$make_input" 1000000 1 >"$in1m"
"$make_input" 100000 1 >"$in100k"
size1m=$(stat -c %s "$in1m")
sections=$(grep -c -F '$.---->>>> Separador <<<<----.$' "$in1m")

awk_path="$(readlink -f "$(command -v awk)")"
awk_version="$(awk -W version 2>&1 | head -n 1 || true)"

echo "== Machine: $(nproc) cores, load $(cut -d ' ' -f 1-3 /proc/loadavg)"
echo "== Temporary folder: $tmp on $where"
echo "== Inputs: 1,000,000 lines = $size1m bytes, $sections sections; 100,000 lines = $(stat -c %s "$in100k") bytes"
echo "== awk: $awk_path ($awk_version)"
echo "== $runs timed runs per command after one warm-up; figures are medians"

# --- Helpers ------------------------------------------------------------------------------------
# Microseconds since the epoch, from bash's own clock (no extra process).
now_us() { local t=$EPOCHREALTIME; echo "${t/./}"; }

# time_us CMD...: prints how many microseconds CMD took.
time_us() {
    local t0 t1
    t0=$(now_us)
    "$@"
    t1=$(now_us)
    echo $((t1 - t0))
}

median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ms_list() { printf '%s\n' "$@" | awk '{ printf "%s%.1f", (NR > 1 ? " " : ""), $1 / 1000 }'; }
ms() { awk -v v="$1" 'BEGIN { printf "%.1f", v / 1000 }'; }

summary=()
# verdict NAME VALUE OP LIMIT DETAILS: prints and keeps a PASS/FAIL line (OP is <= or <).
verdict() {
    local name=$1 value=$2 op=$3 limit=$4 details=$5 ok
    ok=$(awk -v v="$value" -v l="$limit" -v op="$op" 'BEGIN { print ((op == "<") ? (v < l) : (v <= l)) }')
    local word=FAIL
    if [ "$ok" = 1 ]; then word=PASS; fi
    local line
    line=$(printf '%-4s  %-30s %10s   (target %s %s)   %s' "$word" "$name" "$value" "$op" "$limit" "$details")
    echo "   -> $line"
    summary+=("$line")
}

# compare NAME PREP_A RUN_A PREP_B RUN_B OP LIMIT: times A and B in turns, prints both series and
# the ratio of the medians A / B, and records the verdict.
compare() {
    local name=$1 prep_a=$2 run_a=$3 prep_b=$4 run_b=$5 op=$6 limit=$7
    local a=() b=() i
    $prep_a; $run_a
    $prep_b; $run_b
    for ((i = 0; i < runs; i++)); do
        $prep_a; a+=("$(time_us "$run_a")")
        $prep_b; b+=("$(time_us "$run_b")")
    done
    local ma mb ratio
    ma=$(median "${a[@]}")
    mb=$(median "${b[@]}")
    ratio=$(awk -v a="$ma" -v b="$mb" 'BEGIN { printf "%.2f", a / b }')
    echo
    echo "-- $name"
    printf '   %-34s median %9s ms   runs: %s\n' "$run_a" "$(ms "$ma")" "$(ms_list "${a[@]}")"
    printf '   %-34s median %9s ms   runs: %s\n' "$run_b" "$(ms "$mb")" "$(ms_list "${b[@]}")"
    verdict "$name" "$ratio" "$op" "$limit" "$(ms "$ma") ms / $(ms "$mb") ms"
}

# The commands. Each one writes new files: its outputs are removed by its prep step.
pattern='/\$\.---->>>> Separador <<<<----\.\$/'
nothing() { :; }
prep_analisar_1m() { rm -f "$tmp/analisar1m.txt"; }
analisar_1m() { "$cli" analisar "$in1m" -o "$tmp/analisar1m.txt"; }
prep_analisar_100k() { rm -f "$tmp/analisar100k.txt"; }
analisar_100k() { "$cli" analisar "$in100k" -o "$tmp/analisar100k.txt"; }
prep_cat_1m() { rm -f "$tmp/cat1m.txt"; }
cat_1m() { cat "$in1m" >"$tmp/cat1m.txt"; }
prep_awk_1m() { rm -f "$tmp/awk1m.txt"; }
awk_1m() { awk 'length' "$in1m" >"$tmp/awk1m.txt"; }
prep_gerar_1m() { rm -rf "$tmp/gerar"; mkdir "$tmp/gerar"; }
gerar_1m() { "$cli" gerar "$in1m" --raiz "$tmp/gerar" --destino D >/dev/null; }
prep_csplit_1m() { rm -rf "$tmp/csplit"; mkdir "$tmp/csplit"; }
csplit_1m() { csplit -s -z -f "$tmp/csplit/HP" "$in1m" "$pattern" '{*}'; }

# --- Speed --------------------------------------------------------------------------------------
compare "analisar 1M / cat" prep_analisar_1m analisar_1m prep_cat_1m cat_1m "<=" 3
compare "analisar 1M / awk length" prep_analisar_1m analisar_1m prep_awk_1m awk_1m "<" 1
compare "analisar 1M / analisar 100k" prep_analisar_1m analisar_1m prep_analisar_100k analisar_100k "<=" 11
compare "gerar 1M / csplit" prep_gerar_1m gerar_1m prep_csplit_1m csplit_1m "<=" 1.2
echo "   files: gerar $(find "$tmp/gerar/D" -type f | wc -l) (sections + Original.txt + instala), csplit $(find "$tmp/csplit" -type f | wc -l)"

# --- Memory -------------------------------------------------------------------------------------
# peak_kib PREP CMD...: the largest max RSS (KiB) of CMD in three runs, measured on the process itself.
peak_kib() {
    local prep=$1 best=0 kib i
    shift
    for i in 1 2 3; do
        $prep
        /usr/bin/time -f %M -o "$tmp/rss" "$@" >/dev/null
        kib=$(tail -n 1 "$tmp/rss")
        if ((kib > best)); then best=$kib; fi
    done
    echo "$best"
}
limit_kib=$((2 * size1m / 1024 + 20 * 1024))
for cmd in analisar gerar; do
    if [ "$cmd" = analisar ]; then
        kib=$(peak_kib prep_analisar_1m "$cli" analisar "$in1m" -o "$tmp/analisar1m.txt")
    else
        kib=$(peak_kib prep_gerar_1m "$cli" gerar "$in1m" --raiz "$tmp/gerar" --destino D)
    fi
    mib=$(awk -v k="$kib" 'BEGIN { printf "%.1f", k / 1024 }')
    limit_mib=$(awk -v k="$limit_kib" 'BEGIN { printf "%.1f", k / 1024 }')
    ratio=$(awk -v k="$kib" -v s="$size1m" 'BEGIN { printf "%.2f", k * 1024 / s }')
    echo
    echo "-- peak memory of $cmd 1M"
    echo "   max RSS $mib MiB, input $(awk -v s="$size1m" 'BEGIN { printf "%.1f", s / 1048576 }') MiB (RSS = $ratio x input)"
    verdict "memory $cmd 1M (MiB)" "$mib" "<=" "$limit_mib" "2 x input + 20 MiB"
done

# --- Google Benchmark ---------------------------------------------------------------------------
echo
echo "-- bench_analysis (analyseText in memory; items = input lines)"
"$bench_analysis" 2>&1 | sed 's/^/   /'

# --- The window ---------------------------------------------------------------------------------
# bench/run_gui.sh: the window's steps and its start-up, in Qt's offscreen platform; its PASS/FAIL
# lines join the summary.
echo
echo "== The window: bench/run_gui.sh"
: >"$tmp/gui-summary"
if ! RUNS="$runs" SUMMARY_FILE="$tmp/gui-summary" "$top/bench/run_gui.sh"; then
    echo "   bench/run_gui.sh failed"
    echo "FAIL  bench/run_gui.sh did not finish" >>"$tmp/gui-summary"
fi
while IFS= read -r line; do summary+=("$line"); done <"$tmp/gui-summary"

# --- Summary ------------------------------------------------------------------------------------
echo
echo "== Summary (ratios of medians, same run; tmp on $where; awk = $awk_path)"
printf '%s\n' "${summary[@]}"
exit 0
