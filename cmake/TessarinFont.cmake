# tessarin_add_font(<target> <name> FONT <file> [SIZE <px> | POINTS <pt> [DPI <n>]]
#                   [CHARS <set>] [CHARS_FROM <file>] [ENCODING <e>]
#                   [FORMAT table|gfx|u8g2|u8x8|bdf|lvgl|vlw] [FACE <n>]
#                   [BPP 1|2|4|8] [COMPRESS rle] [NO_KERNING]
#                   [LAYOUT <layout>] [RADIX hex|bin|dec] [PREFIX <text>])
#
# Runs `tessarin font` at build time and gives <target> the header tessarin/<name>.h, with an
# include guard, generated in the target's own folder of the build tree (as tessarin_add_arrays
# does) and regenerated when the font, the CHARS_FROM text or the program changes. <name> is
# also the C identifier its names are made of (--name).
#
# FONT and CHARS_FROM are relative to the current source folder. A bitmap font without SIZE
# takes its first size. FORMAT bdf gives the target no header but the BDF font
# tessarin/<name>.bdf in the same folder, to edit or to hand to other tools. FORMAT lvgl gives
# the target the C file tessarin/<name>.c to compile (LVGL's headers on its include path, and
# LV_FONT_DECLARE(<name>) where it is used); FORMAT vlw the header tessarin/<name>.h with the
# TFT_eSPI smooth font in a PROGMEM array. BPP above 1 (anti-aliased glyphs) is for table, lvgl
# and vlw; COMPRESS rle (BPP 2 or 4) and NO_KERNING for lvgl. A u8g2 or u8x8
# header needs u8g2.h (or u8x8.h) included before it. FORMAT defaults to table, whose PREFIX
# defaults to
# "static const uint8_t {name}" so several headers can share one program. FORMAT, LAYOUT, RADIX
# and ENCODING are checked at configure time, and so are a <name> that is a C or C++ keyword,
# LAYOUT or PREFIX with a FORMAT other than table, BPP, COMPRESS, NO_KERNING and ENCODING with a
# FORMAT that does not take them, and a ';' in CHARS (give it by its code, 59); the rest is
# checked by the program (see `man tessarin`).
#
# Needs TessarinGenerated.cmake, which the package configuration includes first.
include_guard(GLOBAL)

# The keywords of tessarin_add_font(), which the man page's CMake section is checked against: in
# checked_var one row per checked keyword (the keyword, the program's option, the values it
# takes: see _tessarin_checked_options), in keywords_var every keyword, and in passed_var, when
# given, those passed to the program as they are, each as the option of its name.
function(_tessarin_add_font_keywords checked_var keywords_var)
    set(checked
        "FORMAT --format FONT_FORMATS"
        "LAYOUT --layout LAYOUTS"
        "RADIX --radix RADIXES"
        "ENCODING --encoding ENCODINGS"
        "BPP --bpp BITS_PER_PIXEL"
        "COMPRESS --compress FONT_COMPRESSIONS"
    )
    set(passed SIZE POINTS DPI CHARS PREFIX FACE)
    set(keywords FONT CHARS_FROM ${passed})
    foreach(row IN LISTS checked)
        string(REGEX MATCH "^[A-Z]+" keyword "${row}")
        list(APPEND keywords ${keyword})
    endforeach()
    set(${checked_var} "${checked}" PARENT_SCOPE)
    set(${keywords_var} "${keywords}" PARENT_SCOPE)
    if(ARGC GREATER 2)
        set(${ARGV2} "${passed}" PARENT_SCOPE)
    endif()
endfunction()

function(tessarin_add_font target name)
    _tessarin_add_font_keywords(checked keywords passed)
    cmake_parse_arguments(PARSE_ARGV 2 arg "NO_KERNING" "${keywords}" "")
    if(NOT TARGET ${target})
        message(FATAL_ERROR "tessarin_add_font: ${target} is no target")
    endif()
    get_property(reserved GLOBAL PROPERTY _TESSARIN_KEYWORDS)
    if(NOT name MATCHES "^[A-Za-z_][A-Za-z0-9_]*$" OR name IN_LIST reserved)
        message(FATAL_ERROR "tessarin_add_font: the name '${name}' is no C identifier, or a C or "
            "C++ keyword")
    endif()
    if(arg_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "tessarin_add_font: unknown arguments: ${arg_UNPARSED_ARGUMENTS}")
    endif()
    if(arg_KEYWORDS_MISSING_VALUES)
        message(FATAL_ERROR
            "tessarin_add_font: ${arg_KEYWORDS_MISSING_VALUES} given without a value")
    endif()
    if(NOT DEFINED arg_FONT)
        message(FATAL_ERROR "tessarin_add_font: no FONT for ${name}")
    endif()
    _tessarin_checked_options(tessarin_add_font arg options ${checked})
    # Only a table takes a layout and a declaration; the other formats have their own.
    foreach(keyword IN ITEMS LAYOUT PREFIX)
        if(DEFINED arg_FORMAT AND NOT arg_FORMAT STREQUAL "table" AND DEFINED arg_${keyword})
            message(FATAL_ERROR "tessarin_add_font: ${keyword} is for FORMAT table; a ${arg_FORMAT} font "
                "has its own")
        endif()
    endforeach()
    if(NOT DEFINED arg_FORMAT)
        set(format table)
    else()
        set(format ${arg_FORMAT})
    endif()
    if(DEFINED arg_BPP AND NOT arg_BPP STREQUAL "1" AND NOT format MATCHES "^(table|lvgl|vlw)$")
        message(FATAL_ERROR "tessarin_add_font: BPP above 1 is for FORMAT table, lvgl or vlw; a "
            "${format} font is of 1 bit a pixel")
    endif()
    if(DEFINED arg_BPP AND NOT arg_BPP STREQUAL "1" AND DEFINED arg_LAYOUT)
        message(FATAL_ERROR "tessarin_add_font: LAYOUT is for tables of 1 bit; at BPP ${arg_BPP} "
            "a table's cells are rows of gray${arg_BPP}")
    endif()
    if(format MATCHES "^(lvgl|vlw)$" AND DEFINED arg_ENCODING AND NOT arg_ENCODING STREQUAL "unicode")
        message(FATAL_ERROR "tessarin_add_font: ENCODING is for the other formats; a ${format} "
            "font keeps Unicode codes")
    endif()
    if(DEFINED arg_COMPRESS AND NOT format STREQUAL "lvgl")
        message(FATAL_ERROR "tessarin_add_font: COMPRESS is for FORMAT lvgl")
    endif()
    if(arg_NO_KERNING AND NOT format STREQUAL "lvgl")
        message(FATAL_ERROR "tessarin_add_font: NO_KERNING is for FORMAT lvgl")
    endif()
    if(DEFINED arg_COMPRESS AND NOT "${arg_BPP}" MATCHES "^[24]$")
        message(FATAL_ERROR "tessarin_add_font: COMPRESS is for glyphs of BPP 2 or 4; LVGL "
            "decompresses no others")
    endif()
    if(arg_NO_KERNING)
        list(APPEND options --no-kerning)
    endif()
    # CMake splits a value at ';' into two arguments of the program.
    foreach(keyword IN ITEMS CHARS PREFIX)
        if(arg_${keyword} MATCHES ";")
            message(FATAL_ERROR "tessarin_add_font: ${keyword} cannot hold a ';', which CMake "
                "takes for a list separator; in CHARS give it by its code, 59")
        endif()
    endforeach()
    if((NOT DEFINED arg_FORMAT OR arg_FORMAT STREQUAL "table") AND NOT DEFINED arg_PREFIX)
        set(arg_PREFIX "static const uint8_t {name}")
    endif()
    foreach(keyword IN LISTS passed)
        if(DEFINED arg_${keyword})
            string(TOLOWER ${keyword} option)
            list(APPEND options --${option} "${arg_${keyword}}")
        endif()
    endforeach()

    get_filename_component(font "${arg_FONT}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    _tessarin_given_path("${font}" given_font)
    set(depends "")
    if(DEFINED arg_CHARS_FROM)
        get_filename_component(text "${arg_CHARS_FROM}" ABSOLUTE
            BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
        _tessarin_given_path("${text}" given_text)
        list(APPEND options --chars-from "${given_text}")
        list(APPEND depends "${text}")
    endif()

    _tessarin_header_folder(${target} base)
    # FORMAT bdf makes a font file, and lvgl a C file, not a header: written as it is, no include
    # guard around it.
    set(file "${name}.h")
    set(as_is "")
    if(arg_FORMAT STREQUAL "bdf")
        set(file "${name}.bdf")
        set(as_is AS_IS)
    elseif(arg_FORMAT STREQUAL "lvgl")
        # A C file of its own, compiled with the target.
        set(file "${name}.c")
        set(as_is AS_IS)
    endif()
    _tessarin_claim_header(tessarin_add_font ${target} "${file}" "${arg_FONT}")
    _tessarin_generate_header(${target} "${base}" "${file}" "${font}" ${as_is}
        ARGUMENTS font --name ${name} ${options} "${given_font}"
        DEPENDS ${depends})
endfunction()
