# cmake -D PROGRAM=<tessarin> -D ARGUMENTS=<file> -D OUTPUT=<file>
#       [-D GUARD=<macro> -D BODY=<file>] -P TessarinHeader.cmake
#
# Runs PROGRAM with the arguments that the file ARGUMENTS sets in TESSARIN_ARGUMENTS, in the
# current folder, and writes its standard output to OUTPUT: as it is, or with GUARD, through
# BODY and inside the include guard GUARD, so that a header included twice declares its array
# once. The program writes to its standard output, not to a file it is told of, so the command
# line that its first comment gives holds no path of the build tree. A failed run leaves no
# OUTPUT.
cmake_minimum_required(VERSION 3.25)
foreach(variable IN ITEMS PROGRAM ARGUMENTS OUTPUT)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "TessarinHeader.cmake: ${variable} is not set")
    endif()
endforeach()
set(written "${OUTPUT}")
if(DEFINED GUARD)
    if(NOT DEFINED BODY)
        message(FATAL_ERROR "TessarinHeader.cmake: GUARD needs BODY")
    endif()
    set(written "${BODY}")
endif()
include("${ARGUMENTS}")
execute_process(COMMAND "${PROGRAM}" ${TESSARIN_ARGUMENTS} OUTPUT_FILE "${written}"
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    file(REMOVE "${written}" "${OUTPUT}")
    message(FATAL_ERROR "${OUTPUT} not made: tessarin ended with status ${status}")
endif()
if(DEFINED GUARD)
    file(READ "${BODY}" text)
    file(WRITE "${OUTPUT}" "#ifndef ${GUARD}\n#define ${GUARD}\n\n${text}\n#endif\n")
endif()
