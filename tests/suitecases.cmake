# tessarin_add_suite_cases(<target> [TEST_PREFIX <prefix>] [ENVIRONMENT <var=value>...])
#
# Runs a GoogleTest program once and still gives CTest one entry per case, so a failure is named
# and `ctest -R` picks cases: the entry <prefix><target> runs every case in one process and files
# each case's result; the case entries (<prefix><Suite>.<Case>, as gtest names them) only read
# theirs. A program whose cases each cost less than starting it runs in a fraction of the time
# one process per case takes. The cases are listed after each build of the program, as
# gtest_discover_tests does; `ctest -R <case>` runs the whole program first (a CTest fixture).
set(suitecases_script ${CMAKE_CURRENT_LIST_DIR}/suitecases_script.cmake)
# What a case entry runs to show its result: cat starts in a fifth of the time CMake takes.
find_program(suitecases_cat cat)
if(suitecases_cat)
    set(suitecases_reader ${suitecases_cat})
else()
    set(suitecases_reader "${CMAKE_COMMAND};-E;cat")
endif()

function(tessarin_add_suite_cases target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "TEST_PREFIX" "ENVIRONMENT")
    string(MAKE_C_IDENTIFIER "${arg_TEST_PREFIX}${target}" id)
    set(results ${CMAKE_CURRENT_BINARY_DIR}/${id}_results)
    set(cases_file ${CMAKE_CURRENT_BINARY_DIR}/${id}_cases.cmake)
    set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${id}_include.cmake)

    set(run "${arg_TEST_PREFIX}${target}")
    add_test(NAME ${run}
        COMMAND ${CMAKE_COMMAND} -D MODE=run -D PROGRAM=$<TARGET_FILE:${target}>
            -D RESULTS=${results} -P ${suitecases_script})
    set_tests_properties(${run} PROPERTIES FIXTURES_SETUP ${id} TIMEOUT 600)
    if(arg_ENVIRONMENT)
        set_tests_properties(${run} PROPERTIES ENVIRONMENT "${arg_ENVIRONMENT}")
    endif()

    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -D MODE=list -D PROGRAM=$<TARGET_FILE:${target}>
            -D RESULTS=${results} -D OUTPUT=${cases_file} -D PREFIX=${arg_TEST_PREFIX}
            -D FIXTURE=${id} "-DREADER=${suitecases_reader}" -P ${suitecases_script}
        BYPRODUCTS ${cases_file}
        VERBATIM)
    file(WRITE ${include_file}
"if(EXISTS [==[${cases_file}]==])
    include([==[${cases_file}]==])
else()
    add_test([==[${run}_NOT_BUILT]==] [==[${run}_NOT_BUILT]==])
endif()
")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
