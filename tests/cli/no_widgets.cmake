# The commands never load Qt Widgets, which only the window needs; the window's part of the
# program does, so the check can tell the two apart. Reads the dynamic loader's own account of the
# libraries it loads (glibc's LD_DEBUG=libs), dlopen included.
#
#   cmake -D PROGRAM=<tessarin> -P no_widgets.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED PROGRAM)
    message(FATAL_ERROR "no_widgets: PROGRAM is not set")
endif()

# the arguments, then whether Qt Widgets is loaded
set(cases
    "convert --version" NO
    "font --version" NO
    "--version" YES)
set(failures "")
while(cases)
    list(POP_FRONT cases shown expected)
    separate_arguments(arguments UNIX_COMMAND "${shown}")
    execute_process(COMMAND ${CMAKE_COMMAND} -E env LD_DEBUG=libs ${PROGRAM} ${arguments}
        RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE loader)
    if(NOT status EQUAL 0)
        list(APPEND failures "tessarin ${shown} exited with ${status}")
    endif()
    if(loader MATCHES "file=[^ \n]*libQt6Widgets\\.so")
        set(loaded YES)
    else()
        set(loaded NO)
    endif()
    if(NOT loaded STREQUAL expected)
        list(APPEND failures "tessarin ${shown}: Qt Widgets loaded ${loaded}, expected ${expected}")
    endif()
endwhile()
if(failures)
    list(JOIN failures "\n  " shown)
    message(FATAL_ERROR "no_widgets:\n  ${shown}")
endif()
