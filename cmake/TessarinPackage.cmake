# find_package(Tessarin) for builds that generate their arrays: installed with the program, and
# a copy in this build tree (Tessarin_DIR=<build>) that runs the program built here.
#
# The values the package's functions check (layouts, radixes, widths, tile sizes, frame lists,
# encodings, font formats, the keywords a name may not be) are written at build time into
# TessarinChoices.cmake by tessarin_package_tables (cli/packagetables.cpp), which prints the
# program's own tables, so a new layout or format is added in one place.
include(CMakePackageConfigHelpers)
set(package_folder ${CMAKE_INSTALL_LIBDIR}/cmake/Tessarin)

set(choices ${PROJECT_BINARY_DIR}/package/TessarinChoices.cmake)
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
add_custom_command(OUTPUT ${choices}
    COMMAND tessarin_package_tables ${choices}
    DEPENDS tessarin_package_tables
    COMMENT "Writing the CMake package's tables"
    VERBATIM)
add_custom_target(tessarin_package_choices ALL DEPENDS ${choices})

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/TessarinConfig.cmake.in
    ${PROJECT_BINARY_DIR}/install/TessarinConfig.cmake
    INSTALL_DESTINATION ${package_folder}
    PATH_VARS CMAKE_INSTALL_BINDIR
)
# The package describes a program that runs on the build machine, so it serves a build for any
# target: a firmware's 16- or 32-bit pointers are no reason to refuse it.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/TessarinConfigVersion.cmake
    COMPATIBILITY SameMinorVersion
    ARCH_INDEPENDENT
)
# Every file of the package but the configuration itself, as the build tree's copy includes
# them, in this order.
set(package_files
    ${choices}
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
"if(NOT EXISTS \"${choices}\")
    message(FATAL_ERROR \"\${CMAKE_CURRENT_LIST_DIR} is a Tessarin build tree that is not built \"
        \"yet: build it first (cmake --build \${CMAKE_CURRENT_LIST_DIR})\")
endif()
if(NOT TARGET Tessarin::tessarin)
    add_executable(Tessarin::tessarin IMPORTED)
    set_target_properties(Tessarin::tessarin PROPERTIES IMPORTED_LOCATION \"$<TARGET_FILE:tessarin>\")
endif()
${includes}")
