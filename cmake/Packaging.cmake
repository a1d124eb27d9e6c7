# The Debian package, made by CPack from this build: `cpack -G DEB` in the build folder, as
# scripts/setup.sh package does. It holds whatever the install() rules of every folder install,
# under /usr; none of the tests or benchmarks have such rules, so they stay out of it.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tessarin)
set(CPACK_PACKAGE_VENDOR Brennick)
set(CPACK_PACKAGE_CONTACT "Brennick <tessarin@brennick.example.org>")
set(CPACK_PACKAGE_HOMEPAGE_URL https://brennick.example.org/tessarin/)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "picture to C byte array converter for dot-matrix displays")
# Broken into lines as the control file wants them, under 80 columns.
set(CPACK_PACKAGE_DESCRIPTION
"Tessarin turns a small black-and-white picture into the C source of a constant
byte array for a monochrome dot-matrix display. Paint cells with the mouse on
an enlarged grid, set the width and height, pick hexadecimal, binary or decimal
values and edit the declaration in front of the array; the text follows every
edit.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps reads the program's libraries and names the packages that hold them, and adds
# them to these: Qt's image format plugins (TIFF, WebP, TGA, ICNS) are loaded at run time, so
# no library names them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-image-formats-plugins)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window's layout was measured in Tahoma, which Debian ships in fonts-wine; without it Qt's
# fallback font works but the labels fit less well.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-wine)

include(CPack)
