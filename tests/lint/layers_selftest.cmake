# Runs layers.cmake over a small tree with known faults and checks that it fails with exactly
# those, so that a check which silently stopped matching cannot pass.
#
#   cmake -D CHECK=<layers.cmake> -D FIXTURE=<layers_fixture> -P layers_selftest.cmake
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND ${CMAKE_COMMAND} -D SOURCE_DIR=${FIXTURE} -P ${CHECK}
    OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE result)
if(result EQUAL 0)
    message(FATAL_ERROR "layers self-test: the faulty tree passed:\n${output}")
endif()

set(expected
    "picture/core.h: #include <QString> (picture must not include Qt)"
    "picture/core.h: #include \"ui/main.h\" (picture must not include ui)"
    "picture/deep/inner.cpp: #  include <QtCore/qglobal.h> (picture must not include Qt)"
    "picture/deep/inner.cpp: #include \"../../toolkit/form.h\" (picture must not include toolkit)"
    "toolkit/widget.cpp: #include \"picture/picture.h\" (toolkit must not include picture)"
    "exchange/image.cpp: #include \"toolkit/label.h\" (exchange must not include toolkit)"
    "cli/convert.cpp: #include \"ui/main.h\" (cli must not include ui)"
    "font/face.cpp: #include \"exchange/image.h\" (font must not include exchange)"
    "font/face.cpp: #include \"cli/convert.h\" (font must not include cli)"
    "ui/main.cpp: #include \"cli/convert.h\" (ui must not include cli)"
    "ui/tessarin.cpp: #include \"cli/convert.h\" (ui must not include cli)"
)
foreach(line IN LISTS expected)
    string(FIND "${output}" "${line}" position)
    if(position EQUAL -1)
        message(FATAL_ERROR "layers self-test: not reported: ${line}\n${output}")
    endif()
endforeach()
string(REGEX MATCHALL "must not include" reported "${output}")
list(LENGTH reported count)
list(LENGTH expected wanted)
if(NOT count EQUAL wanted)
    message(FATAL_ERROR "layers self-test: ${count} faults reported, ${wanted} expected:\n${output}")
endif()
message(STATUS "layers self-test: all ${wanted} faults reported, nothing else")
