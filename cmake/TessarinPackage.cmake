# find_package(Tessarin) for builds that generate their arrays: installed with the program, and
# a copy in this build tree (Tessarin_DIR=<build>) that runs the program built here.
#
# The values the package's functions check (widths, layouts, radixes, encodings, font formats,
# the keywords a name may not be) are read at configure time from the program's own sources and
# written into TessarinChoices.cmake, so a new layout or format is added in one place.
include(CMakePackageConfigHelpers)
set(package_folder ${CMAKE_INSTALL_LIBDIR}/cmake/Tessarin)

# Reads the file (relative to the source tree), re-configuring when it changes, and leaves in
# out_var the first group of each match of regex in it; stops with a message naming the file
# when there is none.
function(_tessarin_read_rule file regex what out_var)
    set(path ${PROJECT_SOURCE_DIR}/${file})
    set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${path})
    file(READ ${path} text)
    string(REGEX MATCHALL "${regex}" matches "${text}")
    set(values "")
    foreach(match IN LISTS matches)
        string(REGEX REPLACE "${regex}" "\\1" value "${match}")
        list(APPEND values "${value}")
    endforeach()
    if(NOT values)
        message(FATAL_ERROR "${file} no longer holds ${what} where the CMake package reads them "
                            "(cmake/TessarinPackage.cmake)")
    endif()
    set(${out_var} "${values}" PARENT_SCOPE)
endfunction()

# The rows of a table of names: `{"name", ...},` at the start of a line.
set(table_row "\n *{\"([a-z0-9-]+)\",")
_tessarin_read_rule(picture/layout.cpp "${table_row}" "the layout names" layouts)
_tessarin_read_rule(font/encoding.cpp "${table_row}" "the encoding names" encodings)

# A name per enumerator, in lower case: Hex is hex, U8g2 u8g2.
function(_tessarin_enumerator_names file enum out_var)
    _tessarin_read_rule(${file} "enum ${enum}[^{]*{([^}]*)}" "the enum ${enum}" body)
    string(REGEX REPLACE "=[^,]*" "" body "${body}")
    string(REGEX REPLACE "[ \n]" "" body "${body}")
    string(TOLOWER "${body}" body)
    string(REPLACE "," ";" names "${body}")
    set(${out_var} "${names}" PARENT_SCOPE)
endfunction()
_tessarin_enumerator_names(picture/arraytext.h "Radix" radixes)
_tessarin_enumerator_names(font/fontformat.h "class FontFormat" font_formats)
_tessarin_read_rule(font/antialias.h "BitsPerPixel = {([^}]*)}" "the bits a pixel" bits_per_pixel)
string(REPLACE " " "" bits_per_pixel "${bits_per_pixel}")
string(REPLACE "," ";" bits_per_pixel "${bits_per_pixel}")

foreach(bound IN ITEMS Min Max)
    _tessarin_read_rule(cli/convert.h "constexpr int ${bound}Side = ([0-9]+)" "${bound}Side"
        side_${bound})
endforeach()

# The keywords: every quoted word of the table in the identifier rule.
_tessarin_read_rule(cli/identifier.cpp "Keywords = {([^}]*)}" "the table of keywords" keyword_table)
string(REGEX MATCHALL "\"[A-Za-z0-9_]+\"" keywords "${keyword_table}")
string(REPLACE "\"" "" keywords "${keywords}")

foreach(list IN ITEMS layouts encodings radixes font_formats bits_per_pixel)
    string(REPLACE ";" "|" ${list} "${${list}}")
endforeach()
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/TessarinChoices.cmake @ONLY CONTENT
"# The values tessarin takes, read from its sources when this package was built: choices separated
# by '|', ranges as LOW..HIGH. The package's functions check their keywords against them.
set_property(GLOBAL PROPERTY _TESSARIN_LAYOUTS \"@layouts@\")
set_property(GLOBAL PROPERTY _TESSARIN_RADIXES \"@radixes@\")
set_property(GLOBAL PROPERTY _TESSARIN_WIDTHS \"@side_Min@..@side_Max@\")
set_property(GLOBAL PROPERTY _TESSARIN_ENCODINGS \"@encodings@\")
set_property(GLOBAL PROPERTY _TESSARIN_FONT_FORMATS \"@font_formats@\")
set_property(GLOBAL PROPERTY _TESSARIN_BITS_PER_PIXEL \"@bits_per_pixel@\")
# C's and C++'s keywords, which no generated name may be.
set_property(GLOBAL PROPERTY _TESSARIN_KEYWORDS \"@keywords@\")
")

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/TessarinConfig.cmake.in
    ${PROJECT_BINARY_DIR}/install/TessarinConfig.cmake
    INSTALL_DESTINATION ${package_folder}
    PATH_VARS CMAKE_INSTALL_BINDIR
)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/TessarinConfigVersion.cmake
    COMPATIBILITY SameMinorVersion
)
# Every file of the package but the configuration itself, as the build tree's copy includes
# them, in this order.
set(package_files
    ${PROJECT_BINARY_DIR}/TessarinChoices.cmake
    ${PROJECT_SOURCE_DIR}/cmake/TessarinGenerated.cmake
    ${PROJECT_SOURCE_DIR}/cmake/TessarinArrays.cmake
    ${PROJECT_SOURCE_DIR}/cmake/TessarinFont.cmake
)
install(FILES
    ${PROJECT_BINARY_DIR}/install/TessarinConfig.cmake
    ${PROJECT_BINARY_DIR}/TessarinConfigVersion.cmake
    ${package_files}
    ${PROJECT_SOURCE_DIR}/cmake/TessarinHeader.cmake
    DESTINATION ${package_folder}
)
# The build tree's package reads the helpers from the source tree and the choices from this
# build tree.
set(includes "")
foreach(file IN LISTS package_files)
    string(APPEND includes "include(\"${file}\")\n")
endforeach()
file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/TessarinConfig.cmake CONTENT
"if(NOT TARGET Tessarin::tessarin)
    add_executable(Tessarin::tessarin IMPORTED)
    set_target_properties(Tessarin::tessarin PROPERTIES IMPORTED_LOCATION \"$<TARGET_FILE:tessarin>\")
endif()
${includes}")
