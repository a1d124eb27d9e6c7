# tessarin_add_font(<target> <name> FONT <file> [SIZE <px> | POINTS <pt> [DPI <n>]]
#                   [CHARS <set>] [CHARS_FROM <file>] [ENCODING <e>] [FORMAT table|gfx]
#                   [LAYOUT <layout>] [RADIX hex|bin|dec] [PREFIX <text>])
#
# Runs `tessarin font` at build time and gives <target> the header <name>.h, generated in the
# build tree and regenerated when the font, the CHARS_FROM text or the program changes. The
# header's folder goes on the target's include path, so `#include "<name>.h"` finds it; <name>
# is also the C identifier its names are made of (--name).
#
# FONT and CHARS_FROM are relative to the current source folder. A bitmap font without SIZE
# takes its first size. FORMAT defaults to table, whose PREFIX defaults to
# "static const uint8_t {name}" so several headers can share one program; the other options are
# those of `tessarin font` (see `man tessarin`), checked by the program.
include_guard(GLOBAL)

function(tessarin_add_font target name)
    cmake_parse_arguments(PARSE_ARGV 2 arg ""
        "FONT;SIZE;POINTS;DPI;CHARS;CHARS_FROM;ENCODING;FORMAT;LAYOUT;RADIX;PREFIX" "")
    if(NOT TARGET ${target})
        message(FATAL_ERROR "tessarin_add_font: ${target} is no target")
    endif()
    if(NOT name MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
        message(FATAL_ERROR "tessarin_add_font: the name '${name}' is no C identifier")
    endif()
    if(arg_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "tessarin_add_font: unknown arguments: ${arg_UNPARSED_ARGUMENTS}")
    endif()
    if(NOT DEFINED arg_FONT)
        message(FATAL_ERROR "tessarin_add_font: no FONT for ${name}")
    endif()
    if(DEFINED arg_FORMAT AND NOT arg_FORMAT MATCHES "^(table|gfx)$")
        message(FATAL_ERROR "tessarin_add_font: FORMAT is table or gfx, not '${arg_FORMAT}'")
    endif()
    if(NOT arg_FORMAT STREQUAL "gfx" AND NOT DEFINED arg_PREFIX)
        set(arg_PREFIX "static const uint8_t {name}")
    endif()

    get_filename_component(font "${arg_FONT}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    set(options --name ${name})
    set(depends "${font}")
    foreach(keyword IN ITEMS SIZE POINTS DPI CHARS ENCODING FORMAT LAYOUT RADIX PREFIX)
        if(DEFINED arg_${keyword})
            string(TOLOWER ${keyword} option)
            list(APPEND options --${option} "${arg_${keyword}}")
        endif()
    endforeach()
    if(DEFINED arg_CHARS_FROM)
        get_filename_component(text "${arg_CHARS_FROM}" ABSOLUTE
            BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
        list(APPEND options --chars-from "${text}")
        list(APPEND depends "${text}")
    endif()

    set(folder "${CMAKE_CURRENT_BINARY_DIR}/tessarin_fonts/${target}")
    file(MAKE_DIRECTORY "${folder}")
    set(header "${folder}/${name}.h")
    add_custom_command(OUTPUT "${header}"
        COMMAND Tessarin::tessarin font ${options} -o "${header}" "${font}"
        DEPENDS ${depends} "$<TARGET_FILE:Tessarin::tessarin>"
        COMMENT "Generating ${name}.h from ${arg_FONT}"
        VERBATIM)
    target_sources(${target} PRIVATE "${header}")
    target_include_directories(${target} PRIVATE "${folder}")
endfunction()
