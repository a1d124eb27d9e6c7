# Installs the Tessarin build into ${WORK_DIR}/prefix for the other scripts of this folder.
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)

file(REMOVE_RECURSE ${prefix})
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
foreach(installed IN ITEMS bin/tessarin share/man/man1/tessarin.1.gz)
    if(NOT EXISTS ${prefix}/${installed})
        message(FATAL_ERROR "the install has no ${installed}")
    endif()
endforeach()
file(GLOB_RECURSE config ${prefix}/*/TessarinConfig.cmake)
if(NOT config)
    message(FATAL_ERROR "the install has no TessarinConfig.cmake")
endif()
