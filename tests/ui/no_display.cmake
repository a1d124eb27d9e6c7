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
