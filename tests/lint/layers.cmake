# Fails when a layer includes a layer above it, so the dependency direction shows in every file:
#
#   ui -> toolkit, exchange, font, picture (the entry points, below, reach the commands' list);
#   cli -> font, exchange, picture;
#   exchange -> picture (+ Qt Core, and Qt Gui in its image half);  font -> picture (+ Qt Core);
#   toolkit -> Qt only;  picture -> nothing, not even Qt;  web -> picture only.
# Which Qt module a library may use is enforced by what it links (exchange/CMakeLists.txt).
#
#   cmake -D SOURCE_DIR=<repository> -P layers.cmake
#
# Every C++ file under a layer's folder is read, however deep; a folder that does not exist yet
# is skipped. An include names its layer from the repository root ("picture/raster.h"); a
# relative one that climbs out of its folder ("../ui/main.h") is judged by the layer it names.
cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED SOURCE_DIR)
    message(FATAL_ERROR "layers: SOURCE_DIR is not set")
endif()

# For each layer, the layers it must not include. "Qt" stands for any Qt header.
set(forbidden_picture toolkit exchange font cli ui Qt)
set(forbidden_toolkit picture exchange font cli ui)
set(forbidden_exchange toolkit font cli ui)
set(forbidden_font toolkit exchange cli ui)
set(forbidden_cli toolkit ui)
set(forbidden_ui cli)
set(forbidden_web toolkit exchange font cli ui Qt)
set(layers picture toolkit exchange font cli ui web)
# What both the command line and the window need lives below them; only the program's entry
# points, which run the commands, include the list of commands.
set(allowed "ui/tessarin.cpp: cli/commands.h" "ui/window.cpp: cli/commands.h")

set(include_line "^[ \t]*#[ \t]*include[ \t]*[<\"]")
set(violations "")
set(checked 0)
foreach(layer IN LISTS layers)
    if(NOT IS_DIRECTORY "${SOURCE_DIR}/${layer}")
        continue()
    endif()
    file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${SOURCE_DIR}"
        "${SOURCE_DIR}/${layer}/*.h" "${SOURCE_DIR}/${layer}/*.hpp" "${SOURCE_DIR}/${layer}/*.cpp"
        "${SOURCE_DIR}/${layer}/*.cc" "${SOURCE_DIR}/${layer}/*.cxx" "${SOURCE_DIR}/${layer}/*.ipp")
    foreach(file IN LISTS files)
        math(EXPR checked "${checked} + 1")
        file(STRINGS "${SOURCE_DIR}/${file}" lines REGEX "${include_line}")
        foreach(line IN LISTS lines)
            string(REGEX REPLACE "${include_line}([^>\"]*).*" "\\1" header "${line}")
            set(named "${header}")
            while(named MATCHES "^\\.\\.?/")
                string(REGEX REPLACE "^\\.\\.?/" "" named "${named}")
            endwhile()
            foreach(higher IN LISTS forbidden_${layer})
                if(higher STREQUAL "Qt")
                    # <QString>, <QtMath>, <QtCore/QString>, <qglobal.h>
                    set(pattern "^(Q[A-Za-z0-9_]*(/.*)?|q[a-z0-9_]*\\.h)$")
                else()
                    set(pattern "^${higher}/")
                endif()
                if(named MATCHES "${pattern}" AND NOT "${file}: ${named}" IN_LIST allowed)
                    string(STRIP "${line}" shown)
                    list(APPEND violations "${file}: ${shown} (${layer} must not include ${higher})")
                endif()
            endforeach()
        endforeach()
    endforeach()
endforeach()

if(checked EQUAL 0)
    message(FATAL_ERROR "layers: no C++ file under ${SOURCE_DIR}/{${layers}}")
endif()
if(violations)
    list(JOIN violations "\n  " shown)
    message(FATAL_ERROR "layers: a layer includes one it must not:\n  ${shown}")
endif()
message(STATUS "layers: ${checked} files include only the layers below them")
