# Run by CPack (CPACK_PRE_BUILD_SCRIPTS) on the staged files before it packs them: removes from
# every program and library the sections a Debian package leaves out, as dh_strip does, after
# CPack's own strip has removed the symbols.
# CPack names the staging folder; without it there is nothing to strip.
if(NOT IS_DIRECTORY "${CPACK_TEMPORARY_INSTALL_DIRECTORY}" OR NOT CPACK_TESSARIN_STRIP)
    message(FATAL_ERROR "strip_sections.cmake runs from CPack, which names the staged files")
endif()
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(file IN LISTS staged)
    if(IS_SYMLINK "${file}")
        continue()
    endif()
    file(READ "${file}" magic LIMIT 4 HEX)
    if(NOT magic STREQUAL "7f454c46")
        continue()
    endif()
    execute_process(COMMAND "${CPACK_TESSARIN_STRIP}" --remove-section=.comment
                            --remove-section=.note "${file}"
                    RESULT_VARIABLE status ERROR_VARIABLE error)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "strip ${file}: ${error}")
    endif()
endforeach()
