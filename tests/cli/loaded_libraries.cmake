# The commands load Qt Gui only for an image and never Qt Widgets, which only the window's part of
# the program does; and what an image command loads still does its work: a picture written as a
# PNG and read back gives the text it was made from. Reads the dynamic loader's own account of
# the libraries it loads (glibc's LD_DEBUG=libs), dlopen included.
#
#   cmake -D PROGRAM=<tessarin> -D WORK_DIR=<folder> -P loaded_libraries.cmake
cmake_minimum_required(VERSION 3.25)

foreach(variable IN ITEMS PROGRAM WORK_DIR)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "loaded_libraries: ${variable} is not set")
    endif()
endforeach()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
file(WRITE ${WORK_DIR}/picture.txt
    "const char out[1][8]={\n{ 0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81 }\n};\n")
file(WRITE ${WORK_DIR}/tiny.bdf [[
STARTFONT 2.1
FONT -test-tiny-medium-r-normal--8-80-75-75-c-60-iso10646-1
SIZE 8 75 75
FONTBOUNDINGBOX 5 8 0 -2
STARTPROPERTIES 5
PIXEL_SIZE 8
FONT_ASCENT 6
FONT_DESCENT 2
CHARSET_REGISTRY "ISO10646"
CHARSET_ENCODING "1"
ENDPROPERTIES
CHARS 1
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
ENDFONT
]])

# the arguments, in order (a case may read what an earlier one wrote), then whether Qt Gui and
# Qt Widgets are loaded
set(cases
    "convert --version" NO NO
    "font --version" NO NO
    "convert picture.txt" NO NO
    "convert picture.txt -o picture.h" NO NO
    "convert --frames all --compress packbits picture.txt -o picture.bin" NO NO
    "font --chars A tiny.bdf" NO NO
    "font --chars A --format u8g2 tiny.bdf -o tiny.h" NO NO
    "convert picture.txt -o picture.png" YES NO
    "convert picture.png" YES NO
    "font --chars A tiny.bdf -o sheet.png" YES NO
    "--version" YES YES)
set(failures "")
while(cases)
    list(POP_FRONT cases shown gui widgets)
    separate_arguments(arguments UNIX_COMMAND "${shown}")
    execute_process(COMMAND ${CMAKE_COMMAND} -E env LD_DEBUG=libs ${PROGRAM} ${arguments}
        WORKING_DIRECTORY ${WORK_DIR}
        RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE loader)
    if(NOT status EQUAL 0)
        list(APPEND failures "tessarin ${shown} exited with ${status}")
    endif()
    string(MAKE_C_IDENTIFIER "${shown}" key)
    set(output_of_${key} "${output}")
    foreach(library IN ITEMS Gui Widgets)
        if(loader MATCHES "file=[^ \n]*libQt6${library}\\.so")
            set(loaded YES)
        else()
            set(loaded NO)
        endif()
        string(TOLOWER ${library} expected)
        if(NOT loaded STREQUAL ${${expected}})
            list(APPEND failures
                "tessarin ${shown}: Qt ${library} loaded ${loaded}, expected ${${expected}}")
        endif()
    endforeach()
endwhile()

foreach(file IN ITEMS picture.h picture.bin tiny.h picture.png sheet.png)
    if(NOT EXISTS ${WORK_DIR}/${file})
        list(APPEND failures "no ${file} was written")
    endif()
endforeach()
string(MAKE_C_IDENTIFIER "convert picture.txt" text)
string(MAKE_C_IDENTIFIER "convert picture.png" image)
if(output_of_${text} STREQUAL "" OR NOT output_of_${text} STREQUAL output_of_${image})
    list(APPEND failures "the PNG read back gives\n${output_of_${image}}\n"
                         "  where the text it was written from gives\n${output_of_${text}}")
endif()

if(failures)
    list(JOIN failures "\n  " shown)
    message(FATAL_ERROR "loaded_libraries:\n  ${shown}")
endif()
