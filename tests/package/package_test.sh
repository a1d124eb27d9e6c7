#!/usr/bin/env bash
# Builds the Debian package from this build tree as scripts/setup.sh package does, then checks it
# the way a distribution would: its control fields, the files it holds, the desktop entry and the
# AppStream data as installed, and the unpacked program starting on the offscreen platform.
#
#   package_test.sh CPACK CPACK_CONFIG VERSION BUILD_DIR SOURCE_DIR WORK_DIR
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

(($# == 6)) || fail "usage: $0 CPACK CPACK_CONFIG VERSION BUILD_DIR SOURCE_DIR WORK_DIR"
cpack=$1 config=$2 version=$3 build_dir=$4 source_dir=$5 work=$6
for tool in dpkg-deb dpkg-shlibdeps file desktop-file-validate appstreamcli readelf timeout; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup.sh installs it)"
done

metainfo=usr/share/metainfo/org.example.brennick.tessarin.metainfo.xml
desktop=usr/share/applications/tessarin.desktop
# path, mode, and for the icons what `file` must say of them.
required=(
    "usr/bin/tessarin -rwxr-xr-x"
    "$desktop -rw-r--r--"
    "$metainfo -rw-r--r--"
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
deb=$work/tessarin_${version}_${arch}.deb
[[ -f $deb ]] || fail "no $deb; cpack made: $(cd "$work" && echo *.deb)"

step "control fields"
field() {
    dpkg-deb -f "$deb" "$1"
}
[[ $(field Package) == tessarin ]] || fail "Package: $(field Package)"
[[ $(field Version) == "$version" ]] || fail "Version: $(field Version), the project is $version"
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

step "unpacked: desktop entry and AppStream data"
root=$work/root
dpkg-deb -x "$deb" "$root"
for entry in "${required[@]}"; do
    read -r path mode size <<<"$entry"
    [[ -z $size ]] || file "$root/$path" | grep -q "PNG image data, $size," ||
        fail "$path is not a $size PNG: $(file -b "$root/$path")"
done
desktop-file-validate "$root/$desktop" || fail "desktop-file-validate rejects $desktop"
exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$root/$desktop")
[[ -x $root/usr/bin/$exec_name ]] || fail "the desktop entry runs '$exec_name', not in usr/bin"
appstreamcli validate --no-net "$root/$metainfo" || fail "appstreamcli rejects $metainfo"
# The tree check adds what one file cannot show: the file name matches the component id and the
# launchable desktop entry is installed beside it.
appstreamcli validate-tree --no-net "$root" || fail "appstreamcli rejects the installed tree"
newest=$(grep -o -m1 '<release version="[^"]*"' "$root/$metainfo" | cut -d'"' -f2)
[[ $newest == "$version" ]] || fail "the newest release in the metainfo is '$newest', not $version"

step "the unpacked program"
program=$root/usr/bin/tessarin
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
echo "PASS: $(basename "$deb")"
