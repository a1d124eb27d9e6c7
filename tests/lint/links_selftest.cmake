# Runs links.py over a small tree with known broken links and checks that it reports exactly
# those, so that a check which silently stopped matching cannot pass.
#
#   cmake -D PYTHON=<python3> -D CHECK=<links.py> -D FIXTURE=<links_fixture> -P links_selftest.cmake
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND ${PYTHON} ${CHECK} ${FIXTURE}
    OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE result)
if(NOT result EQUAL 1)
    message(FATAL_ERROR "links self-test: status ${result} for the faulty tree:\n${output}")
endif()

set(expected
    "README.md:7: docs/missing.md: no such file"
    "README.md:7: docs/a.md#no-such-heading: no heading #no-such-heading in a.md"
    "docs/a.md:9: #again-2: no heading #again-2 in a.md"
    "bench/README.md:3: ../docs/developing.md: no such file"
)
foreach(line IN LISTS expected)
    string(FIND "${output}" "${line}" position)
    if(position EQUAL -1)
        message(FATAL_ERROR "links self-test: not reported: ${line}\n${output}")
    endif()
endforeach()
list(LENGTH expected wanted)
if(NOT output MATCHES "\n${wanted} broken links\n$")
    message(FATAL_ERROR "links self-test: ${wanted} faults expected:\n${output}")
endif()
message(STATUS "links self-test: all ${wanted} faults reported, nothing else")
