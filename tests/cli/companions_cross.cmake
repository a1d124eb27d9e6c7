# A set's companion arrays are stored as its array is: a header the program writes, included
# from two C files, links with the cross compilers firmware is built with, and the companions lie
# where the prefix puts the array (flash on AVR, a named section on ARM).
#   cmake -D PROGRAM=... -D AVR_GCC=... -D AVR_OBJDUMP=... -D ARM_GCC=... -D ARM_OBJDUMP=...
#         -D WORK_DIR=... -P companions_cross.cmake
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
file(WRITE ${WORK_DIR}/set.h "const char a[2][2][2]={{{1,2},{1,2}},{{3,4},{3,4}}};
const unsigned short a_delays[2]={ 5, 6 };
")

function(run)
    execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${WORK_DIR} RESULT_VARIABLE status
                    OUTPUT_VARIABLE output ERROR_VARIABLE error)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${ARGN}: ${status}\n${output}${error}")
    endif()
    set(output "${output}" PARENT_SCOPE)
endfunction()

# check(NAME COMPILER OBJDUMP SECTION PREFIX FLAGS...): the header in PackBits form, used by two
# files that read the offsets and the delays, linked; each companion in SECTION.
function(check name compiler objdump section prefix)
    set(dir ${WORK_DIR}/${name})
    file(MAKE_DIRECTORY ${dir})
    run(${PROGRAM} convert --compress packbits --prefix "${prefix}" -o ${dir}/spin.h
        ${WORK_DIR}/set.h)
    file(WRITE ${dir}/read.h "#include <stdint.h>
#ifdef __AVR__
#include <avr/pgmspace.h>
#define WORD(p) pgm_read_word(p)
#define BYTE(p) pgm_read_byte(p)
#else
#define WORD(p) (*(p))
#define BYTE(p) (*(p))
#endif
#include \"spin.h\"
")
    file(WRITE ${dir}/other.c "#include \"read.h\"
unsigned other(unsigned k) { return WORD(&spin_delays[k]) + WORD(&spin_offsets[k]) + BYTE(&spin[k]); }
")
    file(WRITE ${dir}/main.c "#include \"read.h\"
unsigned other(unsigned k);
volatile unsigned sink;
volatile unsigned at = 1;
int main(void)
{
    sink = WORD(&spin_offsets[at]) + WORD(&spin_delays[at]) + BYTE(&spin[at]);
    sink = other(at);
    return 0;
}
")
    run(${compiler} ${ARGN} -Os -Wall -Werror -o ${dir}/app.elf ${dir}/main.c ${dir}/other.c)
    # Where each array lies is read from an object: the link merges the sections.
    run(${compiler} ${ARGN} -Os -Wall -Werror -c -o ${dir}/main.o ${dir}/main.c)
    run(${objdump} -t ${dir}/main.o)
    foreach(array spin spin_offsets spin_delays)
        if(NOT output MATCHES "[ \t]${section}[ \t][^\n]*[ \t]${array}\n")
            message(FATAL_ERROR "${name}: ${array} is not in ${section}:\n${output}")
        endif()
    endforeach()
endfunction()

check(avr ${AVR_GCC} ${AVR_OBJDUMP} "\\.progmem\\.data"
    "static const unsigned char PROGMEM spin" -mmcu=atmega328p)
check(arm ${ARM_GCC} ${ARM_OBJDUMP} "\\.rodata\\.art"
    "static const uint8_t __attribute__((section(\".rodata.art\"))) spin"
    -mcpu=cortex-m0 -mthumb --specs=nosys.specs)
message(STATUS "companions: linked from two files by avr-gcc and arm-none-eabi-gcc, stored as the array")
