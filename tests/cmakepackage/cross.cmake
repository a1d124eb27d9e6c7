# A cross build whose tool chain file restricts find_package to its (here empty) sysroot, as
# cross tool chain files do: the package is not found from CMAKE_PREFIX_PATH, and is found from
# Tessarin_DIR or from CMAKE_FIND_ROOT_PATH on the command line, as docs/cmake.md says. The host's
# compiler stands in for the cross compiler, so the result runs here.
#   cmake -D BUILD_DIR=... -D WORK_DIR=... -D PROJECT_DIR=<project/> -P cross.cmake
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)

set(cross ${WORK_DIR}/cross)
file(REMOVE_RECURSE ${cross})
file(MAKE_DIRECTORY ${cross}/sysroot)
file(WRITE ${cross}/toolchain.cmake "set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${CMAKE_HOST_SYSTEM_PROCESSOR})
list(APPEND CMAKE_FIND_ROOT_PATH \"${cross}/sysroot\")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
")
copy_project(${PROJECT_DIR} ${cross}/project)
file(GLOB_RECURSE config ${prefix}/*/TessarinConfig.cmake)
get_filename_component(package_dir "${config}" DIRECTORY)

function(configure build)
    attempt(${CMAKE_COMMAND} -S ${cross}/project -B ${cross}/${build} ${generator}
        -D CMAKE_TOOLCHAIN_FILE=${cross}/toolchain.cmake ${ARGN})
    set(status "${status}" PARENT_SCOPE)
    set(output "${output}" PARENT_SCOPE)
endfunction()

configure(restricted -D CMAKE_PREFIX_PATH=${prefix})
if(status EQUAL 0 OR NOT output MATCHES "Tessarin")
    message(FATAL_ERROR "the tool chain file does not hide the package:\n${output}")
endif()

configure(by_dir -D Tessarin_DIR=${package_dir})
if(NOT status EQUAL 0)
    message(FATAL_ERROR "Tessarin_DIR=${package_dir}:\n${output}")
endif()
run(${CMAKE_COMMAND} --build ${cross}/by_dir)
run(${cross}/by_dir/show_arrays)
if(NOT output MATCHES "^logo: 1 3 7 15\n")
    message(FATAL_ERROR "show_arrays printed:\n${output}")
endif()

configure(by_root -D CMAKE_FIND_ROOT_PATH=${prefix})
if(NOT status EQUAL 0)
    message(FATAL_ERROR "CMAKE_FIND_ROOT_PATH=${prefix}:\n${output}")
endif()
message(STATUS "cmake package: found in a cross build by Tessarin_DIR and CMAKE_FIND_ROOT_PATH")
