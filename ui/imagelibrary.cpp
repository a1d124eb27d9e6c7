/*
 * Hands out the image functions under an unmangled name dlsym finds.
 */
#include "ui/imagelibrary.h"

#include "exchange/image.h"

const exchange::ImageFunctions* tessarin_image_functions() {
    return &exchange::imageFunctions();
}
