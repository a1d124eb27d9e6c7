# Helpers that every header-generating function of the Tessarin package shares: the per-target
# folder of generated headers, the check that two inputs of a target never make one header, the
# keyword checks, and the build rule that runs the program and wraps its output in an include
# guard. Names starting with _tessarin are the package's own, not an interface.

# The folder of <target>'s generated headers, in <target>'s build folder, and added to the front
# of its include path on the first call. The headers themselves go one level down, in tessarin/,
# and are included as "tessarin/<name>.h": a quoted include looks beside the including file
# first, so only a folder name keeps an input such as glyph.h beside the sources from hiding the
# generated glyph.h.
function(_tessarin_header_folder target out_var)
    get_target_property(binary_dir ${target} BINARY_DIR)
    set(base "${binary_dir}/tessarin_generated/${target}")
    get_target_property(added ${target} _TESSARIN_INCLUDE_ADDED)
    if(NOT added)
        file(MAKE_DIRECTORY "${base}/include/tessarin" "${base}/body")
        target_include_directories(${target} BEFORE PRIVATE "${base}/include")
        set_target_properties(${target} PROPERTIES _TESSARIN_INCLUDE_ADDED TRUE)
    endif()
    set(${out_var} "${base}" PARENT_SCOPE)
endfunction()

# Registers <header> (a file name such as logo.h) as made for <target> from <input>, or stops
# the configuration when another input of the target already makes it. Names that differ only in
# ASCII case or punctuation count as one: their headers would share a file on a case-insensitive
# file system, or an array name (my-logo and my_logo both give my_logo). Letters outside ASCII
# keep names apart.
function(_tessarin_claim_header caller target header input)
    string(REGEX REPLACE "[] !\"#$%&'()*+,./:;<=>?@[\\^_`{|}~-]" "_" key "${header}")
    string(TOUPPER "${key}" key)
    # Parallel lists in target properties, so that inputs from several calls are all compared.
    get_target_property(keys ${target} _TESSARIN_HEADER_KEYS)
    list(FIND keys "${key}" index)
    if(keys AND index GREATER_EQUAL 0)
        get_target_property(headers ${target} _TESSARIN_HEADERS)
        get_target_property(inputs ${target} _TESSARIN_HEADER_INPUTS)
        list(GET headers ${index} claimed_header)
        list(GET inputs ${index} claimed_input)
        message(FATAL_ERROR "${caller}: ${claimed_input} and ${input} would both make the "
            "header ${claimed_header} of ${target} (names that differ only in case or "
            "punctuation count as one); rename one of them")
    endif()
    set_property(TARGET ${target} APPEND PROPERTY _TESSARIN_HEADER_KEYS "${key}")
    set_property(TARGET ${target} APPEND PROPERTY _TESSARIN_HEADERS "${header}")
    set_property(TARGET ${target} APPEND PROPERTY _TESSARIN_HEADER_INPUTS "${input}")
endfunction()

# Sets out_var true when the text is a whole number in the inclusive range "LOW..HIGH".
function(_tessarin_in_range text range out_var)
    string(REGEX MATCH "^([0-9]+)\\.\\.([0-9]+)$" bounds "${range}")
    set(low ${CMAKE_MATCH_1})
    set(high ${CMAKE_MATCH_2})
    string(LENGTH "${text}" length)
    set(ok FALSE)
    if(text MATCHES "^[0-9]+$" AND length LESS_EQUAL 9 AND NOT text LESS low
       AND NOT text GREATER high)
        set(ok TRUE)
    endif()
    set(${out_var} ${ok} PARENT_SCOPE)
endfunction()

# Checks the one-value keywords of a function against a table and makes the options of the
# program from them. Each row of the table is "KEYWORD --option VALUES ['words']", VALUES being
# either choices ("hex|bin|dec"), an inclusive range of whole numbers ("1..100"), a size whose
# width and height each lie in a range ("1..100x1..50", written 16x16 or 16X16 as the program's
# sizes are), "~" and a regular expression, or the name of one of these that the program's
# tables give (LAYOUTS, RADIXES, WIDTHS, TILES, FRAMES, ENCODINGS, FONT_FORMATS: see
# TessarinChoices.cmake). A size and a pattern take the words that say them for the message
# ('a size such as 16x16'). A keyword that is not given passes nothing, so the program's own
# default holds. Reads <prefix>_<KEYWORD> from the caller, as cmake_parse_arguments left it.
function(_tessarin_checked_options caller prefix out_var)
    set(options "")
    foreach(row IN LISTS ARGN)
        separate_arguments(row UNIX_COMMAND "${row}")
        list(GET row 0 keyword)
        list(GET row 1 option)
        list(GET row 2 values)
        if(NOT DEFINED ${prefix}_${keyword})
            continue()
        endif()
        set(value "${${prefix}_${keyword}}")
        if(values MATCHES "^[A-Z_]+$")
            get_property(values GLOBAL PROPERTY _TESSARIN_${values})
        endif()
        if(values MATCHES "^~(.*)$")
            # A pattern, "~<regex>", and the words that say it (the row's fourth field).
            list(GET row 3 said)
            if(NOT value MATCHES "${CMAKE_MATCH_1}")
                message(FATAL_ERROR "${caller}: ${keyword} takes ${said}, not '${value}'")
            endif()
        elseif(values MATCHES "^([0-9]+\\.\\.[0-9]+)x([0-9]+\\.\\.[0-9]+)$")
            set(widths ${CMAKE_MATCH_1})
            set(heights ${CMAKE_MATCH_2})
            list(GET row 3 said)
            if(NOT value MATCHES "^([^xX]*)[xX]([^xX]*)$")
                message(FATAL_ERROR "${caller}: ${keyword} takes ${said}, not '${value}'")
            endif()
            set(width ${CMAKE_MATCH_1})
            set(height ${CMAKE_MATCH_2})
            _tessarin_in_range("${width}" ${widths} width_ok)
            _tessarin_in_range("${height}" ${heights} height_ok)
            if(NOT width_ok OR NOT height_ok)
                message(FATAL_ERROR "${caller}: ${keyword} takes ${said}, not '${value}'")
            endif()
        elseif(values MATCHES "^([0-9]+)\\.\\.([0-9]+)$")
            _tessarin_in_range("${value}" ${values} ok)
            if(NOT ok)
                message(FATAL_ERROR "${caller}: ${keyword} takes a number from "
                    "${CMAKE_MATCH_1} to ${CMAKE_MATCH_2}, not '${value}'")
            endif()
        else()
            string(REPLACE "|" ";" choices "${values}")
            if(NOT value IN_LIST choices)
                list(POP_BACK choices last)
                list(JOIN choices ", " said)
                if(NOT "${said}" STREQUAL "")
                    set(said "${said} or ")
                endif()
                message(FATAL_ERROR "${caller}: ${keyword} takes ${said}${last}, not '${value}'")
            endif()
        endif()
        list(APPEND options ${option} "${value}")
    endforeach()
    set(${out_var} "${options}" PARENT_SCOPE)
endfunction()

# The path of an input as the program is given it, run in the current source folder (see
# _tessarin_generate_header): relative to that folder when it lies in the project's source tree
# outside the build tree, so that the command line a generated file records is the same in every
# build folder; absolute otherwise. "./" goes in front of a name that would start with '-'.
function(_tessarin_given_path path out_var)
    cmake_path(IS_PREFIX CMAKE_SOURCE_DIR "${path}" NORMALIZE in_source)
    cmake_path(IS_PREFIX CMAKE_BINARY_DIR "${path}" NORMALIZE in_build)
    if(in_source AND NOT in_build)
        file(RELATIVE_PATH path "${CMAKE_CURRENT_SOURCE_DIR}" "${path}")
        if(path MATCHES "^-")
            set(path "./${path}")
        endif()
    endif()
    set(${out_var} "${path}" PARENT_SCOPE)
endfunction()

# Adds to <target> the file <base>/include/tessarin/<header>, the standard output of the program
# run at build time in the current source folder with ARGUMENTS (each input given to it by
# _tessarin_given_path), wrapped in an include guard unless AS_IS is given. It is made again when
# the input, any file of DEPENDS, the arguments or the program changes.
function(_tessarin_generate_header target base header input)
    cmake_parse_arguments(PARSE_ARGV 4 arg "AS_IS" "" "ARGUMENTS;DEPENDS")
    set(output "${base}/include/tessarin/${header}")
    # The arguments go to the build rule in a file, each as a bracket argument, whatever
    # characters it holds; the file changes only when they do.
    set(arguments "")
    foreach(argument IN LISTS arg_ARGUMENTS)
        set(equals "=")
        while(argument MATCHES "]${equals}]")
            string(APPEND equals "=")
        endwhile()
        string(APPEND arguments "\n    [${equals}[${argument}]${equals}]")
    endforeach()
    set(arguments_file "${base}/arguments/${header}.cmake")
    file(CONFIGURE OUTPUT "${arguments_file}" CONTENT "set(TESSARIN_ARGUMENTS@arguments@)\n" @ONLY)
    set(guard_options "")
    set(byproducts "")
    if(NOT arg_AS_IS)
        # The guard names the target and the header, upper-case and made an identifier; the
        # header claims keep it unique within the target. A name with characters beyond letters,
        # digits, '.', '_' and '-' (logö, logä) would lose them, so a hash of it keeps such
        # guards apart.
        string(MAKE_C_IDENTIFIER "TESSARIN_${target}_${header}" guard)
        if(NOT header MATCHES "^[A-Za-z0-9._-]+$")
            string(MD5 hash "${header}")
            string(SUBSTRING "${hash}" 0 8 hash)
            string(APPEND guard "_${hash}")
        endif()
        string(TOUPPER "${guard}" guard)
        set(guard_options -D "GUARD=${guard}" -D "BODY=${base}/body/${header}")
        set(byproducts BYPRODUCTS "${base}/body/${header}")
    endif()
    add_custom_command(OUTPUT "${output}"
        COMMAND "${CMAKE_COMMAND}" -D "PROGRAM=$<TARGET_FILE:Tessarin::tessarin>"
                -D "ARGUMENTS=${arguments_file}" -D "OUTPUT=${output}" ${guard_options}
                -P "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/TessarinHeader.cmake"
        DEPENDS "${input}" ${arg_DEPENDS} "${arguments_file}" "$<TARGET_FILE:Tessarin::tessarin>"
                "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/TessarinHeader.cmake"
        ${byproducts}
        WORKING_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}"
        COMMENT "Generating tessarin/${header} from ${input}"
        VERBATIM)
    target_sources(${target} PRIVATE "${output}")
endfunction()
