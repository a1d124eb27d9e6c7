# Runs one static analyser over the project's own translation units and fails on any finding.
# `scripts/setup.sh lint` runs it for clang-tidy and for cppcheck:
#
#   cmake -D TOOL=clang-tidy|cppcheck -D SOURCE_DIR=<repository> -D COMPILE_COMMANDS=<json>
#         -D WORK_DIR=<scratch folder> [-D JOBS=<n>] -P lint.cmake
#
# Only sources under these folders are analysed: tests, benchmarks, fuzzers and the files moc and
# rcc generate in the build folder are left out.
cmake_minimum_required(VERSION 3.25)

set(folders picture exchange font toolkit ui cli)
if(NOT JOBS)
    set(JOBS 1)
endif()

foreach(variable IN ITEMS TOOL SOURCE_DIR COMPILE_COMMANDS WORK_DIR)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "lint: ${variable} is not set")
    endif()
endforeach()

if(NOT EXISTS "${COMPILE_COMMANDS}")
    message(FATAL_ERROR "lint: ${COMPILE_COMMANDS} is missing: configure with "
                        "CMAKE_EXPORT_COMPILE_COMMANDS=ON and a Makefile or Ninja generator.")
endif()

# A compile database holding only the project's own sources, so that both tools see exactly the
# flags the build uses and nothing else.
file(READ "${COMPILE_COMMANDS}" database)
string(JSON count LENGTH "${database}")
set(filtered "")
set(sources "")
if(count GREATER 0)
    math(EXPR last "${count} - 1")
    foreach(index RANGE ${last})
        string(JSON source GET "${database}" ${index} file)
        foreach(folder IN LISTS folders)
            string(FIND "${source}" "${SOURCE_DIR}/${folder}/" position)
            if(position EQUAL 0)
                string(JSON entry GET "${database}" ${index})
                if(filtered)
                    string(APPEND filtered ",\n")
                endif()
                string(APPEND filtered "${entry}")
                list(APPEND sources "${source}")
            endif()
        endforeach()
    endforeach()
endif()
if(NOT sources)
    list(JOIN folders ", " folder_names)
    message(FATAL_ERROR "lint: ${COMPILE_COMMANDS} has no source in ${folder_names} "
                        "under ${SOURCE_DIR}.")
endif()
list(LENGTH sources source_count)
file(MAKE_DIRECTORY "${WORK_DIR}")
file(WRITE "${WORK_DIR}/compile_commands.json" "[\n${filtered}\n]\n")

if(TOOL STREQUAL "clang-tidy")
    find_program(run_clang_tidy NAMES run-clang-tidy-14 run-clang-tidy)
    find_program(clang_tidy NAMES clang-tidy-14 clang-tidy)
    if(NOT run_clang_tidy OR NOT clang_tidy)
        message(FATAL_ERROR "lint: clang-tidy and run-clang-tidy are not installed "
                            "(Debian package: clang-tidy).")
    endif()
    # The checks and the header filter come from the repository's .clang-tidy.
    set(command "${run_clang_tidy}" -clang-tidy-binary "${clang_tidy}" -p "${WORK_DIR}"
                -j ${JOBS} -quiet)
elseif(TOOL STREQUAL "cppcheck")
    find_program(cppcheck NAMES cppcheck)
    if(NOT cppcheck)
        message(FATAL_ERROR "lint: cppcheck is not installed (Debian package: cppcheck).")
    endif()
    # Qt's headers come in through -isystem, which cppcheck does not read: its Qt library file
    # describes the Qt types and macros instead.
    set(command "${cppcheck}" --project=${WORK_DIR}/compile_commands.json
                --enable=warning,performance,portability --std=c++20 --library=qt
                --inline-suppr --error-exitcode=1 --quiet)
else()
    message(FATAL_ERROR "lint: unknown TOOL '${TOOL}'")
endif()

message(STATUS "lint: ${TOOL} over ${source_count} sources")
execute_process(COMMAND ${command}
    OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE result)

# run-clang-tidy always asks for colour, which only garbles a test log; the per-file counts of
# diagnostics suppressed in Qt's and the standard library's headers say nothing either.
string(ASCII 27 escape)
string(REGEX REPLACE "${escape}\\[[0-9;]*m" "" output "${output}")
string(REGEX REPLACE "[0-9]+ warnings? generated\\.\n" "" output "${output}")
if(output)
    message(NOTICE "${output}")
endif()
if(NOT result EQUAL 0)
    message(FATAL_ERROR "lint: ${TOOL} reported problems (exit status ${result}); see above.")
endif()
message(STATUS "lint: ${TOOL} found nothing")
