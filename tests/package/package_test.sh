#!/usr/bin/env bash
# Builds the Debian package from this build tree as scripts/setup.sh package does, then checks it
# the way a distribution would: its control fields, the files it holds, the licence and changelog
# files, the desktop entry and the AppStream data as installed, the program's hardening, lintian's
# verdict, the unpacked program starting on the offscreen platform, and its CMake package in the
# ARM and AVR cross builds of tests/cmakepackage/cross.cmake.
#
#   package_test.sh CPACK CPACK_CONFIG VERSION DEBIAN_VERSION BUILD_DIR SOURCE_DIR WORK_DIR
#
# VERSION is the project's, DEBIAN_VERSION the package's (VERSION-<Debian revision>). Lintian must
# report no error and no warning; each information tag it reports, and each tag the package
# overrides, must be named in backquotes in docs/debian.md, which says why it is left.
#
# Other install() rules may add files to the package; only the ones listed here are required.
set -Eeuo pipefail

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

step() {
    echo "-- $*"
}

(($# == 7)) ||
    fail "usage: $0 CPACK CPACK_CONFIG VERSION DEBIAN_VERSION BUILD_DIR SOURCE_DIR WORK_DIR"
cpack=$1 config=$2 version=$3 debian_version=$4 build_dir=$5 source_dir=$6 work=$7
[[ $debian_version == "$version"-[0-9]* ]] ||
    fail "the package's version $debian_version is not $version-<Debian revision>"
for tool in dpkg-deb dpkg-shlibdeps dpkg-architecture file desktop-file-validate appstreamcli \
    readelf timeout lintian gzip cmake; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup.sh installs it)"
done

metainfo=usr/share/metainfo/org.example.brennick.tessarin.metainfo.xml
desktop=usr/share/applications/tessarin.desktop
doc=usr/share/doc/tessarin
# The program's private library folder: the window's library and the commands' image library.
libraries=usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/tessarin
# path, mode, and for the icons what `file` must say of them.
required=(
    "usr/bin/tessarin -rwxr-xr-x"
    "$libraries/tessarin-window.so -rw-r--r--"
    "$libraries/tessarin-images.so -rw-r--r--"
    "$desktop -rw-r--r--"
    "$metainfo -rw-r--r--"
    "usr/share/man/man1/tessarin.1.gz -rw-r--r--"
    "$doc/copyright -rw-r--r--"
    "$doc/changelog.Debian.gz -rw-r--r--"
    # the man page points here for the window's keys
    "$doc/keys.md -rw-r--r--"
    "usr/share/icons/hicolor/16x16/apps/tessarin.png -rw-r--r-- 16 x 16"
    "usr/share/icons/hicolor/32x32/apps/tessarin.png -rw-r--r-- 32 x 32"
    "usr/share/icons/hicolor/64x64/apps/tessarin.png -rw-r--r-- 64 x 64"
)

step "cpack builds the package"
rm -rf "$work"
mkdir -p "$work"
"$cpack" -G DEB --config "$config" -B "$work" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack failed"; }
arch=$(dpkg --print-architecture)
deb=$work/tessarin_${debian_version}_${arch}.deb
[[ -f $deb ]] || fail "no $deb; cpack made: $(cd "$work" && echo *.deb)"

step "control fields"
field() {
    dpkg-deb -f "$deb" "$1"
}
[[ $(field Package) == tessarin ]] || fail "Package: $(field Package)"
[[ $(field Version) == "$debian_version" ]] ||
    fail "Version: $(field Version), the changelog says $debian_version"
[[ $(field Architecture) == "$arch" ]] || fail "Architecture: $(field Architecture)"
for name in Maintainer Section Description Homepage; do
    [[ -n $(field "$name") ]] || fail "no $name field"
done
depends=$(field Depends)
echo "Depends: $depends"
tr ',|' '\n' <<<"$depends" | awk '{ print $1 }' | grep -qx libqt6widgets6 ||
    fail "Depends names no Qt 6 Widgets package"

step "the files and their modes"
dpkg-deb -c "$deb" >"$work/contents.txt"
# The listing's paths start with "./"; the tar entries must belong to root, whoever built it.
if awk '$2 != "root/root"' "$work/contents.txt" | grep .; then
    fail "entries not owned by root/root"
fi
if awk '{ print $6 }' "$work/contents.txt" | grep -v '^\./usr/'; then
    fail "entries outside /usr"
fi
# Nothing of the test suites, the benchmarks or their frameworks.
if awk '{ print $6 }' "$work/contents.txt" |
    grep -Ei '_tests?$|_bench$|/(gtest|gmock|benchmark)([/.]|$)|libg(test|mock)|libbenchmark'; then
    fail "the package holds test or benchmark files"
fi
for entry in "${required[@]}"; do
    read -r path mode size <<<"$entry"
    line=$(awk -v p="./$path" '$6 == p' "$work/contents.txt")
    [[ -n $line ]] || fail "$path is not in the package"
    [[ ${line%% *} == "$mode" ]] || fail "$path: ${line%% *}, expected $mode"
done

step "unpacked: licence, changelog and man page"
root=$work/root
dpkg-deb -x "$deb" "$root"
copyright=$root/$doc/copyright
license=$source_dir/LICENSE
[[ -f $license ]] || fail "the repository has no LICENSE"
grep -qx 'MIT License' "$license" && grep -qx 'Copyright (c) [0-9]* the Tessarin authors' "$license" ||
    fail "LICENSE is not the MIT licence of the Tessarin authors"
[[ $(head -n1 "$copyright") == "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ]] ||
    fail "$doc/copyright is not in the machine-readable format: $(head -n1 "$copyright")"
# The paragraph for every file is Tessarin's own, MIT, by the Tessarin authors.
own=$(awk -v RS= '/^Files: \*\n/' "$copyright")
grep -qx 'License: MIT' <<<"$own" ||
    fail "$doc/copyright: the Files: * paragraph is not under License: MIT"
grep -q '^Copyright: .*the Tessarin authors$' <<<"$own" ||
    fail "$doc/copyright: the Files: * paragraph names no copyright of the Tessarin authors"
# The MIT paragraph's text is LICENSE's permission notice, as continuation lines.
sed -n '/^Permission is hereby granted/,$p' "$license" | sed 's/^$/./; s/^/ /' >"$work/mit.expected"
awk -v RS= '/^License: MIT\n/' "$copyright" | tail -n +2 >"$work/mit.actual"
diff -u "$work/mit.expected" "$work/mit.actual" >&2 ||
    fail "$doc/copyright: the MIT text differs from LICENSE"
grep -q 'Qt 6' <<<"$(awk -v RS= '/^License: LGPL-3\n/' "$copyright")" ||
    fail "$doc/copyright names no LGPL-3 licence for Qt"
changelog=$root/$doc/changelog.Debian.gz
newest=$(gzip -dc "$changelog")
newest=${newest%%$'\n'*}
[[ $newest == "tessarin ($debian_version) "* ]] ||
    fail "changelog.Debian.gz starts with '$newest', not version $debian_version"
grep -q '^\.TH TESSARIN 1' <<<"$(gzip -dc "$root/usr/share/man/man1/tessarin.1.gz")" ||
    fail "usr/share/man/man1/tessarin.1.gz is not the man page"
if awk '{ print $6 }' "$work/contents.txt" | grep -E '^\./usr/share/man/.*\.[0-9]$'; then
    fail "man pages installed uncompressed"
fi

step "unpacked: desktop entry and AppStream data"
for entry in "${required[@]}"; do
    read -r path mode size <<<"$entry"
    [[ -z $size ]] || file "$root/$path" | grep -q "PNG image data, $size," ||
        fail "$path is not a $size PNG: $(file -b "$root/$path")"
done
# Its hints count too: one of them is for more than one main category, which puts the program in
# several menus.
validation=$(desktop-file-validate "$root/$desktop" 2>&1) ||
    fail "desktop-file-validate rejects $desktop: $validation"
[[ -z $validation ]] || fail "desktop-file-validate: $validation"
grep -q '^Keywords=.' "$root/$desktop" || fail "$desktop has no Keywords"
exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$root/$desktop")
[[ -x $root/usr/bin/$exec_name ]] || fail "the desktop entry runs '$exec_name', not in usr/bin"
appstreamcli validate --no-net "$root/$metainfo" || fail "appstreamcli rejects $metainfo"
# The tree check adds what one file cannot show: the file name matches the component id and the
# launchable desktop entry is installed beside it.
appstreamcli validate-tree --no-net "$root" || fail "appstreamcli rejects the installed tree"
grep -q '<project_license>MIT</project_license>' "$root/$metainfo" ||
    fail "$metainfo does not give MIT as the project_license"
newest=$(grep -o -m1 '<release version="[^"]*"' "$root/$metainfo" | cut -d'"' -f2)
[[ $newest == "$version" ]] || fail "the newest release in the metainfo is '$newest', not $version"

step "the unpacked program"
program=$root/usr/bin/tessarin
# Debian's hardening: relocations read-only after start-up (relro) and all resolved then (now),
# fortified C library calls (_FORTIFY_SOURCE), and nothing left that dh_strip would remove.
# Read into variables first: grep -q ends at its first match, and pipefail would take readelf's
# broken pipe for a failure.
segments=$(readelf -lW "$program")
dynamic=$(readelf -dW "$program")
symbols=$(readelf --dyn-syms -W "$program")
sections=$(readelf -SW "$program")
grep -q GNU_RELRO <<<"$segments" || fail "the program is not linked with -z relro"
grep -Eq 'BIND_NOW|FLAGS.*\<NOW\>' <<<"$dynamic" || fail "the program is not linked with -z now"
grep -q '__[a-z_]*_chk' <<<"$symbols" ||
    fail "the program calls no fortified function: built without _FORTIFY_SOURCE?"
for section in .symtab .comment .note '.debug_[a-z]*'; do
    if grep -E "] ${section//./\\.} " <<<"$sections"; then
        fail "the program still has its $section section"
    fi
done
# A run path into this tree would make the program work here and nowhere else.
if readelf -d "$program" | grep -E 'R(UN)?PATH' | grep -F -e "$build_dir" -e "$source_dir"; then
    fail "the program looks for libraries in the build or source tree"
fi
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_PLUGIN_PATH -u LD_LIBRARY_PATH QT_QPA_PLATFORM=offscreen \
    timeout 3 "$program" >"$work/run.log" 2>&1 || status=$?
# timeout says 124 when it had to stop the program: it started and kept running. Anything else is
# an exit or a crash before that.
if ((status != 124)); then
    cat "$work/run.log" >&2
    if ((status > 128)); then
        fail "the program died of signal $((status - 128)) within 3 s"
    fi
    fail "the program ended with status $status within 3 s instead of running"
fi
# A command that meets an image loads the image library from the package's folder.
env -u LD_LIBRARY_PATH -u QT_PLUGIN_PATH "$program" convert \
    "$root/usr/share/icons/hicolor/16x16/apps/tessarin.png" >"$work/icon.h" 2>"$work/convert.log" ||
    { cat "$work/convert.log" >&2; fail "the unpacked program cannot convert its own icon"; }
[[ $(head -n1 "$work/icon.h") == 'const char out[2][16]={' ]] ||
    fail "the unpacked program converts its 16 x 16 icon to: $(head -n1 "$work/icon.h")"
step "the unpacked CMake package in ARM and AVR cross builds"
# As the README's cross build uses Debian's package, -DTessarin_DIR=/usr/lib/cmake/Tessarin.
cmake -D WORK_DIR="$work/cmake" -D PREFIX="$root/usr" \
    -D PROJECT_DIR="$source_dir/tests/cmakepackage/firmware" \
    -P "$source_dir/tests/cmakepackage/cross.cmake" >"$work/cross.log" 2>&1 ||
    { cat "$work/cross.log" >&2; fail "a firmware's cross build cannot use the unpacked CMake package"; }
step "lintian"
# One run shows every tag, overridden ones too (O:); lintian's own --fail-on takes an overridden
# warning shown that way for a warning, so the verdict is read from the tags it prints.
status=0
lintian --display-info --show-overrides --fail-on none --tag-display-limit 0 "$deb" \
    >"$work/lintian.log" 2>&1 || status=$?
cat "$work/lintian.log"
((status == 0)) || fail "lintian failed (status $status)"
if grep -E '^[EW]: ' "$work/lintian.log" >/dev/null; then
    fail "lintian reports errors or warnings"
fi
# Information tags, and the tags the package overrides (O:), are left on purpose only with a reason.
for tag in $(sed -n 's/^[IO]: tessarin[^:]*: \([^ ]*\).*/\1/p' "$work/lintian.log" | sort -u); do
    grep -qF "\`$tag\`" "$source_dir/docs/debian.md" ||
        fail "lintian's tag $tag is left, and docs/debian.md does not say why"
done

echo "PASS: $(basename "$deb")"
