# Documentation installed with the program: the man page, docs/, and the copyright file and
# Debian changelog that /usr/share/doc/tessarin holds in every Debian package. The doc folder is
# named after the package, lower-case, not after the project as CMAKE_INSTALL_DOCDIR would be.
set(TESSARIN_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/tessarin)

# gzip -9n, as Debian compresses documentation: the most compression, and no file name or time
# stamp in the file, so the same text always gives the same bytes.
function(tessarin_gzip input output)
    find_program(TESSARIN_GZIP gzip REQUIRED)
    execute_process(COMMAND ${TESSARIN_GZIP} -9nc INPUT_FILE ${input} OUTPUT_FILE ${output}
                    RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "gzip ${input}: status ${status}")
    endif()
endfunction()

configure_file(${PROJECT_SOURCE_DIR}/docs/tessarin.1.in ${PROJECT_BINARY_DIR}/tessarin.1 @ONLY)
if(UNIX AND NOT APPLE)
    tessarin_gzip(${PROJECT_BINARY_DIR}/tessarin.1 ${PROJECT_BINARY_DIR}/tessarin.1.gz)
    install(FILES ${PROJECT_BINARY_DIR}/tessarin.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
    install(FILES ${PROJECT_BINARY_DIR}/tessarin.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
# The documentation of docs/, with the pictures it shows: the man page points at keys.md there for
# the window's keys.
file(GLOB TESSARIN_DOCS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/*.md
    ${PROJECT_SOURCE_DIR}/docs/*.png)
install(FILES ${TESSARIN_DOCS} DESTINATION ${TESSARIN_DOC_DIR})

set(debian_changelog ${CMAKE_CURRENT_LIST_DIR}/debian/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${debian_changelog} ${CMAKE_CURRENT_LIST_DIR}/debian/copyright.in ${PROJECT_SOURCE_DIR}/LICENSE)
file(STRINGS ${debian_changelog} newest LIMIT_COUNT 1)
string(REPLACE "." "\\." version_pattern ${PROJECT_VERSION})
if(NOT newest MATCHES "^tessarin \\(${version_pattern}-([0-9]+)\\) ")
    message(FATAL_ERROR "${debian_changelog} starts with '${newest}': give its newest entry the "
        "version tessarin (${PROJECT_VERSION}-<Debian revision>)")
endif()
set(TESSARIN_DEBIAN_REVISION ${CMAKE_MATCH_1})
set(TESSARIN_DEBIAN_VERSION ${PROJECT_VERSION}-${TESSARIN_DEBIAN_REVISION})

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
# CPack strips the program of its symbols; the script below then removes what strip leaves and
# Debian's dh_strip removes too (the compiler's .comment and .note sections).
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian/strip_sections.cmake)
set(CPACK_TESSARIN_STRIP ${CMAKE_STRIP})

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The package's version is the newest entry of its changelog, which must be for this version of
# the project: the upstream version and, after a hyphen, the Debian revision.
set(CPACK_DEBIAN_PACKAGE_RELEASE ${TESSARIN_DEBIAN_REVISION})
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

# The copyright file in Debian's machine-readable format, with the MIT licence's text taken from
# LICENSE (from its permission notice on, as continuation lines: a leading space, " ." for an
# empty line).
if(UNIX AND NOT APPLE)
    file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
    string(FIND "${licence}" "Permission is hereby granted" start)
    if(start LESS 0)
        message(FATAL_ERROR "LICENSE holds no MIT permission notice")
    endif()
    string(SUBSTRING "${licence}" ${start} -1 licence)
    string(STRIP "${licence}" licence)
    string(REPLACE "\n\n" "\n.\n" licence "${licence}")
    string(REPLACE "\n" "\n " TESSARIN_MIT_TEXT " ${licence}")
    configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/copyright.in ${PROJECT_BINARY_DIR}/copyright
        @ONLY)
    tessarin_gzip(${debian_changelog} ${PROJECT_BINARY_DIR}/changelog.Debian.gz)
    install(FILES ${PROJECT_BINARY_DIR}/copyright ${PROJECT_BINARY_DIR}/changelog.Debian.gz
        DESTINATION ${TESSARIN_DOC_DIR})
    # Lintian's tags that do not apply to this package, each with the reason; docs/debian.md lists
    # them.
    install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME tessarin)
endif()
