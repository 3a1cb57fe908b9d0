#!/usr/bin/env bash
# The Debian package of a build tree: cpack -G DEB, then the package's contents (programs, client
# library and header, data folder, icons, launcher entry, metainfo), its computed dependencies (and
# that apt-get would install it here), the launcher entry and metainfo validated, and the packaged
# program answering --version.
#   package_test.sh BUILD_DIR
set -u
build=$1
for tool in cpack dpkg-deb dpkg-shlibdeps desktop-file-validate appstreamcli; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIPPED: $tool is not installed (scripts/install-deps installs it)" >&2
    exit 77
  fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The package from what is built (with Ninja, cpack runs the install rules only: nothing is rebuilt).
(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$work"/out/*.deb 2>/dev/null | head -n1)
[ -n "$deb" ] || { cat "$work/cpack.log" >&2; fail "no .deb produced"; }
echo "ok: $(basename "$deb")"

dpkg-deb --contents "$deb" | awk '{print $NF}' | sed 's|^\./|/|' >"$work/contents"
for path in /usr/bin/tessary /usr/bin/tes-sim /usr/bin/tes-glossary \
            /usr/lib/libTesApi.so /usr/include/TesApi.h \
            /usr/share/tessary/TechPref.ini /usr/share/tessary/Settings/Tessary.ini \
            /usr/share/tessary/Settings/UserPref.ini /usr/share/tessary/Glossary/ \
            /usr/share/applications/com.halvorn.Tessary.desktop \
            /usr/share/metainfo/com.halvorn.Tessary.metainfo.xml \
            /usr/share/icons/hicolor/scalable/apps/tessary.svg; do
  grep -qxF "$path" "$work/contents" || fail "the package lacks $path"
done
for size in 16 22 24 32 48 64 128 256; do
  grep -qxF "/usr/share/icons/hicolor/${size}x${size}/apps/tessary.png" "$work/contents" ||
    fail "the package lacks the ${size}x${size} icon"
done
echo "ok: contents"

# Dependencies come from dpkg-shlibdeps: Qt and the X libraries the program links.
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libqt6widgets6 libx11-6 libxtst6 libxkbcommon0; do
  [[ "$depends" == *"$lib"* ]] || fail "Depends lacks $lib: $depends"
done
echo "ok: Depends: $depends"

# The dependencies resolve on this system (a simulated install: nothing is changed).
if command -v apt-get >/dev/null 2>&1; then
  apt-get install --simulate --no-install-recommends "$deb" >"$work/apt.log" 2>&1 ||
    { cat "$work/apt.log" >&2; fail "apt-get cannot install the package"; }
  grep -q '^Inst tessary ' "$work/apt.log" || { cat "$work/apt.log" >&2; fail "apt-get would not install tessary"; }
  echo "ok: apt-get would install it"
fi

dpkg-deb -x "$deb" "$work/root"
desktop-file-validate "$work/root/usr/share/applications/com.halvorn.Tessary.desktop" ||
  fail "desktop-file-validate"
appstreamcli validate --no-net "$work/root/usr/share/metainfo/com.halvorn.Tessary.metainfo.xml" ||
  fail "appstreamcli validate"
echo "ok: desktop entry and metainfo valid"

version=$("$work/root/usr/bin/tessary" --version) || fail "the packaged tessary --version failed"
[[ "$version" == "tessary "* ]] || fail "tessary --version printed: $version"
"$work/root/usr/bin/tessary" --help | grep -q '/user=FOLDER' || fail "tessary --help lacks the switches"
echo "ok: $version"
