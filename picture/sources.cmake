# The core library's sources, as absolute paths in picture_sources. The build (picture/) and the
# fuzz build (fuzz/) both take the list from here, so a new source is one line in this file.
set(picture_sources
    raster.cpp
    cells.cpp
    arraytext.cpp
    picture.cpp
    commands.cpp
    ctokens.cpp
    identifier.cpp
    arrayreader.cpp
    arraydeclarator.cpp
    arraylist.cpp
    arrayshape.cpp
    layout.cpp
    tone.cpp
    luminance.cpp
    pictureset.cpp
    packbits.cpp
    pngimage.cpp
    inflate.cpp
    setreader.cpp
    settext.cpp
    pixelformat.cpp
    palette.cpp
    reduction.cpp
    targets.cpp
    pixelheader.cpp
    pixeltext.cpp
    pixelreader.cpp
    lvglimage.cpp
    lvglcompression.cpp
    lvglfile.cpp
    lvgltext.cpp
    lz4block.cpp
)
list(TRANSFORM picture_sources PREPEND "${CMAKE_CURRENT_LIST_DIR}/")
