# Every LVGL image tessarin convert writes, each format the targets take, plain and compressed,
# compiled as C against the stand-in of LVGL's image declarations (targets/lvgl/lvgl.h) with each
# C compiler given; with the host's compiler each descriptor is also linked into a program that
# prints its fields and data, which must be the .bin file of the same image, field for field.
#   cmake -D PROGRAM=... -D STANDIN_DIR=... -D COMPILERS="cc;avr-gcc -mmcu=atmega328p;..."
#         -D HOST_CC=cc -D WORK_DIR=... -P lvgl_compile.cmake
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

set(ppm "P3\n9 4\n255\n")
foreach(y RANGE 3)
    foreach(x RANGE 8)
        math(EXPR red "(${x} / 3 * 97) % 256")
        math(EXPR green "(${y} * 70) % 256")
        math(EXPR blue "(${x} * ${y} * 29) % 256")
        string(APPEND ppm "${red} ${green} ${blue}\n")
    endforeach()
endforeach()
file(WRITE ${WORK_DIR}/picture.ppm "${ppm}")

execute_process(COMMAND ${PROGRAM} convert --target list OUTPUT_VARIABLE list)

function(run_checked)
    execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${WORK_DIR} RESULT_VARIABLE status
                    OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT status EQUAL 0)
        list(JOIN ARGN " " command)
        message(FATAL_ERROR "${command}:\n${out}")
    endif()
endfunction()

# A program that prints an image's descriptor as its .bin file would hold it, in hex.
file(WRITE ${WORK_DIR}/print9.c [[
#include "lvgl/lvgl.h"
#include <stdio.h>
extern const lv_image_dsc_t out;
lv_obj_t* img;
int main(void) {
    unsigned char head[12] = {out.header.magic, out.header.cf, out.header.flags & 0xFF,
                              out.header.flags >> 8, out.header.w & 0xFF, out.header.w >> 8,
                              out.header.h & 0xFF, out.header.h >> 8, out.header.stride & 0xFF,
                              out.header.stride >> 8, 0, 0};
    for (unsigned i = 0; i < 12; ++i)
        printf("%02x", head[i]);
    for (unsigned i = 0; i < out.data_size; ++i)
        printf("%02x", out.data[i]);
    return 0;
}
]])
file(WRITE ${WORK_DIR}/print8.c [[
#include "lvgl/lvgl.h"
#include <stdio.h>
extern const lv_img_dsc_t out;
lv_obj_t* img;
int main(void) {
    unsigned long word = out.header.cf | (unsigned long)out.header.w << 10 |
                         (unsigned long)out.header.h << 21;
    for (unsigned i = 0; i < 4; ++i)
        printf("%02lx", word >> (8 * i) & 0xFF);
    for (unsigned i = 0; i < out.data_size; ++i)
        printf("%02x", out.data[i]);
    return 0;
}
]])

set(compiled 0)
foreach(target IN ITEMS lvgl9 lvgl8)
    if(NOT list MATCHES "(^|\n)${target}\n    [^:]*: ([^\n]*), rows")
        message(FATAL_ERROR "${target} is not in --target list")
    endif()
    string(REPLACE ", " ";" formats "${CMAKE_MATCH_2}")
    set(forms none)
    if(target STREQUAL "lvgl9")
        list(APPEND forms rle)
        if(LZ4)
            list(APPEND forms lz4)
        endif()
    endif()
    foreach(format IN LISTS formats)
        foreach(form IN LISTS forms)
            set(options --target ${target} --pixels ${format})
            set(name ${target}_${format}_${form})
            set(defines "")
            if(NOT form STREQUAL "none")
                list(APPEND options --compress ${form})
            endif()
            if(target STREQUAL "lvgl8")
                list(APPEND defines -DTESSARIN_LVGL8)
                if(format STREQUAL "rgb332")
                    list(APPEND defines -DLV_COLOR_DEPTH=8)
                elseif(format MATCHES "8888$")
                    list(APPEND defines -DLV_COLOR_DEPTH=32)
                endif()
            endif()
            run_checked(${PROGRAM} convert ${options} -o ${name}.c picture.ppm)
            run_checked(${PROGRAM} convert ${options} -o ${name}.bin picture.ppm)
            foreach(compiler IN LISTS COMPILERS)
                separate_arguments(command UNIX_COMMAND "${compiler}")
                run_checked(${command} -std=c99 -Wall -Wextra -Werror -I${STANDIN_DIR} ${defines}
                            -c ${name}.c -o ${name}.o)
                math(EXPR compiled "${compiled} + 1")
            endforeach()
            string(SUBSTRING ${target} 4 1 version)
            run_checked(${HOST_CC} -std=c99 -Wall -Werror -I${STANDIN_DIR} ${defines} ${name}.c
                        print${version}.c -o ${name}.print)
            execute_process(COMMAND ${WORK_DIR}/${name}.print OUTPUT_VARIABLE printed)
            file(READ ${WORK_DIR}/${name}.bin bin HEX)
            if(NOT printed STREQUAL bin)
                message(FATAL_ERROR "${name}: the descriptor is not the .bin file\n"
                                    "${printed}\n${bin}")
            endif()
        endforeach()
    endforeach()
endforeach()

# An LVGL 8 image made for one colour depth stops a build for another.
execute_process(COMMAND ${HOST_CC} -std=c99 -I${STANDIN_DIR} -DTESSARIN_LVGL8 -DLV_COLOR_16_SWAP=1
                        -c lvgl8_rgb565_none.c -o swapped.o
                WORKING_DIRECTORY ${WORK_DIR} RESULT_VARIABLE status ERROR_VARIABLE error)
if(status EQUAL 0 OR NOT error MATCHES "made for LV_COLOR_DEPTH 16 and LV_COLOR_16_SWAP 0")
    message(FATAL_ERROR "an rgb565 image built for LV_COLOR_16_SWAP 1:\n${error}")
endif()
message(STATUS "${compiled} compilations of LVGL images")
