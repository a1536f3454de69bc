#!/usr/bin/env bash
# Builds the Debian package from the build folder into a temporary folder,
# checks that it holds the programs, tools, documents and desktop files, and
# that lintian (when installed) finds no error in it.
# Usage: deb_package.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$work"/corvatune_*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || fail "no package was made"

dpkg-deb -c "$deb" | awk '{print $6}' >"$work/contents.txt"
for f in ./usr/bin/corvatune ./usr/bin/corvatune-cli ./usr/libexec/corvatune/zaruvoz \
         "./usr/share/corvatune/CVT" ./usr/share/corvatune/res-gm.mid \
         ./usr/share/applications/corvatune.desktop ./usr/share/metainfo/org.corvatune.Corvatune.metainfo.xml \
         ./usr/share/icons/hicolor/scalable/apps/corvatune.svg ./usr/share/icons/hicolor/48x48/apps/corvatune.png \
         ./usr/share/mime/packages/corvatune.xml ./usr/share/man/man1/corvatune.1.gz \
         ./usr/share/man/man1/corvatune-cli.1.gz ./usr/share/doc/corvatune/copyright; do
  grep -qxF "$f" "$work/contents.txt" || fail "not in the package: $f"
done
# Dependencies come from the programs themselves (dpkg-shlibdeps).
dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6' || fail "no dependency on Qt Widgets: $(dpkg-deb -f "$deb" Depends)"

if command -v lintian >/dev/null; then
  lintian --tag-display-limit 0 "$deb" >"$work/lintian.txt" 2>&1 || true
  if grep -q '^E:' "$work/lintian.txt"; then grep '^E:' "$work/lintian.txt" >&2; fail "lintian found errors"; fi
fi
echo "package: all well"
