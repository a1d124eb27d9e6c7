# Builds a small C program that uses the installed package's tessarin_add_arrays() on two PNGs
# and array texts, and tessarin_add_font() on a bitmap font, one of them named like its header and lying beside the program's source, and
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
set(pixels "colour: f800 7e0 1f ffff\nbadge: 64\nbadge palette: 0000ff ffffff\n")
# Red above blue in the middle column of a green 3 x 2.
string(APPEND pixels "turned: 7e0 f800 7e0 7e0 1f 7e0\n")
# 'A' and 'g' are far apart: the table stores the two with their code list.
set(fonts_a "tiny: count 2 codes 65 103 cell 6x8 baseline 5: ..#... .#.#.. #...#. #####. #...#. #...#. ...... ......\n")
set(fonts_b "tinygfx g: 4x6 advance 5 offset 0,-3: .### #..# #..# .### ...# ###.\n")
set(fonts_c "tinyu8g2: 2 glyphs, 49 bytes\ntinyu8x8: codes 65 to 103, 1 x 1 tiles\n")
string(APPEND fonts_c "tinyvlw: 2 glyphs, version 11, 153 bytes\ntinylvgl: line height 8, character maps 1, bits 4\n")
expect_output("logo: 1 3 7 15\nglyph: 129 66 36 24\nfont: 16 32 48\nflat: 1 2 3 4\nface: 60 66\n${pixels}${fonts_a}${fonts_b}${fonts_c}")
file(GLOB_RECURSE bdf_files ${WORK_DIR}/project/build/*/tinybdf.bdf)
list(LENGTH bdf_files bdf_count)
if(NOT bdf_count EQUAL 1)
    message(FATAL_ERROR "FORMAT bdf gave ${bdf_count} tinybdf.bdf files: ${bdf_files}")
endif()
file(READ ${bdf_files} bdf)
if(NOT bdf MATCHES "^STARTFONT 2.1\nFONT -[^\n]*-Medium-R-Normal--8-80-72-72-P-.*\nCHARS 2\n")
    message(FATAL_ERROR "FORMAT bdf wrote:\n${bdf}")
endif()

# Another build folder, elsewhere, makes the same bytes: nothing generated names a folder of
# either build, nor the source folder's place.
set(elsewhere ${WORK_DIR}/elsewhere/build)
file(REMOVE_RECURSE ${WORK_DIR}/elsewhere)
run(${CMAKE_COMMAND} -S ${WORK_DIR}/project -B ${elsewhere} ${generator}
    -D CMAKE_PREFIX_PATH=${prefix})
run(${CMAKE_COMMAND} --build ${elsewhere})
set(generated tessarin_generated/show_arrays/include/tessarin)
file(GLOB made RELATIVE ${WORK_DIR}/project/build/${generated}
    ${WORK_DIR}/project/build/${generated}/*)
file(GLOB made_elsewhere RELATIVE ${elsewhere}/${generated} ${elsewhere}/${generated}/*)
if(NOT made STREQUAL made_elsewhere OR NOT made MATCHES "tiny.h")
    message(FATAL_ERROR "two builds made different files:\n${made}\n${made_elsewhere}")
endif()
foreach(file IN LISTS made)
    file(READ ${WORK_DIR}/project/build/${generated}/${file} here)
    file(READ ${elsewhere}/${generated}/${file} there)
    if(NOT here STREQUAL there)
        message(FATAL_ERROR "${file} differs between two build folders:\n${here}\n${there}")
    endif()
endforeach()
# The command line a font records names its inputs as the project gives them.
file(STRINGS ${elsewhere}/${generated}/tiny.h made_by REGEX "Made by")
if(NOT made_by MATCHES " --chars-from art/menu.txt art/tiny.bdf \\*/$")
    message(FATAL_ERROR "tiny.h: ${made_by}")
endif()

# A changed input is converted again on the next build, and so is a font's changed text.
file(WRITE ${art}/font.txt "static const unsigned char font[1][2] = { { 0x7f, 0x80 } };\n")
file(WRITE ${art}/menu.txt "gAB\n")
set(fonts_a "tiny: count 3 codes 65 66 103 cell 6x8 baseline 5: ..#... .#.#.. #...#. #####. #...#. #...#. ...... ......\n")
run(${CMAKE_COMMAND} --build ${WORK_DIR}/project/build)
expect_output("logo: 1 3 7 15\nglyph: 129 66 36 24\nfont: 127 128\nflat: 1 2 3 4\nface: 60 66\n${pixels}${fonts_a}${fonts_b}${fonts_c}")
message(STATUS "cmake package: arrays and fonts generated, built and regenerated")
