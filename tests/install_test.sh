#!/usr/bin/env bash
# The install tree under any prefix, the manual pages rendering without
# warnings, and the Debian package with its metadata.
# Usage: install_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1
build_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

prefix="$work/prefix with space"
cmake --install "$build_dir" --prefix "$prefix" >/dev/null
for file in bin/detcomplejos share/man/man1/detcomplejos.1 share/man/es/man1/detcomplejos.1; do
  [ -f "$prefix/$file" ] || { echo "missing from the install tree: $file" >&2; exit 1; }
done
[ -x "$prefix/bin/detcomplejos" ] || { echo "bin/detcomplejos is not executable" >&2; exit 1; }
[ "$(printf 'c 1 2 3 4 s' | "$prefix/bin/detcomplejos" | tail -c 24)" = "Division = 0.44   0.08 j" ] ||
  { echo "the installed program does not run" >&2; exit 1; }

for page in "$source_dir/doc/detcomplejos.1" "$source_dir/doc/es/detcomplejos.1"; do
  warnings=$(groff -K utf8 -man -ww -z -Tutf8 "$page" 2>&1)
  [ -z "$warnings" ] || { echo "$page: $warnings" >&2; exit 1; }
done

if command -v cpack >/dev/null && command -v dpkg-shlibdeps >/dev/null; then
  (cd "$build_dir" && cpack -G DEB -B "$work/package" >/dev/null)
  deb=$(ls "$work"/package/*.deb)
  contents=$(dpkg-deb -c "$deb")
  for file in ./usr/bin/detcomplejos ./usr/share/man/man1/detcomplejos.1 ./usr/share/man/es/man1/detcomplejos.1; do
    grep -qF " $file" <<<"$contents" || { echo "missing from the package: $file" >&2; exit 1; }
  done
  [ "$(dpkg-deb -f "$deb" Section)" = math ] || { echo "package section is not math" >&2; exit 1; }
  dpkg-deb -f "$deb" Depends | grep -q 'libc6' || { echo "package dependencies were not computed" >&2; exit 1; }
  dpkg-deb -f "$deb" Description | grep -q 'Cramer' || { echo "package has no description" >&2; exit 1; }
fi
echo "install tree, manual pages and package checked"
