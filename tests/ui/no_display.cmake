# Runs the program with no display and with an unreachable one: each must end with status 1 and
# a plain message, not a crash.
foreach(display "" ":987")
    if(display STREQUAL "")
        set(environment --unset=DISPLAY)
        set(expected "no display to open the window on")
    else()
        set(environment DISPLAY=${display})
        set(expected "cannot open the window")
    endif()
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM
                ${environment} ${PROGRAM}
        RESULT_VARIABLE status
        ERROR_VARIABLE errors
        TIMEOUT 30)
    if(NOT status EQUAL 1)
        message(FATAL_ERROR "display '${display}': exit status ${status}, expected 1\n${errors}")
    endif()
    if(NOT errors MATCHES "${expected}")
        message(FATAL_ERROR "display '${display}': no '${expected}' in:\n${errors}")
    endif()
endforeach()

# Qt's own -platform option names a platform without any display variable: the window opens and
# keeps running until the time-out ends it, instead of the no-display refusal.
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM
            ${PROGRAM} -platform offscreen
    RESULT_VARIABLE status
    ERROR_VARIABLE errors
    TIMEOUT 5)
if(NOT status MATCHES "timeout")
    message(FATAL_ERROR "-platform offscreen without DISPLAY: exit status ${status}\n${errors}")
endif()

# --help and --version answer on standard output with status 0, with no display at all.
foreach(option --help --version -h)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
                --unset=QT_QPA_PLATFORM ${PROGRAM} ${option}
        RESULT_VARIABLE status
        OUTPUT_VARIABLE output
        ERROR_VARIABLE errors
        TIMEOUT 10)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${option}: exit status ${status}, expected 0\n${errors}")
    endif()
    if(option STREQUAL "--version")
        set(expected "^tessarin [0-9]+\\.[0-9]+\\.[0-9]+\n$")
    else()
        set(expected "^Usage: tessarin \\[FILE\\]\n")
    endif()
    if(NOT output MATCHES "${expected}")
        message(FATAL_ERROR "${option}: unexpected output:\n${output}")
    endif()
endforeach()

# An unknown option and a second file are usage errors, told before any window opens.
foreach(arguments "--frobnicate" "a.png;b.png")
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
                --unset=QT_QPA_PLATFORM ${PROGRAM} -platform offscreen ${arguments}
        RESULT_VARIABLE status
        ERROR_VARIABLE errors
        TIMEOUT 10)
    if(NOT status EQUAL 2 OR NOT errors MATCHES "Usage: tessarin")
        message(FATAL_ERROR "'${arguments}': exit status ${status}, expected 2\n${errors}")
    endif()
endforeach()

# The usage names every command; a first argument that is no file and looks like a command
# misspelt is a usage error that suggests the nearest one, display or not.
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM
            ${PROGRAM} --help
    OUTPUT_VARIABLE output
    TIMEOUT 10)
foreach(command convert font)
    if(NOT output MATCHES "\n       tessarin ${command} \\[OPTION\\]\\.\\.\\. " OR
       NOT output MATCHES "\n  ${command} ")
        message(FATAL_ERROR "--help does not list '${command}':\n${output}")
    endif()
endforeach()
foreach(display "" ":987")
    if(display STREQUAL "")
        set(environment --unset=DISPLAY)
    else()
        set(environment DISPLAY=${display})
    endif()
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM
                ${environment} ${PROGRAM} fonts --size 8 x.ttf
        RESULT_VARIABLE status
        ERROR_VARIABLE errors
        TIMEOUT 10)
    if(NOT status EQUAL 2 OR NOT errors MATCHES "'fonts' is no command and no file; did you mean 'font'\\?\nUsage: tessarin")
        message(FATAL_ERROR "'fonts' with display '${display}': exit status ${status}\n${errors}")
    endif()
endforeach()
