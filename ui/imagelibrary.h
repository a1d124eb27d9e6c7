#pragma once

// The image library: Qt Gui's image functions for the commands, which the program loads only when
// a command meets an image, so that one reading and writing texts never loads Qt Gui.
#include "exchange/imagefunctions.h"

// The name of the entry below, for dlsym.
inline constexpr const char* ImageLibraryEntryName = "tessarin_image_functions";

// The image functions, those exchange_images links.
extern "C" __attribute__((visibility("default"))) const exchange::ImageFunctions*
tessarin_image_functions();
