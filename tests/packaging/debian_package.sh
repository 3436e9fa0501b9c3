#!/usr/bin/env bash
# Builds the Debian package with CPack into a scratch folder and checks it: its control fields
# (name, version, maintainer, architecture, the Qt and C++ libraries in Depends), that it holds
# exactly the expected files, and, unpacked with dpkg -x into a scratch root, that the programs
# are there, stripped, without a run path, and that the command line runs and tells its version.
# Usage: debian_package.sh CPACK BUILD_DIR SCRATCH_DIR APP_ID VERSION
set -uo pipefail
cpack=$1 build=$2 scratch=$3 app_id=$4 version=$5

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
need() { command -v "$1" >/dev/null || { echo "FAIL: $1 is missing (Debian package $2)"; exit 1; }; }
need dpkg-deb dpkg
need dpkg-shlibdeps dpkg-dev
need readelf binutils

rm -rf "$scratch"
mkdir -p "$scratch"
if ! (cd "$build" && "$cpack" -G DEB -B "$scratch/out") >"$scratch/cpack.log" 2>&1; then
    cat "$scratch/cpack.log"
    echo "FAIL: cpack -G DEB"
    exit 1
fi

arch=$(dpkg --print-architecture)
deb=$scratch/out/quelmaro_${version}_${arch}.deb
if [ ! -f "$deb" ]; then
    ls -l "$scratch/out"
    echo "FAIL: no package named $(basename "$deb")"
    exit 1
fi

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = quelmaro ] || fail "Package is \"$(field Package)\""
[ "$(field Version)" = "$version" ] || fail "Version is \"$(field Version)\""
[ "$(field Maintainer)" = "Ardaneth <ardaneth@example.org>" ] || fail "Maintainer is \"$(field Maintainer)\""
[ "$(field Architecture)" = "$arch" ] || fail "Architecture is \"$(field Architecture)\""
[ -n "$(field Description)" ] || fail "no Description"
depends=$(field Depends)
echo "Depends: $depends"
# Each library the programs link, as dpkg-shlibdeps names its package, and C-Kermit, which enviar runs.
for p in libqt6core6 libqt6gui6 libqt6widgets6 libstdc++6 libc6 ckermit; do
    tr ',' '\n' <<<"$depends" | awk '{print $1}' | grep -qxF "$p" || fail "Depends lacks $p"
done
# Every package named in Depends is one this system has, so the line is no guess.
for p in $(tr ',' '\n' <<<"$depends" | sed 's/(.*)//; s/|.*//' | awk '{print $1}'); do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" ||
        fail "Depends names $p, which is not installed here although the programs run"
done

# The files in the package, no more and no fewer.
expected=$(sort <<EOF
./usr/bin/quelmaro
./usr/bin/quelmaro-cli
./usr/share/applications/$app_id.desktop
./usr/share/icons/hicolor/scalable/apps/$app_id.svg
./usr/share/man/man1/quelmaro-cli.1
./usr/share/metainfo/$app_id.metainfo.xml
EOF
)
actual=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort)
if [ "$expected" != "$actual" ]; then
    diff <(echo "$expected") <(echo "$actual")
    fail "the package's files differ from the expected ones (< expected, > in the package)"
fi

root=$scratch/root
dpkg -x "$deb" "$root" || { echo "FAIL: dpkg -x"; exit 1; }
for f in $expected; do
    [ -s "$root/$f" ] || fail "${f#./} is missing or empty after dpkg -x"
done
for program in quelmaro quelmaro-cli; do
    binary=$root/usr/bin/$program
    [ -x "$binary" ] || { fail "usr/bin/$program is not executable"; continue; }
    if readelf -d "$binary" | grep -qE '\((RPATH|RUNPATH)\)'; then
        fail "usr/bin/$program has a run path: $(readelf -d "$binary" | grep -E 'RPATH|RUNPATH')"
    fi
    if readelf -S -W "$binary" | grep -q '\.debug_info'; then
        fail "usr/bin/$program is not stripped"
    fi
done

printed=$("$root/usr/bin/quelmaro-cli" --version 2>&1)
status=$?
[ $status -eq 0 ] || fail "usr/bin/quelmaro-cli --version exits with $status"
[ "$printed" = "quelmaro-cli $version" ] ||
    fail "usr/bin/quelmaro-cli --version prints \"$printed\", not \"quelmaro-cli $version\""

if [ $failures -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "Debian package $(basename "$deb"): all checks passed"
