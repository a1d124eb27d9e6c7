# The PackBits decoder of docs/sets.md, compiled as it stands and run on every stream of a set the
# program packed; its bytes must be the set's raw bytes (-o NAME.bin).
#   cmake -D PROGRAM=... -D DOCUMENT=... -D C_COMPILER=... -D WORK_DIR=... -P packbits_decoder.cmake
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
file(READ ${DOCUMENT} document)
string(REGEX MATCH "<!-- packbits-decoder -->\n```c\n(.*)```\n<!-- end packbits-decoder -->"
    found "${document}")
if(NOT found)
    message(FATAL_ERROR "no decoder in ${DOCUMENT}")
endif()
set(decoder "${CMAKE_MATCH_1}")

# Frames with long runs, runs of 127 to 130, literals and alternation: 5 frames of 130 x 16.
set(frames "")
foreach(frame RANGE 4)
    set(lines "")
    foreach(line RANGE 1)
        set(values "")
        foreach(i RANGE 129)
            if(frame EQUAL 0)
                set(value 0)
            elseif(frame EQUAL 1)
                math(EXPR value "(${i} * 7 + ${line}) % 256")
            elseif(frame EQUAL 2)
                math(EXPR value "${i} % 2 * 255")
            elseif(frame EQUAL 3)
                math(EXPR value "(${i} / (127 + ${line})) * 17")
            else()
                math(EXPR value "(${i} / 3) % 2")
            endif()
            list(APPEND values ${value})
        endforeach()
        list(JOIN values ", " values)
        list(APPEND lines "{ ${values} }")
    endforeach()
    list(JOIN lines ",\n" lines)
    list(APPEND frames "{\n${lines}\n}")
endforeach()
list(JOIN frames ",\n" frames)
file(WRITE ${WORK_DIR}/set.h "const unsigned char set[5][2][130]={\n${frames}\n};\n")

function(run)
    execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${WORK_DIR} RESULT_VARIABLE status
                    ERROR_VARIABLE error)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${ARGN}: ${status} ${error}")
    endif()
endfunction()
run(${PROGRAM} convert --compress packbits --prefix "const unsigned char anim" -o packed.h set.h)
run(${PROGRAM} convert -o expected.bin set.h)
file(WRITE ${WORK_DIR}/main.c "#include <stdio.h>\n#include \"packed.h\"\n${decoder}
int main(void)
{
    static unsigned char out[65536];
    unsigned k;
    for (k = 0; k + 1 < sizeof anim_offsets / sizeof anim_offsets[0]; ++k) {
        unsigned long n = unpack(anim, anim_offsets[k], anim_offsets[k + 1], out);
        fwrite(out, 1, n, stdout);
    }
    return 0;
}
")
run(${C_COMPILER} -std=c99 -Wall -Wextra -Werror -o decoder main.c)
execute_process(COMMAND ${WORK_DIR}/decoder OUTPUT_FILE ${WORK_DIR}/decoded.bin
                RESULT_VARIABLE status)
file(SHA256 ${WORK_DIR}/decoded.bin decoded)
file(SHA256 ${WORK_DIR}/expected.bin expected)
file(SIZE ${WORK_DIR}/expected.bin size)
if(NOT status EQUAL 0 OR NOT decoded STREQUAL expected OR NOT size EQUAL 1300)
    message(FATAL_ERROR "the documented decoder gives other bytes than the set's (${size} expected)")
endif()
