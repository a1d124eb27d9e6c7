# tessarin_add_arrays(<target> [RADIX hex|bin|dec] [PREFIX <text>] [WIDTH <n>] <input>...)
#
# Runs `tessarin convert` on each input (an image or an array text, relative to the current source
# folder) at build time and gives <target> one header per input: <name>.h for <name>.<extension>,
# generated in the build tree and regenerated when the input or the program changes. The headers'
# folder goes on the target's include path, so `#include "logo.h"` finds logo.png's array.
#
# PREFIX is the declaration in front of the sizes; {name} stands for the input's name as a C
# identifier. The default, "static const unsigned char {name}", lets several headers share one
# program. RADIX defaults to hex; WIDTH is the width of an array text that is a flat list.
function(tessarin_add_arrays target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "RADIX;PREFIX;WIDTH" "")
    if(NOT TARGET ${target})
        message(FATAL_ERROR "tessarin_add_arrays: ${target} is no target")
    endif()
    if(NOT arg_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "tessarin_add_arrays: no input for ${target}")
    endif()
    if(NOT DEFINED arg_RADIX)
        set(arg_RADIX hex)
    endif()
    if(NOT DEFINED arg_PREFIX)
        set(arg_PREFIX "static const unsigned char {name}")
    endif()
    set(options --radix ${arg_RADIX} --prefix "${arg_PREFIX}")
    if(DEFINED arg_WIDTH)
        list(APPEND options --width ${arg_WIDTH})
    endif()

    set(folder "${CMAKE_CURRENT_BINARY_DIR}/tessarin_arrays/${target}")
    file(MAKE_DIRECTORY "${folder}")
    set(headers "")
    foreach(input IN LISTS arg_UNPARSED_ARGUMENTS)
        get_filename_component(path "${input}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
        get_filename_component(name "${input}" NAME_WLE)
        set(header "${folder}/${name}.h")
        add_custom_command(OUTPUT "${header}"
            COMMAND Tessarin::tessarin convert ${options} -o "${header}" "${path}"
            DEPENDS "${path}" "$<TARGET_FILE:Tessarin::tessarin>"
            COMMENT "Generating ${name}.h from ${input}"
            VERBATIM)
        list(APPEND headers "${header}")
    endforeach()
    target_sources(${target} PRIVATE ${headers})
    target_include_directories(${target} PRIVATE "${folder}")
endfunction()
