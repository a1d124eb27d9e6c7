# Puts the stylesheet, the compiled core and the page's script into the page, in place of the
# lines that name them, so that the page is one file.
#
#   cmake -D PAGE=index.html -D STYLE=page.css -D CORE=tessarin_core.js -D SCRIPT_DIR=web
#         -D SCRIPTS=page.js,page-around.js,... -D OUTPUT=out.html -P assemble.cmake
#
# The script's files are parts of one closure, put one after the other in the order given.
cmake_minimum_required(VERSION 3.25)

file(READ "${PAGE}" page)
file(READ "${STYLE}" style)
file(READ "${CORE}" core)
string(REPLACE "," ";" scripts "${SCRIPTS}")
set(script "")
foreach(name IN LISTS scripts)
    file(READ "${SCRIPT_DIR}/${name}" piece)
    string(APPEND script "${piece}")
endforeach()
# Text inside a script element must not close it.
foreach(part IN ITEMS core script)
    string(REPLACE "</script" "<\\/script" ${part} "${${part}}")
endforeach()

foreach(name IN ITEMS style core script)
    string(TOUPPER "${name}" marker)
    string(FIND "${page}" "@${marker}@" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "assemble: ${PAGE} has no @${marker}@")
    endif()
endforeach()
# string(REPLACE) rather than configure_file: the parts may hold anything that looks like a
# variable.
string(REPLACE "@STYLE@" "${style}" page "${page}")
string(REPLACE "@CORE@" "${core}" page "${page}")
string(REPLACE "@SCRIPT@" "${script}" page "${page}")
file(WRITE "${OUTPUT}" "${page}")
