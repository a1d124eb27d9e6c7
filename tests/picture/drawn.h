#pragma once

// For arrayreader_test.cpp, which was changed today on another branch: the shared header, under
// its old name until that file includes it by its folder.
#include "tests/support/drawn.h"
