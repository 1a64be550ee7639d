#!/usr/bin/env bash
# The install tree under any prefix, the manual pages rendering without
# warnings, and the Debian package with its metadata; lintian on the package
# when it is there and the build is one to ship (LINT = lint).
# Usage: install_test.sh SOURCE_DIR BUILD_DIR [LINT]
set -euo pipefail
source_dir=$1
build_dir=$2
lint=${3:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "$*" >&2; exit 1; }

prefix="$work/prefix with space"
cmake --install "$build_dir" --prefix "$prefix" --strip >/dev/null
for file in bin/detcomplejos share/man/man1/detcomplejos.1.gz share/man/es/man1/detcomplejos.1.gz \
            share/doc/detcomplejos/copyright share/doc/detcomplejos/changelog.gz; do
  [ -f "$prefix/$file" ] || fail "missing from the install tree: $file"
done
[ -x "$prefix/bin/detcomplejos" ] || fail "bin/detcomplejos is not executable"
[ "$(printf 'c 1 2 3 4 s' | "$prefix/bin/detcomplejos" | tail -c 24)" = "Division = 0.44   0.08 j" ] ||
  fail "the installed program does not run"
# Compressed as gzip -9n does: no name, no time stamp, the same bytes on every build.
for page in detcomplejos.1 es/detcomplejos.1; do
  gzip -9n -c "$source_dir/doc/$page" | cmp -s - "$prefix/share/man/${page%%detcomplejos.1}man1/detcomplejos.1.gz" ||
    fail "$page is not compressed with gzip -9n"
done

for page in "$source_dir/doc/detcomplejos.1" "$source_dir/doc/es/detcomplejos.1"; do
  warnings=$(groff -K utf8 -man -ww -z -Tutf8 "$page" 2>&1)
  [ -z "$warnings" ] || fail "$page: $warnings"
done

if command -v cpack >/dev/null && command -v dpkg-shlibdeps >/dev/null; then
  (cd "$build_dir" && cpack -G DEB -B "$work/package" >/dev/null)
  deb=$(ls "$work"/package/*.deb)
  contents=$(dpkg-deb -c "$deb")
  for file in ./usr/bin/detcomplejos ./usr/share/man/man1/detcomplejos.1.gz \
              ./usr/share/man/es/man1/detcomplejos.1.gz ./usr/share/doc/detcomplejos/copyright \
              ./usr/share/doc/detcomplejos/changelog.gz; do
    grep -qF " $file" <<<"$contents" || fail "missing from the package: $file"
  done
  [ "$(dpkg-deb -f "$deb" Section)" = math ] || fail "package section is not math"
  # Whole texts, not pipes: grep -q leaves early, and pipefail would count
  # the writer's SIGPIPE as a failure.
  grep -q 'libc6' <<<"$(dpkg-deb -f "$deb" Depends)" || fail "package dependencies were not computed"
  grep -q 'Cramer' <<<"$(dpkg-deb -f "$deb" Description)" || fail "package has no description"
  if [ "$lint" = lint ] && command -v lintian >/dev/null; then
    # No error, no warning, and no tag of any level on hardening or unneeded sections.
    report=$(lintian --pedantic --info --no-cfg "$deb" 2>&1 || true)
    if grep -E '^(E|W): |hardening|unneeded-section' <<<"$report"; then fail "lintian: $report"; fi
    echo "lintian --pedantic: ${report:-clean}"
  fi
fi
echo "install tree, manual pages and package checked"
