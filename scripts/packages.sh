# shellcheck shell=bash disable=SC2034
# Sourced by the set-up scripts: ensure_packages TAG PACKAGE... installs the Debian packages that
# are missing, through apt-get as root or sudo otherwise, and stops with a clear message when
# neither is possible. Installs nothing when all are there.
ensure_packages() {
    local tag=$1
    shift
    local missing=() package status
    for package in "$@"; do
        status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
        [[ $status == "install ok installed" ]] || missing+=("$package")
    done
    ((${#missing[@]})) || return 0

    echo "$tag: installing ${missing[*]}"
    local apt_get
    if [[ $(id -u) -eq 0 ]]; then
        apt_get=(apt-get)
    elif command -v sudo >/dev/null 2>&1; then
        apt_get=(sudo apt-get)
    else
        echo "$tag: these Debian packages are missing: ${missing[*]}" >&2
        echo "$tag: run this script as root or install sudo, or install them yourself." >&2
        exit 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    "${apt_get[@]}" update
    "${apt_get[@]}" install -y --no-install-recommends "${missing[@]}"
}

# What the project needs to build and run every test.
project_packages=(
    cmake g++ make pkg-config
    qt6-base-dev qt6-image-formats-plugins libgl-dev libxcb1-dev libfreetype-dev libharfbuzz-dev
    libgtest-dev libgmock-dev libbenchmark-dev liblz4-dev
    xvfb xauth xdotool xclip x11-utils fonts-wine fonts-dejavu-core xfonts-base
    clang-tidy cppcheck imagemagick
    dpkg-dev file desktop-file-utils appstream lintian
    chromium chromium-driver python3-selenium emscripten
    # the CMake package's firmware test: cross builds for ARM (with newlib) and AVR
    gcc-arm-none-eabi libnewlib-arm-none-eabi gcc-avr avr-libc
)

# What the page needs to build (scripts/setup.sh web).
web_packages=(cmake make emscripten)
