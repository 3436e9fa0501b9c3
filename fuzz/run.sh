#!/usr/bin/env bash
# Builds the fuzz harnesses into build-fuzz/ and runs them all in parallel for a bounded
# time, each on a copy of its seed corpus (fuzz/corpus/<harness>/ is left as it is).
#
#   bash fuzz/run.sh [SECONDS]     (default 60)
#
# Exits non-zero when a harness finds a crash (or stops for any other reason before its time),
# printing the input that did it and the command that reproduces it. Installs clang, its libFuzzer
# runtime (libclang-rt-14-dev on Debian 12), cmake and ninja-build when they are missing (as root,
# or through sudo).
set -uo pipefail

seconds="${1:-60}"
case "$seconds" in
'' | *[!0-9]*) echo "usage: $0 [SECONDS]" >&2; exit 2 ;;
esac

here="$(cd "$(dirname "$0")" && pwd)"
repo="$(dirname "$here")"
build="$repo/build-fuzz"
harnesses=(fuzz_load_save fuzz_analysis fuzz_generation fuzz_steps)
declare -A max_len=([fuzz_load_save]=16384 [fuzz_analysis]=4096 [fuzz_generation]=2048 [fuzz_steps]=2048)

# --- Tools ---------------------------------------------------------------------------------------
fuzzer_links() {
    command -v clang++ >/dev/null 2>&1 || return 1
    local probe
    probe="$(mktemp -d)"
    printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' \
        > "$probe/probe.cpp"
    clang++ -fsanitize=fuzzer,address,undefined "$probe/probe.cpp" -o "$probe/probe" >/dev/null 2>&1
    local ok=$?
    rm -rf "$probe"
    return $ok
}

missing=()
command -v clang++ >/dev/null 2>&1 || missing+=(clang)
command -v cmake >/dev/null 2>&1 || missing+=(cmake)
command -v ninja >/dev/null 2>&1 || missing+=(ninja-build)
if ! fuzzer_links; then
    # Debian 12's clang is clang 14; its libFuzzer and sanitizer runtimes are a package of their own.
    missing+=(libclang-rt-14-dev)
fi
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo_cmd=()
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1; then
            sudo_cmd=(sudo)
        else
            echo "error: need root or sudo to install ${missing[*]}" >&2
            exit 2
        fi
    fi
    "${sudo_cmd[@]}" apt-get update -q &&
        "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
            "${missing[@]}" || { echo "error: installing ${missing[*]} failed" >&2; exit 2; }
    fuzzer_links || { echo "error: clang++ still cannot link a libFuzzer harness" >&2; exit 2; }
fi

# --- Build ---------------------------------------------------------------------------------------
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    >/dev/null || { echo "error: configuring the fuzz build failed" >&2; exit 2; }
cmake --build "$build" || { echo "error: building the fuzz harnesses failed" >&2; exit 2; }

# --- Run -----------------------------------------------------------------------------------------
run="$build/runs/$(date +%Y%m%d-%H%M%S)-$$"
mkdir -p "$run"
# The harnesses write and read small files at every input: a memory file system is much faster.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    files="$(mktemp -d /dev/shm/quelmaro-fuzz.XXXXXX)"
else
    files="$(mktemp -d)"
fi
trap 'rm -rf "$files"' EXIT

echo "Fuzzing for ${seconds} s each, in parallel; scratch folder $run"
declare -A pid
for h in "${harnesses[@]}"; do
    mkdir -p "$run/$h/corpus" "$run/$h/artifacts"
    cp "$here/corpus/$h/"* "$run/$h/corpus/"
    TMPDIR="$files" "$build/$h" -max_total_time="$seconds" -max_len="${max_len[$h]}" -timeout=30 \
        -print_final_stats=1 -artifact_prefix="$run/$h/artifacts/" "$run/$h/corpus" \
        > "$run/$h.log" 2>&1 &
    pid[$h]=$!
done

failed=0
for h in "${harnesses[@]}"; do
    wait "${pid[$h]}"
    rc=$?
    log="$run/$h.log"
    last="$(grep -E '^#[0-9]+' "$log" | tail -n 1)"
    execs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")"
    cov="$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")"
    ft="$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")"
    corp="$(sed -n 's/.* corp: \([^ ]*\).*/\1/p' <<<"$last")"
    mapfile -t found < <(find "$run/$h/artifacts" -type f | sort)
    printf '%-16s exit %-3s execs %-9s cov %-6s ft %-7s corpus %-12s crashes %s\n' \
        "$h" "$rc" "${execs:-?}" "${cov:-?}" "${ft:-?}" "${corp:-?}" "${#found[@]}"
    if [ "$rc" -ne 0 ] || ((${#found[@]})); then
        failed=1
        grep -E -m 3 'property violated|ERROR: (AddressSanitizer|libFuzzer|UndefinedBehaviorSanitizer)|runtime error' \
            "$log" | sed 's/^/    /'
        for f in "${found[@]}"; do
            echo "    input:     $f"
            echo "    reproduce: $build/$h '$f'"
            echo "    minimise:  $build/$h -minimize_crash=1 -runs=100000 -exact_artifact_path='$f.min' '$f'"
        done
        echo "    log:       $log"
    fi
done

if ((failed)); then
    echo "FAILED: a harness found a fault (details above)"
    exit 1
fi
echo "All harnesses ran ${seconds} s without a finding; logs in $run"
