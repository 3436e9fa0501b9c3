#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks the desktop files there: the desktop entry
# passes desktop-file-validate, the AppStream metadata passes appstreamcli (file and tree), and the
# three agree with each other and with what is installed: the entry starts an installed program
# and names the installed icon, the metadata launches the entry, provides the installed programs
# and holds the programs' version; the icon is a well-formed SVG.
# Usage: installed_metadata.sh BUILD_DIR SCRATCH_DIR APP_ID VERSION
set -uo pipefail
build=$1 prefix=$2 app_id=$3 version=$4

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
need() { command -v "$1" >/dev/null || { echo "FAIL: $1 is missing (Debian package $2)"; exit 1; }; }
need desktop-file-validate desktop-file-utils
need appstreamcli appstream
need xmllint libxml2-utils

rm -rf "$prefix"
mkdir -p "$(dirname "$prefix")"
if ! cmake --install "$build" --prefix "$prefix" >"$prefix.log" 2>&1; then
    cat "$prefix.log"
    echo "FAIL: cmake --install"
    exit 1
fi

desktop=$prefix/share/applications/$app_id.desktop
metainfo=$prefix/share/metainfo/$app_id.metainfo.xml
for f in "$desktop" "$metainfo"; do
    [ -f "$f" ] || { echo "FAIL: not installed: ${f#"$prefix"/}"; exit 1; }
done

# desktop-file-validate fails on errors only; warnings count as failures here too, hints do not.
report=$(desktop-file-validate "$desktop" 2>&1)
status=$?
echo "$report"
if [ $status -ne 0 ] || grep -qE ': (error|warning):' <<<"$report"; then
    fail "desktop-file-validate"
fi

appstreamcli validate --no-net --strict "$metainfo" || fail "appstreamcli validate"
appstreamcli validate-tree --no-net --strict "$prefix" || fail "appstreamcli validate-tree"

# The key's value in the desktop entry's main group.
entry() { sed -n '/^\[Desktop Entry\]/,/^\[/{s/^'"$1"'=//p}' "$desktop" | head -n 1; }

[ "$(entry Type)" = Application ] || fail "Type is not Application"
[ "$(entry Categories)" = "Education;Utility;" ] || fail "Categories are \"$(entry Categories)\""
[ "$(entry Terminal)" = false ] || fail "Terminal is not false"
[ -n "$(entry Comment)" ] || fail "no Comment"
exec_program=$(entry Exec | awk '{print $1}')
[ -x "$prefix/bin/$exec_program" ] || fail "Exec names \"$exec_program\", which is not installed in bin"

icon=$(entry Icon)
icon_file=$prefix/share/icons/hicolor/scalable/apps/$icon.svg
if [ -f "$icon_file" ]; then
    xmllint --noout "$icon_file" || fail "the icon is not well-formed XML"
    root=$(xmllint --xpath 'local-name(/*)' "$icon_file" 2>/dev/null)
    [ "$root" = svg ] || fail "the icon's root element is \"$root\", not svg"
    viewbox=$(xmllint --xpath 'string(/*/@viewBox)' "$icon_file" 2>/dev/null)
    [ -n "$viewbox" ] || fail "the icon has no viewBox, so it does not scale"
else
    fail "Icon names \"$icon\", but ${icon_file#"$prefix"/} is not installed"
fi

# The metadata, read with the AppStream namespace-free XPath.
meta() { xmllint --xpath "$1" "$metainfo" 2>/dev/null; }
[ "$(meta 'string(/component/id)')" = "$app_id" ] || fail "the metadata's id is not $app_id"
launchable=$(meta 'string(/component/launchable[@type="desktop-id"])')
[ "$launchable" = "$(basename "$desktop")" ] || fail "the metadata launches \"$launchable\""
release=$(meta 'string(/component/releases/release[1]/@version)')
[ "$release" = "$version" ] || fail "the newest release is \"$release\", the programs are $version"
for program in $(meta '/component/provides/binary/text()'); do
    [ -x "$prefix/bin/$program" ] || fail "the metadata provides \"$program\", which is not installed"
done
[ -n "$(meta 'string(/component/provides/binary[.="quelmaro-cli"])')" ] ||
    fail "the metadata does not provide quelmaro-cli"

[ -f "$prefix/share/man/man1/quelmaro-cli.1" ] || fail "the manual page is not installed"

if [ $failures -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "installed desktop files: all checks passed"
