# Cross builds with Debian's cross compilers, gcc-arm-none-eabi with newlib and gcc-avr with
# avr-libc (scripts/setup.sh installs them), of a firmware that takes a picture and a font from
# the package. Their tool chain files (firmware/arm.cmake, avr.cmake) restrict find_package to
# the tool chain's root, as cross tool chain files do: the package is not found from
# CMAKE_PREFIX_PATH, and is found from Tessarin_DIR or from CMAKE_FIND_ROOT_PATH on the command
# line, as docs/cmake.md says, although its program is built for the host and the target's
# pointers are narrower. The firmware cannot run here: its ELF file must be for the target and
# hold the picture's and the font's bytes.
#   cmake -D BUILD_DIR=... -D WORK_DIR=... -D PROJECT_DIR=<firmware/> -P cross.cmake
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)

set(cross ${WORK_DIR}/cross)
file(REMOVE_RECURSE ${cross})
copy_project(${PROJECT_DIR} ${cross}/project)
file(GLOB_RECURSE config ${prefix}/*/TessarinConfig.cmake)
get_filename_component(package_dir "${config}" DIRECTORY)

# The bytes the firmware must hold: logo.png's page, and the GFX bitmap of the font's 'g'.
set(held "0103070f" "79971e")

# One row per target: the tool chain file, its tools' prefix, and what readelf calls its machine.
foreach(row IN ITEMS "arm arm-none-eabi- ARM" "avr avr- Atmel AVR 8-bit")
    separate_arguments(row UNIX_COMMAND "${row}")
    list(POP_FRONT row target tools)
    list(JOIN row " " machine)
    foreach(tool IN ITEMS gcc objcopy readelf)
        find_program(${target}_${tool} ${tools}${tool})
        if(NOT ${target}_${tool})
            message(FATAL_ERROR "${tools}${tool} is missing (scripts/setup.sh installs it)")
        endif()
    endforeach()

    function(configure build)
        attempt(${CMAKE_COMMAND} -S ${cross}/project -B ${cross}/${target}-${build} ${generator}
            -D CMAKE_TOOLCHAIN_FILE=${cross}/project/${target}.cmake ${ARGN})
        set(status "${status}" PARENT_SCOPE)
        set(output "${output}" PARENT_SCOPE)
    endfunction()

    configure(restricted -D CMAKE_PREFIX_PATH=${prefix})
    if(status EQUAL 0 OR NOT output MATCHES "Tessarin")
        message(FATAL_ERROR "${target}: the tool chain file does not hide the package:\n${output}")
    endif()

    configure(by_dir -D Tessarin_DIR=${package_dir})
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${target}, Tessarin_DIR=${package_dir}:\n${output}")
    endif()
    run(${CMAKE_COMMAND} --build ${cross}/${target}-by_dir)
    set(elf ${cross}/${target}-by_dir/firmware.elf)
    run(${${target}_readelf} -h ${elf})
    if(NOT output MATCHES "Machine: +${machine}[ \n]")
        message(FATAL_ERROR "${target}: the firmware is not for ${machine}:\n${output}")
    endif()
    run(${${target}_objcopy} -O binary -j .text -j .rodata ${elf} ${elf}.bin)
    file(READ ${elf}.bin bytes HEX)
    foreach(expected IN LISTS held)
        string(FIND "${bytes}" "${expected}" at)
        if(at LESS 0)
            message(FATAL_ERROR "${target}: the firmware holds no bytes ${expected}")
        endif()
    endforeach()

    configure(by_root -D CMAKE_FIND_ROOT_PATH=${prefix})
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${target}, CMAKE_FIND_ROOT_PATH=${prefix}:\n${output}")
    endif()
endforeach()
message(STATUS "cmake package: ARM and AVR firmware built, the package found by Tessarin_DIR "
    "and CMAKE_FIND_ROOT_PATH")
