# cmake -D BODY=<file> -D HEADER=<file> -D GUARD=<macro> -P TessarinHeader.cmake
#
# Writes HEADER: the text of BODY, as the program wrote it, inside an include guard, so that a
# header included twice declares its array once.
cmake_minimum_required(VERSION 3.25)
foreach(variable IN ITEMS BODY HEADER GUARD)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "TessarinHeader.cmake: ${variable} is not set")
    endif()
endforeach()
file(READ "${BODY}" text)
file(WRITE "${HEADER}" "#ifndef ${GUARD}\n#define ${GUARD}\n\n${text}\n#endif\n")
