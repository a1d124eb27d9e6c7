# tessarin_add_arrays() at configure time: the values and inputs it refuses, each with its
# message, in agreement with the installed program's own checks; and the options it passes.
#   cmake -D BUILD_DIR=... -D WORK_DIR=... -D PROJECT_DIR=<checks/> -P checks.cmake
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)

set(project ${WORK_DIR}/checks)
file(REMOVE_RECURSE ${project})
file(COPY ${PROJECT_DIR}/ DESTINATION ${project})
set(failures "")
# The inputs the calls name; an input that is no file stops the configuration.
foreach(input IN ITEMS a.png art/logo.png art/logo.txt art/Logo.png art/glyph.png icons/logo.png
        icons/logo.txt my-logo.png my_logo.png logö.png logä.png)
    file(WRITE ${project}/${input} "")
endforeach()

# Configures the project with the calls' arguments (separated by commas); the configuration must
# stop with `message`, or go through when it is empty.
function(expect name first second message)
    attempt(${CMAKE_COMMAND} -S ${project} -B ${project}/build ${generator}
        -D CMAKE_PREFIX_PATH=${prefix} -D "FIRST=${first}" -D "SECOND=${second}")
    # CMake wraps long messages: compare the words.
    string(REGEX REPLACE "[ \n]+" " " said "${output}")
    if(message AND (status EQUAL 0 OR NOT said MATCHES "tessarin_add_arrays: ${message}"))
        list(APPEND failures "${name}: expected the message '${message}', got:\n${output}")
    elseif(NOT message AND NOT status EQUAL 0)
        list(APPEND failures "${name}: refused:\n${output}")
    endif()
    set(failures "${failures}" PARENT_SCOPE)
endfunction()

# A keyword's value: the configuration must stop with `message` (or go through when it is empty),
# and the installed program must refuse the same value of `option` as a usage error (status 2),
# so the package's check and the program's cannot drift apart.
execute_process(COMMAND ${prefix}/bin/tessarin convert --help OUTPUT_VARIABLE help)
function(expect_value keyword value option message)
    string(REPLACE "," "+" argument "${value}")
    expect("${keyword} ${value}" "${keyword},${argument},a.png" "" "${message}")
    if(NOT help MATCHES "${option} ")
        message(STATUS "the program has no ${option} yet; ${keyword} ${value} checked in CMake only")
    else()
        execute_process(COMMAND ${prefix}/bin/tessarin convert ${option} ${value} -
                        INPUT_FILE /dev/null RESULT_VARIABLE status ERROR_VARIABLE error)
        if(message AND NOT status EQUAL 2)
            list(APPEND failures "${option} ${value}: CMake refuses it, the program does not")
        elseif(NOT message AND status EQUAL 2)
            list(APPEND failures "${option} ${value}: the program refuses it: ${error}")
        endif()
    endif()
    set(failures "${failures}" PARENT_SCOPE)
endfunction()

set(radix "RADIX takes hex, bin or dec")
expect_value(RADIX hex --radix "")
expect_value(RADIX dec --radix "")
expect_value(RADIX oct --radix "${radix}, not 'oct'")
expect_value(RADIX HEX --radix "${radix}, not 'HEX'")
set(width "WIDTH takes a number from 1 to 4096")
expect_value(WIDTH 1 --width "")
expect_value(WIDTH 4096 --width "")
expect_value(WIDTH 0 --width "${width}, not '0'")
expect_value(WIDTH 4097 --width "${width}, not '4097'")
expect_value(WIDTH 8px --width "${width}, not '8px'")
expect_value(WIDTH -8 --width "${width}, not '-8'")
set(layout "LAYOUT takes pages, pages-msb, columns, rows or xbm")
expect_value(LAYOUT pages-msb --layout "")
expect_value(LAYOUT xbm --layout "")
expect_value(LAYOUT diagonal --layout "${layout}, not 'diagonal'")
set(frames "FRAMES takes all or a list such as 0-3,7")
expect_value(FRAMES all --frames "")
expect_value(FRAMES 0-3,7 --frames "")
expect_value(FRAMES 3-1 --frames "")
expect_value(FRAMES 1,,2 --frames "${frames}, not '1,,2'")
expect_value(FRAMES first --frames "${frames}, not 'first'")
expect_value(FRAMES 999999 --frames "")
expect_value(FRAMES 0-1234567 --frames "${frames}, not '0-1234567'")
set(tile "TILE takes a tile size such as 16x16")
expect_value(TILE 16x8 --tile "")
expect_value(TILE 16 --tile "${tile}, not '16'")
expect_value(TILE 0x8 --tile "${tile}, not '0x8'")
expect_value(TILE 16X8 --tile "")
expect_value(TILE 4096x1 --tile "")
expect_value(TILE 4097x1 --tile "${tile}, not '4097x1'")
expect_value(TILE 8x16x2 --tile "${tile}, not '8x16x2'")
expect_value(COMPRESS packbits --compress "")
expect_value(COMPRESS zip --compress "COMPRESS takes packbits, rle or lz4, not 'zip'")
expect_value(COMPRESS rle --compress "COMPRESS rle compresses LVGL 9's images: give TARGET lvgl9")
expect("COMPRESS lz4 TARGET lvgl8" "COMPRESS,lz4,TARGET,lvgl8,a.png" ""
    "COMPRESS lz4 compresses LVGL 9's images: give TARGET lvgl9")
expect("COMPRESS rle TARGET lvgl9" "COMPRESS,rle,TARGET,lvgl9,a.png" "" "")
expect_value(PIXELS rgb565 --pixels "")
expect_value(PIXELS rgb666 --pixels "PIXELS takes mono, gray2, .* or planes, not 'rgb666'")
expect_value(TARGET tft-espi-pushimage --target "")
expect_value(TARGET lvgl9 --target "")
expect_value(TARGET lvgl8 --target "")
expect_value(TARGET lcd --target "TARGET takes adafruit-gfx-bitmap, .*, not 'lcd'")
expect_value(BYTES middle --bytes "BYTES takes little or big, not 'middle'")
expect_value(PIXEL_ORDER left --pixel-order "PIXEL_ORDER takes msb or lsb, not 'left'")
expect_value(SET_BIT both --set-bit "SET_BIT takes ink or paper, not 'both'")
expect_value(DITHER atkinson --dither "")
expect_value(DITHER random --dither
    "DITHER takes none, floyd-steinberg, atkinson or bayer, not 'random'")
set(canvas "CANVAS takes a canvas size such as 128x64")
expect_value(CANVAS 128x64 --canvas "")
expect_value(CANVAS 4097x64 --canvas "${canvas}, not '4097x64'")
expect("SCALE with CANVAS" "CANVAS,8x8,SCALE,fill,a.png" "" "")
expect("SCALE without CANVAS" "SCALE,fit,a.png" "" "SCALE places an image on a canvas: give CANVAS")
expect_value(SCALE zoom --scale "SCALE takes none, fit, fill or stretch, not 'zoom'")
set(background "BACKGROUND takes a colour #RRGGBB")
expect_value(BACKGROUND "#1a2B3c" --background "")
expect_value(BACKGROUND white --background "${background}, not 'white'")
expect_value(BACKGROUND "#12345" --background "${background}, not '#12345'")
expect_value(ROTATE 270 --rotate "")
expect_value(ROTATE 45 --rotate "ROTATE takes 90, 180 or 270, not '45'")
expect("pixel keywords" "PIXELS,planes,PALETTE,bwy,SET_BIT,paper,PIXEL_ORDER,lsb,a.png" "" "")
expect("a named palette or a file" "PIXELS,index4,PALETTE,nosuch.gpl,a.png" ""
    "PALETTE takes bw, bwr, bwy, acep7, spectra6 or a palette file, not '.*nosuch.gpl'")

set(twice "would both make the header")
expect("same stem, one folder" art/logo.png,art/logo.txt ""
    "art/logo.png and art/logo.txt ${twice} logo.h of checked")
expect("same stem, two folders" art/logo.png,icons/logo.png ""
    "art/logo.png and icons/logo.png ${twice} logo.h of checked")
expect("same stem, two calls" "art/logo.png" RADIX,bin,icons/logo.txt
    "art/logo.png and icons/logo.txt ${twice} logo.h of checked")
expect("stems differing in case" art/Logo.png,art/logo.txt ""
    "art/Logo.png and art/logo.txt ${twice} Logo.h of checked")
expect("stems differing in punctuation" my-logo.png,my_logo.png ""
    "my-logo.png and my_logo.png ${twice} my_logo.h of checked")
expect("different stems in two calls" "art/logo.png" "art/glyph.png" "")
expect("stems differing in letters beyond ASCII" logö.png,logä.png "" "")
expect("no value" a.png,RADIX "" "RADIX given without a value")
set(unknown "is no keyword \\(PREFIX, PALETTE, RADIX, LAYOUT, WIDTH, FRAMES, TILE, COMPRESS, PIXELS, TARGET, BYTES, PIXEL_ORDER, SET_BIT, DITHER, CANVAS, SCALE, BACKGROUND, ROTATE\\) and no file")
expect("an unknown word" a.png,BOGUS,1 "" "'BOGUS' ${unknown}")
expect("a keyword in the wrong case" Layout,rows,a.png "" "'Layout' ${unknown}")
expect("a missing input" a.png,art/missing.png "" "'art/missing.png' ${unknown}")

# tessarin_add_font() refuses at configure time what the program would refuse at build time.
function(expect_font name font chars message)
    # CHARS goes as one argument of its own, which may hold a ';'.
    set(chars_option -UFONT_CHARS)
    if(chars)
        set(chars_option "-DFONT_CHARS=${chars}")
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -S ${project} -B ${project}/font ${generator}
        -D CMAKE_PREFIX_PATH=${prefix} "-DFONT=${font}" "${chars_option}"
        RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
    string(REGEX REPLACE "[ \n]+" " " said "${output}")
    if(message AND (status EQUAL 0 OR NOT said MATCHES "tessarin_add_font: ${message}"))
        list(APPEND failures "${name}: expected the message '${message}', got:\n${output}")
    elseif(NOT message AND NOT status EQUAL 0)
        list(APPEND failures "${name}: refused:\n${output}")
    endif()
    set(failures "${failures}" PARENT_SCOPE)
endfunction()
expect_font("a font" "glyphs,FONT,f.ttf" "A,59,B" "")
expect_font("a ';' in CHARS" "glyphs,FONT,f.ttf" "A,;,B" "CHARS cannot hold a ';'")
expect_font("LAYOUT with gfx" "glyphs,FONT,f.ttf,FORMAT,gfx,LAYOUT,rows" "" "LAYOUT is for FORMAT table")
expect_font("PREFIX with gfx" "glyphs,FONT,f.ttf,FORMAT,gfx,PREFIX,x" "" "PREFIX is for FORMAT table")
expect_font("a keyword for a name" "int,FONT,f.ttf" "" "the name 'int' is no C identifier, or a C or C\\+\\+ keyword")
expect_font("an unknown format" "glyphs,FONT,f.ttf,FORMAT,bmp" "" "FORMAT takes table, gfx, u8g2, u8x8, bdf, lvgl or vlw, not 'bmp'")
expect_font("an LVGL font" "glyphs,FONT,f.ttf,FORMAT,lvgl,BPP,4,COMPRESS,rle,NO_KERNING" "" "")
expect_font("BPP 3" "glyphs,FONT,f.ttf,FORMAT,lvgl,BPP,3" "" "BPP takes 1, 2, 4 or 8, not '3'")
expect_font("BPP with gfx" "glyphs,FONT,f.ttf,FORMAT,gfx,BPP,4" "" "BPP above 1 is for FORMAT table, lvgl or vlw")
expect_font("COMPRESS of 1 bit" "glyphs,FONT,f.ttf,FORMAT,lvgl,COMPRESS,rle" "" "COMPRESS is for glyphs of BPP 2 or 4")
expect_font("COMPRESS of 8 bits" "glyphs,FONT,f.ttf,FORMAT,lvgl,BPP,8,COMPRESS,rle" "" "COMPRESS is for glyphs of BPP 2 or 4")
expect_font("ENCODING with vlw" "glyphs,FONT,f.ttf,FORMAT,vlw,ENCODING,cp1251" "" "ENCODING is for the other formats")
expect_font("COMPRESS with vlw" "glyphs,FONT,f.ttf,FORMAT,vlw,BPP,8,COMPRESS,rle" "" "COMPRESS is for FORMAT lvgl")

# What the program is given, recorded by a stand-in: a keyword's option only when the keyword is
# there, the input as the call names it, and the header (the program's standard output) wrapped
# in its guard; two names beyond ASCII get guards of their own.
foreach(input IN ITEMS a b logö logä "my icon")
    file(WRITE "${project}/${input}.txt" "")
endforeach()
run(${CMAKE_COMMAND} -S ${project} -B ${project}/options ${generator}
    -D CMAKE_PREFIX_PATH=${prefix} -D PROGRAM=${PROJECT_DIR}/options.sh
    -D FIRST=LAYOUT,xbm,WIDTH,16,a.txt "-D SECOND=b.txt,logö.txt,logä.txt,my icon.txt")
run(${CMAKE_COMMAND} --build ${project}/options)
# A header is named like its array: the array of "my icon.txt" is my_icon.
if(NOT EXISTS ${project}/options/tessarin_generated/checked/include/tessarin/my_icon.h)
    list(APPEND failures "my icon.txt did not make tessarin/my_icon.h")
endif()
file(STRINGS ${project}/options/tessarin_generated/checked/include/tessarin/logö.h guard_ouml
    LIMIT_COUNT 1)
file(STRINGS ${project}/options/tessarin_generated/checked/include/tessarin/logä.h guard_auml
    LIMIT_COUNT 1)
if(guard_ouml STREQUAL guard_auml OR NOT guard_ouml MATCHES "^#ifndef TESSARIN_CHECKED_LOG")
    list(APPEND failures "logö.h and logä.h: '${guard_ouml}', '${guard_auml}'")
endif()
foreach(name IN ITEMS a b)
    set(header ${project}/options/tessarin_generated/checked/include/tessarin/${name}.h)
    file(READ ${header} text)
    string(TOUPPER ${name} upper)
    if(name STREQUAL "a")
        set(given "\\[convert\\]\n\\[--layout\\]\n\\[xbm\\]\n\\[--width\\]\n\\[16\\]\n\\[--prefix\\]")
    else()
        set(given "\\[convert\\]\n\\[--prefix\\]")
    endif()
    if(NOT text MATCHES "^#ifndef TESSARIN_CHECKED_${upper}_H\n#define TESSARIN_CHECKED_${upper}_H\n\n/\\*\n${given}\n\\[static const unsigned char {name}\\]\n\\[${name}\\.txt\\]\n\\*/\n\n#endif\n$")
        list(APPEND failures "${name}.h:\n${text}")
    endif()
endforeach()

if(failures)
    list(JOIN failures "\n\n" failures)
    message(FATAL_ERROR "${failures}")
endif()
message(STATUS "cmake package: every check agrees with the program")
