# cmake -D BUILD_DIR=<Tessarin build> -D PROJECT_DIR=<the C project> -D WORK_DIR=<scratch>
#       [-D GENERATOR=<generator>] -P run.cmake
cmake_minimum_required(VERSION 3.25)

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE output
                    ERROR_VARIABLE output)
    if(NOT status EQUAL 0)
        list(JOIN ARGN " " command)
        message(FATAL_ERROR "${command}: status ${status}\n${output}")
    endif()
    set(output "${output}" PARENT_SCOPE)
endfunction()

function(expect_output expected)
    run(${WORK_DIR}/project/build/show_arrays)
    if(NOT output STREQUAL expected)
        message(FATAL_ERROR "show_arrays printed:\n${output}\nexpected:\n${expected}")
    endif()
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
foreach(installed IN ITEMS bin/tessarin share/man/man1/tessarin.1)
    if(NOT EXISTS ${prefix}/${installed})
        message(FATAL_ERROR "the install has no ${installed}")
    endif()
endforeach()

# The project, with its two PNGs drawn by the installed program from array texts.
file(COPY ${PROJECT_DIR}/ DESTINATION ${WORK_DIR}/project)
set(art ${WORK_DIR}/project/art)
file(MAKE_DIRECTORY ${art})
file(WRITE ${WORK_DIR}/logo.h "const char out[1][4]={\n{ 0x1, 0x3, 0x7, 0xf }\n};\n")
file(WRITE ${WORK_DIR}/glyph.h "const char out[2][2]={\n{ 0x81, 0x42 },\n{ 0x24, 0x18 }\n};\n")
run(${prefix}/bin/tessarin convert -o ${art}/logo.png ${WORK_DIR}/logo.h)
run(${prefix}/bin/tessarin convert -o ${art}/glyph.png ${WORK_DIR}/glyph.h)
file(WRITE ${art}/font.txt "static const unsigned char font[1][3] = { { 16, 32, 48 } };\n")
file(WRITE ${art}/flat.txt "static const unsigned char flat[] = { 0b1, 0b10, 0b11, 0b100 };\n")
# A bitmap font of two glyphs, 'A' on the baseline and 'g' two rows below it, and the text whose
# characters the table takes.
file(WRITE ${art}/tiny.bdf "STARTFONT 2.1
FONT -test-tiny-medium-r-normal--8-80-75-75-c-60-iso10646-1
SIZE 8 75 75
FONTBOUNDINGBOX 5 8 0 -2
STARTPROPERTIES 5
PIXEL_SIZE 8
FONT_ASCENT 6
FONT_DESCENT 2
CHARSET_REGISTRY \"ISO10646\"
CHARSET_ENCODING \"1\"
ENDPROPERTIES
CHARS 2
STARTCHAR A
ENCODING 65
SWIDTH 750 0
DWIDTH 6 0
BBX 5 6 0 0
BITMAP
20
50
88
F8
88
88
ENDCHAR
STARTCHAR g
ENCODING 103
SWIDTH 625 0
DWIDTH 5 0
BBX 4 6 0 -2
BITMAP
70
90
90
70
10
E0
ENDCHAR
ENDFONT
")
file(WRITE ${art}/menu.txt "gA\n")

set(generator "")
if(GENERATOR)
    set(generator -G ${GENERATOR})
endif()
run(${CMAKE_COMMAND} -S ${WORK_DIR}/project -B ${WORK_DIR}/project/build ${generator}
    -D CMAKE_PREFIX_PATH=${prefix})
run(${CMAKE_COMMAND} --build ${WORK_DIR}/project/build)
set(fonts_a "tiny: first 65 count 39 cell 6x8 baseline 5: ..#... .#.#.. #...#. #####. #...#. #...#. ...... ......\n")
set(fonts_b "tinygfx g: 4x6 advance 5 offset 0,-3: .### #..# #..# .### ...# ###.\n")
expect_output("logo: 1 3 7 15\nglyph: 129 66 36 24\nfont: 16 32 48\nflat: 1 2 3 4\n${fonts_a}${fonts_b}")

# A changed input is converted again on the next build, and so is a font's changed text.
file(WRITE ${art}/font.txt "static const unsigned char font[1][2] = { { 0x7f, 0x80 } };\n")
file(WRITE ${art}/menu.txt "A\n")
set(fonts_a "tiny: first 65 count 1 cell 6x6 baseline 5: ..#... .#.#.. #...#. #####. #...#. #...#.\n")
run(${CMAKE_COMMAND} --build ${WORK_DIR}/project/build)
expect_output("logo: 1 3 7 15\nglyph: 129 66 36 24\nfont: 127 128\nflat: 1 2 3 4\n${fonts_a}${fonts_b}")
message(STATUS "cmake package: arrays and fonts generated, built and regenerated")
