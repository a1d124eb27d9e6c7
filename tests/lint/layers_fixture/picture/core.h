#pragma once

#include "picture/raster.h"
#include <QString>
#include <vector>
#include "ui/main.h"
