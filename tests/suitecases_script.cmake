# The two steps behind tessarin_add_suite_cases (suitecases.cmake):
#
#   cmake -D MODE=list -D PROGRAM=<gtest program> -D RESULTS=<folder> -D OUTPUT=<file>
#         -D PREFIX=<test prefix> -D FIXTURE=<name> -D READER=<command> -P suitecases_script.cmake
#     writes OUTPUT, the CTest entries of the program's cases: each shows its result file with
#     READER (cat).
#   cmake -D MODE=run -D PROGRAM=<gtest program> -D RESULTS=<folder> -P suitecases_script.cmake
#     runs every case in one process and writes RESULTS/<case>.txt for each: "passed",
#     "skipped", or "failed" and gtest's messages. Fails itself only when the program did not
#     finish (a crash leaves its cases without a result, and so failed).
cmake_minimum_required(VERSION 3.25)

# A case's result file: its name with '/' (parameterised cases) made '~'.
function(result_file name out_var)
    string(REPLACE "/" "~" file "${name}")
    set(${out_var} "${RESULTS}/${file}.txt" PARENT_SCOPE)
endfunction()

# Calls `function(path full_name)` for every case of the gtest JSON report in the variable json,
# path being the case's members in it ("testsuites;<i>;testsuite;<j>"). Every look-up goes from
# the top of the report: a part taken out and parsed again may not read back (gtest's escapes of
# raw bytes in messages).
macro(for_each_case callback)
    string(JSON suite_count LENGTH "${json}" testsuites)
    if(suite_count GREATER 0)
        math(EXPR last_suite "${suite_count} - 1")
        foreach(suite_index RANGE ${last_suite})
            string(JSON suite_name GET "${json}" testsuites ${suite_index} name)
            string(JSON case_count LENGTH "${json}" testsuites ${suite_index} testsuite)
            if(case_count GREATER 0)
                math(EXPR last_case "${case_count} - 1")
                foreach(case_index RANGE ${last_case})
                    set(path testsuites ${suite_index} testsuite ${case_index})
                    string(JSON case_name GET "${json}" ${path} name)
                    cmake_language(CALL ${callback} "${path}" "${suite_name}.${case_name}")
                endforeach()
            endif()
        endforeach()
    endif()
endmacro()

if(MODE STREQUAL "list")
    execute_process(COMMAND "${PROGRAM}" --gtest_list_tests
                            "--gtest_output=json:${RESULTS}/list.json"
        TIMEOUT 60 RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT status EQUAL 0 OR NOT EXISTS "${RESULTS}/list.json")
        message(FATAL_ERROR "${PROGRAM} did not list its cases (status ${status}):\n${output}")
    endif()
    file(READ "${RESULTS}/list.json" json)
    list(TRANSFORM READER PREPEND "[==[" OUTPUT_VARIABLE reader)
    list(TRANSFORM reader APPEND "]==]")
    list(JOIN reader " " reader)
    set(script "")
    function(add_case path name)
        if(name MATCHES "(^|[./])DISABLED_")
            return()
        endif()
        result_file("${name}" file)
        set(test "${PREFIX}${name}")
        string(APPEND script "add_test([==[${test}]==] ${reader} [==[${file}]==])
set_tests_properties([==[${test}]==] PROPERTIES FIXTURES_REQUIRED [==[${FIXTURE}]==]
    PASS_REGULAR_EXPRESSION \"^passed\" SKIP_REGULAR_EXPRESSION \"^skipped\")
")
        set(script "${script}" PARENT_SCOPE)
    endfunction()
    for_each_case(add_case)
    file(WRITE "${OUTPUT}" "${script}")
elseif(MODE STREQUAL "run")
    file(REMOVE_RECURSE "${RESULTS}")
    file(MAKE_DIRECTORY "${RESULTS}")
    set(report "${RESULTS}/report.json")
    execute_process(COMMAND "${PROGRAM}" "--gtest_output=json:${report}"
        RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
    message("${output}")
    if(NOT status MATCHES "^[01]$" OR NOT EXISTS "${report}")
        message(FATAL_ERROR "${PROGRAM} did not finish (status ${status}): the cases it did not "
                            "report count as failed")
    endif()
    file(READ "${report}" json)
    function(write_result path name)
        result_file("${name}" file)
        string(JSON result ERROR_VARIABLE missing GET "${json}" ${path} result)
        string(JSON failure_count ERROR_VARIABLE none LENGTH "${json}" ${path} failures)
        if(result STREQUAL "SKIPPED")
            set(text "skipped\n")
        elseif(failure_count GREATER 0)
            set(text "failed\n")
            math(EXPR last "${failure_count} - 1")
            foreach(index RANGE ${last})
                string(JSON failure GET "${json}" ${path} failures ${index} failure)
                string(APPEND text "${failure}\n")
            endforeach()
        elseif(result STREQUAL "COMPLETED")
            set(text "passed\n")
        else()
            return() # not run: no file, so the case fails
        endif()
        file(WRITE "${file}" "${text}")
    endfunction()
    for_each_case(write_result)
else()
    message(FATAL_ERROR "suitecases_script.cmake: MODE is list or run, not '${MODE}'")
endif()
