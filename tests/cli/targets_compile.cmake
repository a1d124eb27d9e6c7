# Every C target's header, as tessarin convert writes it, compiled with its drawing call against
# stand-ins of the libraries' declarations (targets/standin.h), as C and as C++, with each
# compiler given.
#   cmake -D PROGRAM=... -D STANDIN=... -D COMPILERS="cc;c++;avr-gcc -mmcu=atmega328p;..."
#         -D WORK_DIR=... -P targets_compile.cmake
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

# A 12 x 5 picture of colours and greys, as a plain PPM.
set(ppm "P3\n12 5\n255\n")
foreach(y RANGE 4)
    foreach(x RANGE 11)
        math(EXPR red "(${x} * 23) % 256")
        math(EXPR green "(${y} * 60) % 256")
        math(EXPR blue "(${x} * ${y} * 11) % 256")
        string(APPEND ppm "${red} ${green} ${blue}\n")
    endforeach()
endforeach()
file(WRITE ${WORK_DIR}/picture.ppm "${ppm}")

execute_process(COMMAND ${PROGRAM} convert --target list OUTPUT_VARIABLE list RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "--target list failed")
endif()
string(REGEX MATCHALL "(^|\n)[a-z0-9-]+" names "${list}")
set(compiled 0)
foreach(name IN LISTS names)
    string(STRIP "${name}" name)
    if(name MATCHES "^micropython")
        continue()
    endif()
    # The target's own declaration, written as the default prefix names it.
    execute_process(COMMAND ${PROGRAM} convert --target ${name} -o ${WORK_DIR}/${name}.h
                        ${WORK_DIR}/picture.ppm RESULT_VARIABLE status ERROR_VARIABLE error)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${name}: ${error}")
    endif()
    file(READ ${WORK_DIR}/${name}.h header)
    if(NOT header MATCHES "\n \\* draw: ([^\n]*)\n")
        message(FATAL_ERROR "${name}: no drawing call in its first comment")
    endif()
    set(call "${CMAKE_MATCH_1}")
    set(mask "")
    if(header MATCHES "_mask\\[")
        set(mask "#define WITH_MASK\n")
    endif()
    if(name STREQUAL "lvgl8")
        string(APPEND mask "#define TESSARIN_LVGL8\n")
    endif()
    file(WRITE ${WORK_DIR}/${name}.c
        "${mask}#include \"${STANDIN}\"\n#include \"${name}.h\"\n"
        "void draw(int16_t x, int16_t y, uint16_t color);\n"
        "void draw(int16_t x, int16_t y, uint16_t color) {\n    (void)x; (void)y; (void)color;\n"
        "    ${call}\n}\n")
    file(COPY_FILE ${WORK_DIR}/${name}.c ${WORK_DIR}/${name}.cpp)
    foreach(compiler IN LISTS COMPILERS)
        separate_arguments(command UNIX_COMMAND "${compiler}")
        list(GET command 0 program)
        if(program MATCHES "\\+\\+$")
            # LVGL's images initialise their header with nested designators (.header.w), which
            # are C's: they are compiled as C, as LVGL's own image files are.
            if(name MATCHES "^lvgl")
                continue()
            endif()
            set(source ${WORK_DIR}/${name}.cpp)
        else()
            set(source ${WORK_DIR}/${name}.c)
        endif()
        get_filename_component(standin_dir ${STANDIN} DIRECTORY)
        execute_process(COMMAND ${command} -Wall -Wextra -Werror -I${standin_dir} -c ${source}
                            -o ${source}.o
                        WORKING_DIRECTORY ${WORK_DIR} RESULT_VARIABLE status
                        ERROR_VARIABLE error OUTPUT_VARIABLE error)
        if(NOT status EQUAL 0)
            message(FATAL_ERROR "${name} with ${compiler}:\n${error}")
        endif()
        math(EXPR compiled "${compiled} + 1")
    endforeach()
endforeach()
message(STATUS "${compiled} compilations of the targets' headers")
