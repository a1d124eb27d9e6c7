# Builds a small C program that uses the installed package's tessarin_add_arrays() on two PNGs
# and array texts, one of them named like its header and lying beside the program's source, and
# includes one header twice; then changes a text and builds again. Needs a C compiler.
#   cmake -D BUILD_DIR=... -D WORK_DIR=... -D PROJECT_DIR=<the C project> -P arrays.cmake
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)

function(expect_output expected)
    run(${WORK_DIR}/project/build/show_arrays)
    if(NOT output STREQUAL expected)
        message(FATAL_ERROR "show_arrays printed:\n${output}\nexpected:\n${expected}")
    endif()
endfunction()

set(art ${WORK_DIR}/project/art)
copy_project(${PROJECT_DIR} ${WORK_DIR}/project)

run(${CMAKE_COMMAND} -S ${WORK_DIR}/project -B ${WORK_DIR}/project/build ${generator}
    -D CMAKE_PREFIX_PATH=${prefix})
run(${CMAKE_COMMAND} --build ${WORK_DIR}/project/build)
expect_output("logo: 1 3 7 15\nglyph: 129 66 36 24\nfont: 16 32 48\nflat: 1 2 3 4\nface: 60 66\n")

# A changed input is converted again on the next build.
file(WRITE ${art}/font.txt "static const unsigned char font[1][2] = { { 0x7f, 0x80 } };\n")
run(${CMAKE_COMMAND} --build ${WORK_DIR}/project/build)
expect_output("logo: 1 3 7 15\nglyph: 129 66 36 24\nfont: 127 128\nflat: 1 2 3 4\nface: 60 66\n")
message(STATUS "cmake package: headers generated, built and regenerated")
