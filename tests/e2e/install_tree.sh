#!/usr/bin/env bash
# The installation as the package lays it out (cmake --install into a folder outside the build
# tree, where the programs never look into the source folder): every file in its place, the
# installed programs find the report definitions and the release notes in <prefix>/share/zozir
# and no longer find them once those are taken away, the menu entry is valid, and every library
# the programs are linked with belongs to a package the Debian package depends on.
#   install_tree.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1 source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
export XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/run" LC_ALL=C.UTF-8
export QT_QPA_PLATFORM=offscreen
unset DISPLAY WAYLAND_DISPLAY LANGUAGE
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
prefix=$work/usr
failed=0
fail() {
  echo "$*"
  failed=1
}

cmake --install "$build" --prefix "$prefix" >"$work/install.log"

# Every file in its place.
expected=(bin/zozir bin/zozir-rapor bin/zozir-call share/zozir/versiyon.rtf
  share/applications/zozir.desktop share/icons/hicolor/scalable/apps/zozir.svg
  share/doc/zozir/copyright)
for size in 16 32 48 64 128 256; do
  expected+=("share/icons/hicolor/${size}x$size/apps/zozir.png")
done
for rpt in "$source"/reports/*.rpt; do
  expected+=("share/zozir/Rapor/$(basename "$rpt")")
done
for f in "${expected[@]}"; do
  [ -s "$prefix/$f" ] || fail "not installed: $f"
done
desktop-file-validate "$prefix/share/applications/zozir.desktop" || fail "zozir.desktop is not valid"

# The installed programs find their files in the share folder; without them they find nothing
# (an installed copy borrowing the source folder would hide a file missing from the package).
# Without a display --demo writes the database and ends (with one it would go on to the login).
env -u QT_QPA_PLATFORM "$prefix/bin/zozir" --demo --db "$work/x.db" >"$work/demo.out" 2>&1 || {
  cat "$work/demo.out"
  exit 1
}
notes_found() { "$prefix/bin/zozir" --version | grep -q '^Bu sürümde:'; }
report_made() {
  rm -f "$work/a.pdf"
  "$prefix/bin/zozir-rapor" aboneler --pdf "$work/a.pdf" --db "$work/x.db" >/dev/null 2>&1 &&
    [ "$(head -c 5 "$work/a.pdf")" = "%PDF-" ]
}
# check WHAT PRESENT_OR_REMOVED
check() {
  local what=$1 state=$2 found=no
  if $what; then found=yes; fi
  if [ "$state" = present ] && [ "$found" = no ]; then fail "$what: not found when installed"; fi
  if [ "$state" = removed ] && [ "$found" = yes ]; then fail "$what: found with its file removed"; fi
}
check notes_found present
check report_made present
mv "$prefix/share/zozir" "$prefix/share/zozir.away"
check notes_found removed
check report_made removed
mv "$prefix/share/zozir.away" "$prefix/share/zozir"

# Every library the programs are linked with, by its package, is named in the package's Depends.
depends=$(sed -n 's/^set(CPACK_DEBIAN_PACKAGE_DEPENDS "\(.*\)")$/\1/p' "$build/CPackConfig.cmake" |
  tr ',' '\n' | sed 's/[[:space:]]//g; s/(.*//')
[ -n "$depends" ] || fail "no CPACK_DEBIAN_PACKAGE_DEPENDS in $build/CPackConfig.cmake"
for program in zozir zozir-rapor zozir-call; do
  for soname in $(readelf -d "$prefix/bin/$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    # "libX.so.N => /path (...)", or "/path/ld-linux-x86-64.so.2 (...)" for the loader.
    path=$(ldd "$prefix/bin/$program" |
      awk -v s="$soname" '$1 == s { print $3 } substr($1, length($1) - length(s)) == "/" s { print $1 }')
    [ -n "$path" ] || { fail "$program: $soname not found"; continue; }
    # Merged /usr: the package may list the file under /lib.
    package=$( { dpkg -S "$path" || dpkg -S "${path#/usr}" || dpkg -S "$(readlink -f "$path")"; } \
      2>/dev/null | head -1 | cut -d: -f1)
    [ -n "$package" ] || { fail "$program: no package holds $path"; continue; }
    grep -qx "$package" <<<"$depends" || fail "$program: $soname ($package) is not in Depends"
  done
done

exit "$failed"
